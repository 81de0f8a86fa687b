"""Prints how a screen reader tells apart the controls of one of the running
Dayloom's windows, read through the accessibility bus: the window itself,
then one line per element that has a name or a relation, "role | name",
followed by each relation as " | <relation> <role> <name>". Waits until the
window with the given title (or, with --name, the given accessible name) is
there, and prints nothing and fails if it never is."""
import sys

import pyatspi

from accessible import MAX_DEPTH, until, windows

RELATIONS = {
    pyatspi.RELATION_LABELLED_BY: "labelled by",
    pyatspi.RELATION_LABEL_FOR: "label for",
}


def line(node):
    parts = [node.getRoleName(), node.name or ""]
    for relation in node.getRelationSet():
        kind = RELATIONS.get(relation.getRelationType())
        if kind is None:
            continue
        for i in range(relation.getNTargets()):
            target = relation.getTarget(i)
            parts.append(f"{kind} {target.getRoleName()} {target.name or ''}".rstrip())
    return " | ".join(parts)


def walk(node, depth, lines):
    if node is None or depth > MAX_DEPTH:
        return
    text = line(node)
    if node.name or " | " in text[len(node.getRoleName()) + 3:]:
        lines.append(text)
    if node.getRoleName() == "list":
        return  # its items are read elsewhere
    for child in node:
        walk(child, depth + 1, lines)


def window(name):
    return next((w for w in windows() if w.name == name), None)


def main():
    name = sys.argv[-1]
    found, w = until(lambda: window(name), lambda w: w is not None)
    if not found:
        return 1
    lines = []
    walk(w, 0, lines)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())

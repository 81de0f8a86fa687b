"""Waits until the element that has the keyboard focus in the running
Dayloom is the wanted one, as a screen reader follows the focus through the
accessibility bus: a line "title | role | name" (its window's title, its
role and its name), and "... | text" for the text it holds where that is
wanted too; "title | *" for any element of that window. Prints what it saw
last and fails if it never is."""
import sys

import pyatspi

from accessible import found_in, until, windows


def focused(window):
    # A list that is not focused holds no focused item.
    return next(found_in(window, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED),
                         enter=lambda n: n.getRoleName() != "list"), None)


def focus_line(with_text):
    for window in windows():
        if not window.getState().contains(pyatspi.STATE_ACTIVE):
            continue
        node = focused(window)
        if node is not None:
            parts = [window.name or "", node.getRoleName(), node.name or ""]
            if with_text:
                try:
                    parts.append(node.queryText().getText(0, -1))
                except NotImplementedError:
                    parts.append("")
            return " | ".join(parts)
    return "(no focus)"


def main():
    wanted = sys.argv[1]
    found, line = until(
        lambda: focus_line(wanted.count(" | ") > 2),
        lambda line: line == wanted or (wanted.endswith(" | *") and line.startswith(wanted[:-1])))
    print(line)
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())

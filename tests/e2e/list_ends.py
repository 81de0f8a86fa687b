"""Prints the ends of the running Dayloom's lists as a screen reader finds
them through the accessibility bus, without walking every item: for each
list, "title | list name | description", then its first and its last child
as "title | list name | first | role | name" and "... | last | role |
name". Waits until a line holds the wanted text (or prints what it saw and
fails)."""
import sys

from accessible import lists, print_lines_until, windows


def list_lines():
    lines = []
    for window in windows():
        for node in lists(window):
            head = f"{window.name or ''} | {node.name or ''}"
            lines.append(f"{head} | {node.description or ''}")
            count = node.childCount
            for end, index in (("first", 0), ("last", count - 1)):
                child = node.getChildAtIndex(index) if count > 0 else None
                if child is not None:
                    lines.append(f"{head} | {end} | {child.getRoleName()} | {child.name or ''}")
    return lines


def main():
    return print_lines_until(list_lines, sys.argv[1], "(no lists)")


if __name__ == "__main__":
    sys.exit(main())

"""Prints what the running Dayloom's file chooser lists, as a screen reader
reads it through the accessibility bus: for its lists in turn (drives,
directories, files), "count LIST N" (its items, not the note a full list
shows after them) and, where there is one, "note LIST TEXT"; for the file
list its first FIRST items, "first NAME". Waits until the file list holds
items (or says so and fails).
Usage: chooser_lists.py FIRST"""
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from accessible import lists, until, windows

TITLE = "Choose File to Datestamp"
LISTS = ["drives", "directories", "files"]


def items_and_note(node):
    """The number of items of a list, and its note after them or None."""
    count = node.childCount
    last = node.getChildAtIndex(count - 1) if count > 0 else None
    if last is not None and last.getRole() != pyatspi.ROLE_LIST_ITEM:
        return count - 1, last.name
    return count, None


def chooser_lists():
    for window in windows():
        if window.name == TITLE:
            return list(lists(window))
    return []


def main():
    first = int(sys.argv[1])
    ready, found = until(chooser_lists,
                         lambda found: len(found) == len(LISTS) and found[-1].childCount > 0,
                         seconds=10)
    if not ready:
        print("the chooser's file list never held an item", file=sys.stderr)
        return 1
    for name, node in zip(LISTS, found):
        count, note = items_and_note(node)
        print("count", name, count)
        if note is not None:
            print("note", name, note)
    files = found[-1]
    for i in range(min(first, files.childCount)):
        print("first", files.getChildAtIndex(i).name)
    return 0


if __name__ == "__main__":
    sys.exit(main())

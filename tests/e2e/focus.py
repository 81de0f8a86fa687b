"""Waits until the keyboard is in the running Dayloom's window of the given
title, as a screen reader tells it: the window is active and an element in
it has the focus. Prints what it saw last and fails when that never came."""
import sys
import time

import pyatspi

MAX_DEPTH = 8


def focused_element(node, depth):
    if node is None or depth > MAX_DEPTH:
        return None
    if node.getState().contains(pyatspi.STATE_FOCUSED):
        return node
    for child in node:
        found = focused_element(child, depth + 1)
        if found is not None:
            return found
    return None


def look(title):
    """The focused element of the wanted window once it is active, and a line
    for each window of ours."""
    seen = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "dayloom":
            continue
        for window in app:
            if window is None:
                continue
            active = window.getState().contains(pyatspi.STATE_ACTIVE)
            seen.append(f"{window.name} | {'active' if active else 'inactive'}")
            if window.name == title and active:
                found = focused_element(window, 0)
                if found is not None:
                    return found, seen
    return None, seen


def main():
    title = sys.argv[1]
    seen = []
    for _ in range(100):
        found, seen = look(title)
        if found is not None:
            print(f"{title} | {found.getRoleName()} | {found.name or ''}")
            return 0
        time.sleep(0.1)
    print("\n".join(seen) if seen else "(no windows)")
    return 1


if __name__ == "__main__":
    sys.exit(main())

"""What the readers of the accessibility bus share: the running Dayloom's
windows as a screen reader finds them, the elements found in them, and a
look taken again until it sees what is wanted."""
import time

import pyatspi

MAX_DEPTH = 8


def windows():
    """The top-level windows of each running Dayloom."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "dayloom":
            continue
        for window in app:
            if window is not None:
                yield window


def found_in(node, wanted, enter=lambda node: True, depth=0):
    """The elements at or below node for which wanted holds, in the order a
    reader meets them; neither what lies inside one of them nor inside an
    element that enter refuses is searched."""
    if node is None or depth > MAX_DEPTH:
        return
    if wanted(node):
        yield node
        return
    if not enter(node):
        return
    for child in node:
        yield from found_in(child, wanted, enter, depth + 1)


def lists(node):
    """The lists at or below node."""
    return found_in(node, lambda n: n.getRole() == pyatspi.ROLE_LIST)


def until(look, wanted, seconds=5):
    """Takes look() until wanted(what it saw) holds, for the seconds given at
    the most; returns whether it did, and what it saw last."""
    seen = None
    for _ in range(round(seconds * 10)):
        seen = look()
        if wanted(seen):
            return True, seen
        time.sleep(0.1)
    return False, seen


def print_lines_until(look, wanted, nothing):
    """Takes look(), a list of lines, until one of them holds wanted; prints
    the lines it saw last (nothing, when there were none) and returns the
    exit status: 0 when one held it."""
    found, lines = until(look, lambda lines: any(wanted in line for line in lines))
    print("\n".join(lines) if lines else nothing)
    return 0 if found else 1

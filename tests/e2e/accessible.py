"""What the readers of the accessibility bus share: the running Dayloom's
windows as a screen reader finds them, and a look taken again until it
sees what is wanted."""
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


def until(look, wanted):
    """Takes look() until wanted(what it saw) holds, for five seconds at the
    most; returns whether it did, and what it saw last."""
    seen = None
    for _ in range(50):
        seen = look()
        if wanted(seen):
            return True, seen
        time.sleep(0.1)
    return False, seen

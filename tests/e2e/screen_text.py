"""Prints what the running Dayloom shows in its character surface, as a
screen reader reads it through the accessibility bus."""
import sys
import time

import pyatspi


def surface_text():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "dayloom":
            continue
        for frame in app:
            if frame is None or frame.name != "Dayloom":
                continue
            for child in frame:
                try:
                    return child.queryText().getText(0, -1)
                except NotImplementedError:
                    continue
    return None


def main():
    # Waits until the text holds the wanted line (or prints what it saw).
    wanted = sys.argv[1] if len(sys.argv) > 1 else None
    text = None
    for _ in range(50):
        text = surface_text()
        if text is not None and (wanted is None or wanted in text.splitlines()):
            print(text)
            return 0
        time.sleep(0.1)
    print(text if text is not None else "(no surface text)")
    return 1


if __name__ == "__main__":
    sys.exit(main())

"""Prints what the running Dayloom shows in its character surface, as a
screen reader reads it through the accessibility bus."""
import sys

from accessible import until, windows


def surface_text():
    for frame in windows():
        if frame.name != "Dayloom":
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
    found, text = until(
        surface_text,
        lambda text: text is not None and (wanted is None or wanted in text.splitlines()))
    print(text if text is not None else "(no surface text)")
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())

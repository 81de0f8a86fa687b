"""Waits until the clock line of the running Dayloom shows another time, as
a screen reader reads it: the window goes on while the program waits."""
import sys

from accessible import until
from screen_text import surface_text


def clock_line():
    """The first line that holds anything: the day, date and time."""
    lines = [line for line in (surface_text() or "").splitlines() if line.strip()]
    return lines[0] if lines else None


def main():
    first = clock_line()
    moved, last = until(clock_line, lambda line: line is not None and line != first, seconds=6)
    print(f"{first!r} -> {last!r}")
    return 0 if first is not None and moved else 1


if __name__ == "__main__":
    sys.exit(main())

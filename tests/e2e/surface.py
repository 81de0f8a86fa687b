"""Prints the running Dayloom's calendar surface as a screen reader reads it
through the accessibility bus: its role, name and states, then its text line
by line, each line as the reader asks for the line at an offset."""
import pyatspi

from accessible import windows


def surface():
    for frame in windows():
        for child in frame:
            if child is not None and child.getRoleName() not in ("menu bar", "filler"):
                return child
    return None


def main():
    node = surface()
    if node is None:
        print("(no surface)")
        return 1
    states = node.getState()
    print("role", node.getRoleName())
    print("name", node.name)
    for state, word in ((pyatspi.STATE_MULTI_LINE, "multi-line"),
                        (pyatspi.STATE_READ_ONLY, "read-only")):
        if states.contains(state):
            print("state", word)
    text = node.queryText()
    offset = 0
    while offset < text.characterCount:
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        if end <= offset:
            break
        print("line", repr(line.rstrip("\n")))
        offset = end
    return 0


if __name__ == "__main__":
    raise SystemExit(main())

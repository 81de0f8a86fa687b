"""Asks, as a screen reader does when the user moves by character, word,
sentence or line, for the pieces of the text in the window titled TITLE
(the first element there that offers text): the piece at, before and after
its start and its end, each of every kind. Prints one line for each answer;
fails on the first that does not come within a second."""
import sys
import time

import pyatspi
from gi.repository import Atspi

from accessible import found_in, until, windows

KINDS = {"char": pyatspi.TEXT_BOUNDARY_CHAR, "word": pyatspi.TEXT_BOUNDARY_WORD_START,
         "sentence": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
         "line": pyatspi.TEXT_BOUNDARY_LINE_START}


def offers_text(node):
    try:
        node.queryText()
        return True
    except NotImplementedError:
        return False


def text_in(title):
    for window in windows():
        if window.name == title:
            node = next(found_in(window, offers_text, enter=lambda n: n is window), None)
            if node is not None:
                return node.queryText()
    return None


def main():
    found, text = until(lambda: text_in(sys.argv[1]), lambda t: t is not None)
    if not found:
        print("no text in", sys.argv[1])
        return 1
    Atspi.set_timeout(1000, 1000)  # a question not answered within a second fails
    length = text.characterCount
    print("text", repr(text.getText(0, -1)))
    for kind, boundary in KINDS.items():
        for offset in (0, length):
            for ask in ("getTextAtOffset", "getTextBeforeOffset", "getTextAfterOffset"):
                began = time.monotonic()
                try:
                    piece = getattr(text, ask)(offset, boundary)
                except Exception as e:  # no answer in time
                    print(f"{kind} {ask} {offset}: no answer ({e})")
                    return 1
                print(f"{kind} {ask} {offset}: {piece!r} in {time.monotonic() - began:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Works a text field of the running Dayloom through the accessibility bus,
as an assistive tool (a screen reader, an on-screen keyboard, dictation)
does: "set TITLE TEXT" puts TEXT into the text field of the window titled
TITLE through its editable-text interface, without a key press, and prints
what the field then holds."""
import sys

from accessible import found_in, until, windows


def first(title, wanted):
    def look():
        for window in windows():
            if window.name == title:
                found = next(found_in(window, wanted), None)
                if found is not None:
                    return found
        return None

    return until(look, lambda found: found is not None)[1]


def set_text(title, text):
    node = first(title, lambda n: n.getRoleName() == "text")
    if node is None:
        print("no text field in %s" % title)
        return 1
    node.queryEditableText().setTextContents(text)
    shown = node.queryText()
    print(shown.getText(0, -1))
    return 0


def main():
    command, title, text = sys.argv[1:4]
    if command != "set":
        print("usage: field_text.py set TITLE TEXT")
        return 2
    return set_text(title, text)


if __name__ == "__main__":
    sys.exit(main())

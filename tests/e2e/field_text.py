"""Works a text field of the running Dayloom through the accessibility bus,
as an assistive tool (a screen reader, an on-screen keyboard, dictation)
does: "focus TITLE ROLE" waits until the keyboard is on an element of that
role in the window titled TITLE; "set TITLE TEXT" puts TEXT into the window's
text field through its editable-text interface, without a key press, and
prints what the field then holds."""
import sys
import time

import pyatspi

MAX_DEPTH = 8


def windows(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "dayloom":
            continue
        for window in app:
            if window is not None and window.name == title:
                yield window


def find(node, wanted, depth=0):
    if node is None or depth > MAX_DEPTH:
        return None
    if wanted(node):
        return node
    for child in node:
        found = find(child, wanted, depth + 1)
        if found is not None:
            return found
    return None


def first(title, wanted):
    for _ in range(50):
        for window in windows(title):
            found = find(window, wanted)
            if found is not None:
                return found
        time.sleep(0.1)
    return None


def focus(title, role):
    node = first(title, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED) and n.getRoleName() == role)
    if node is None:
        print("no %s has the keyboard in %s" % (role, title))
        return 1
    return 0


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
    command, title, what = sys.argv[1:4]
    return focus(title, what) if command == "focus" else set_text(title, what)


if __name__ == "__main__":
    sys.exit(main())

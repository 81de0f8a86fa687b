"""Listens, as a screen reader does, to the text changes that the running
Dayloom announces through the accessibility bus, and prints each as
"insert|delete <offset> <length> <text>" once the wanted number of changes
has come (or after the time allowed, with what came)."""
import sys

import pyatspi
from gi.repository import GLib

events = []


def on_change(event):
    if event.host_application is None or event.host_application.name != "dayloom":
        return
    events.append(f"{event.type.minor} {event.detail1} {event.detail2} {event.any_data!r}")
    if len(events) >= wanted:
        pyatspi.Registry.stop()


def main():
    global wanted
    wanted = int(sys.argv[1])
    seconds = float(sys.argv[2])
    pyatspi.Registry.registerEventListener(on_change, "object:text-changed")
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    print("\n".join(events))
    return 0 if len(events) >= wanted else 1


if __name__ == "__main__":
    sys.exit(main())

"""Listens, as a screen reader does, to the text changes that the running
Dayloom announces through the accessibility bus, and prints each as
"insert|delete <offset> <length> <text>" once the wanted number of changes
has come, or an insertion holding the wanted line (or after the seconds
allowed, with what came). Creates the file given with --listening once it
has heard the first change: a program learns late that someone listens,
and what it tells before is lost."""
import argparse
import sys

import pyatspi
from gi.repository import GLib

events = []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("seconds", type=float)
    wanted = parser.add_mutually_exclusive_group(required=True)
    wanted.add_argument("--count", type=int)
    wanted.add_argument("--line")
    parser.add_argument("--listening")
    args = parser.parse_args()
    done = False

    def on_change(event):
        nonlocal done
        if event.host_application is None or event.host_application.name != "dayloom":
            return
        events.append(f"{event.type.minor} {event.detail1} {event.detail2} {event.any_data!r}")
        if len(events) == 1 and args.listening:
            open(args.listening, "w").close()
        if args.count is not None:
            done = len(events) >= args.count
        else:
            done = done or (event.type.minor == "insert" and
                            args.line in event.any_data.split("\n"))
        if done:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_change, "object:text-changed")
    GLib.timeout_add(int(args.seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    print("\n".join(events))
    return 0 if done else 1


if __name__ == "__main__":
    sys.exit(main())

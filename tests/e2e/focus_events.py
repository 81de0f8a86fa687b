"""Listens, as a screen reader follows the keyboard, to the focus that the
running Dayloom tells through the accessibility bus, and prints each element
that gains it as "role | name | its parent's name", until one named by the
argument (e.g. "push button | OK") gains it or the time allowed is up.
Creates the file given second once it has heard the first: a program
learns late that someone listens, and what it tells before is lost."""
import sys

import pyatspi
from gi.repository import GLib

seen = []


def on_focus(event):
    if event.host_application is None or event.host_application.name != "dayloom":
        return
    if not event.detail1:
        return
    source = event.source
    parent = source.parent.name if source.parent is not None else ""
    line = f"{source.getRoleName()} | {source.name} | {parent}"
    seen.append(line)
    if len(seen) == 1:
        open(sys.argv[2], "w").close()
    if line.startswith(sys.argv[1] + " | "):
        pyatspi.Registry.stop()


def main():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(30000, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    print("\n".join(seen))
    return 0 if seen and seen[-1].startswith(sys.argv[1] + " | ") else 1


if __name__ == "__main__":
    sys.exit(main())

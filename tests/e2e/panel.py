"""A panel along the bottom of the screen, as a desktop's task bar is: a dock
window that keeps the given height of the screen's bottom edge for itself
(_NET_WM_STRUT_PARTIAL), so that a window manager leaves it out of the area
it offers to windows. Runs until it is killed."""
import signal
import sys

from Xlib import X, Xatom, display


def main():
    height = int(sys.argv[1])
    d = display.Display()
    screen = d.screen()
    width, bottom = screen.width_in_pixels, screen.height_in_pixels
    window = screen.root.create_window(0, bottom - height, width, height, 0, screen.root_depth,
                                       X.InputOutput, X.CopyFromParent,
                                       background_pixel=screen.black_pixel)
    atom = d.intern_atom
    window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                           [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom, then the start and end of each edge's strut
    strut = [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1]
    window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut)
    window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut[:4])
    window.map()
    d.sync()
    print(window.id, flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        d.next_event()


if __name__ == "__main__":
    main()

// The desktop session the program runs in: the display platform Qt is to
// use, the name the program's windows go by, and who places them.
#pragma once

namespace platform {

// Qt's command line for the one application object: the program's name, and
// the display platform where the session leaves that choice to us. Asking
// for it also has Qt go by the window manager's work area on every screen.
struct QtCommandLine {
  int argc;
  char** argv;
};
QtCommandLine& SessionCommandLine();

// Names the application after its desktop entry, so that the desktop shows
// its windows with that entry's name and icon.
void NameApplication();

// True when the compositor alone places top-level windows and never tells a
// client where they are (a native Wayland client).
bool CompositorPlacesWindows();

}  // namespace platform

// The desktop session the program runs in: the display platform Qt is to
// use, the name the program's windows go by, and who places them.
#pragma once

namespace platform {

// Qt's command line for the one application object: the program's name, and
// the display platforms to try where the user left that choice to us. Asking
// for it also has Qt go by the window manager's work area on every screen.
struct QtCommandLine {
  int argc;
  char** argv;
};
QtCommandLine& SessionCommandLine();

// Whether the display that Qt is to use answers, tried as Qt would connect
// to it (the X11 or Wayland display the session names); when none does, one
// line on stderr says which were tried. Qt would abort instead.
bool DisplayReachable();

// Where the session names no runtime directory (a root shell, a console
// without a login), names the one Qt falls back on, so that Qt goes on as it
// would without warning of it: the user's own in the temporary directory,
// which Qt makes private and refuses when another user owns it.
void NameRuntimeDirectory();

// Names the application after its desktop entry, so that the desktop shows
// its windows with that entry's name and icon.
void NameApplication();

// True when the compositor alone places top-level windows and never tells a
// client where they are (a native Wayland client).
bool CompositorPlacesWindows();

}  // namespace platform

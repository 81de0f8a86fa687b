// The desktop session the program runs in: the display platform Qt is to
// use, the name the program's windows go by, and who places them.
#pragma once

class QApplication;

namespace platform {

// Whether the display that Qt is to use answers, tried as Qt would connect
// to it (the X11 or Wayland display the session names); when none does, one
// line on stderr says which were tried. Qt would abort instead.
bool DisplayReachable();

// Where the session names no runtime directory (a root shell, a console
// without a login), names the one Qt falls back on, so that Qt goes on as it
// would without warning of it: the user's own in the temporary directory,
// which Qt makes private and refuses when another user owns it.
void NameRuntimeDirectory();

// Whether the process may use enough descriptors and address space to run
// (soft limits are raised where the hard ones allow); when not, one line on
// stderr says what it lacks.
bool ProcessLimitsSuffice();

// Makes the application object, on the session's command line, named after
// the desktop entry so that the desktop shows its windows with that entry's
// name and icon. Where Qt can start no display platform, one line on stderr
// says so and the process ends with status 1; Qt would abort.
QApplication* StartApplication();

// True when the compositor alone places top-level windows and never tells a
// client where they are (a native Wayland client).
bool CompositorPlacesWindows();

}  // namespace platform

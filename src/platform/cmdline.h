// The program's command line, read before anything else and with no display
// needed: the platform answers --help and --version itself and refuses an
// option it does not know; what is left are the names of files, but for
// --calendar, which takes none.
#pragma once

#include "platform/os2def.h"

// What the help and version texts say of the program.
struct CMDLINEUSAGE {
  PCSZ program;      // the name in the usage line and the version line
  PCSZ version;      // "0.1"
  PCSZ description;  // a sentence under the usage line
  PCSZ filesSyntax;  // the files in the usage line: "[file...]"
  PCSZ filesHelp;    // what the files do
};

// What the command line asks for.
inline constexpr USHORT CMDLINE_RUN = 0;       // go on, with the files named (if any)
inline constexpr USHORT CMDLINE_ANSWERED = 1;  // help or version printed: end with status 0
// One line on stderr (and the usage, for an unknown option), or help or
// version that could not be written whole: end with 1.
inline constexpr USHORT CMDLINE_REFUSED = 2;

struct CMDLINE {
  USHORT action;
  int cFiles;
  const PCSZ* apszFiles;  // the names, the bytes as given, in their order
};

// Reads argc and argv as main() has them; a standard stream that is closed
// is held open on /dev/null from then on (and what is printed to it fails). The names of files are
// moved to the front of argv, behind argv[0], and apszFiles points at the first; "--" makes every
// argument after it a name, and "-" alone is a name.
CMDLINE PlatformReadCommandLine(int argc, char** argv, const CMDLINEUSAGE& usage);

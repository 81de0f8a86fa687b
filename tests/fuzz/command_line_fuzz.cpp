// The names of files on the command line: the arguments that are names
// (before any "--" those that are no option, and all after it) come out as
// the bytes they are, in order; and each name, qualified, names what the
// kernel names by it, in a tree that holds links to directories and files,
// a link loop and a dangling link:
//   work/           the working directory; victim, sub/x
//   work/d          -> ../other/sub        work/abs -> <tree>/other/sub
//   work/fl         -> victim              work/loop -> loop, work/gone -> nowhere
//   other/          victim, sub/x
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/cmdline.h"
#include "platform/dos.h"
#include "support/platform_testing.h"

namespace {

constexpr CMDLINEUSAGE kUsage{"dayloom", "0.1", "A calendar.", "[file...]", "Files to stamp."};
constexpr std::size_t kMostArguments = 8;

void MakeTree(const std::filesystem::path& tree) {
  namespace fs = std::filesystem;
  fs::create_directories(tree / "work/sub");
  fs::create_directories(tree / "other/sub");
  for (const char* file : {"work/victim", "work/sub/x", "other/victim", "other/sub/x"})
    std::ofstream(tree / file) << file;
  fs::create_directory_symlink("../other/sub", tree / "work/d");
  fs::create_directory_symlink(tree / "other/sub", tree / "work/abs");
  fs::create_symlink("victim", tree / "work/fl");
  fs::create_symlink("loop", tree / "work/loop");
  fs::create_symlink("nowhere", tree / "work/gone");
}

// The command line read with its answers (help, usage) sent nowhere.
CMDLINE Read(std::vector<char*>& argv) {
  static const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  static const int out = dup(STDOUT_FILENO);
  static const int err = dup(STDERR_FILENO);
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(nowhere, STDOUT_FILENO);
  dup2(nowhere, STDERR_FILENO);
  const CMDLINE line =
      PlatformReadCommandLine(static_cast<int>(argv.size()) - 1, argv.data(), kUsage);
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  return line;
}

// A qualified name: absolute, with no empty, "." or ".." part, and a slash
// at the end only when it is the root.
bool IsPlain(std::string_view path) {
  if (path == "/") return true;
  if (!path.starts_with('/') || path.ends_with('/')) return false;
  for (std::string_view rest = path.substr(1); !rest.empty();) {
    const std::string_view part = rest.substr(0, rest.find('/'));
    if (part.empty() || part == "." || part == "..") return false;
    rest.remove_prefix(std::min(rest.size(), part.size() + 1));
  }
  return true;
}

void CheckQualified(const std::string& name) {
  char qualified[CCHMAXPATH];
  if (DosQPathInfo(name.c_str(), FIL_QUERYFULLNAME, qualified, sizeof qualified, 0) != NO_ERROR)
    return;
  fuzz::Check(std::strlen(qualified) < CCHMAXPATH && IsPlain(qualified),
              "a qualified name is not whole and plain", qualified);
  // The kernel reads no longer name.
  if (name.size() >= PATH_MAX) return;
  struct stat byName {};
  struct stat byQualified {};
  const bool found = stat(name.c_str(), &byName) == 0;
  const bool foundQualified = stat(qualified, &byQualified) == 0;
  fuzz::Check(found == foundQualified && (!found || (byName.st_dev == byQualified.st_dev &&
                                                     byName.st_ino == byQualified.st_ino)),
              "the qualified name names another file than the kernel does", name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static int argc = 1;
  static char name[] = "dayloom";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const std::filesystem::path tree = fuzz::RunDirectory() / "tree";
  MakeTree(tree);
  if (chdir((tree / "work").c_str()) != 0) fuzz::Fail("no working directory");
  platform_testing::Reset();
  platform_testing::SetDriveRoots({"/"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  std::vector<std::string> arguments = fuzz::Split(input, kMostArguments);
  for (std::string& argument : arguments)  // a C string ends at the first NUL
    argument.resize(std::strlen(argument.c_str()));

  std::vector<std::string> names;
  bool onlyNames = false;
  for (const std::string& argument : arguments) {
    if (!onlyNames && argument == "--")
      onlyNames = true;
    else if (onlyNames || argument == "-" || !argument.starts_with('-'))
      names.push_back(argument);
  }

  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{const_cast<char*>("dayloom")};
  for (std::string& copy : copies) argv.push_back(copy.data());
  argv.push_back(nullptr);
  const CMDLINE line = Read(argv);
  if (line.action == CMDLINE_RUN) {
    fuzz::Check(line.cFiles == static_cast<int>(names.size()), "names were lost or made up", input);
    for (int i = 0; i < line.cFiles; ++i)
      fuzz::Check(names[static_cast<std::size_t>(i)] == line.apszFiles[i],
                  "a name is not the argument as given", input);
  }
  for (const std::string& name : names) CheckQualified(name);
  return 0;
}

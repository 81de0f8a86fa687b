// Which arguments are names of files, and that they come through as the
// bytes given, beside what Qt's parser makes of the options. What the
// options print is checked on the real binary (tests/shell/command_line.sh).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cmdline.h"

namespace {

// Feeds made-up command lines to PlatformReadCommandLine and checks the action it returns and the
// file names it hands back. ReadLine builds an argv from the arguments, runs the reader with both
// output streams captured, and copies the outcome into a Read. The table in the test then compares
// action and names case by case.
const CMDLINEUSAGE kUsage = {"dayloom", "0.1", "A calendar.", "[file...]", "Files."};

struct Read {
  USHORT action;
  std::vector<std::string> files;
};

Read ReadLine(std::vector<std::string> arguments) {
  std::string name = "dayloom";
  std::vector<char*> argv{name.data()};
  // The pointers lead into this function's own copy of the arguments, so that vector must stay
  // unchanged until the names are copied out.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The closing null stands in argv but is not counted: for {"a", "--help"} argv holds four
  // pointers and the count is 3.
  const CMDLINE line =
      PlatformReadCommandLine(static_cast<int>(argv.size() - 1), argv.data(), kUsage);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  Read read{line.action, {}};
  // Each name becomes a string of its own, so the result needs nothing of the local argv.
  for (int i = 0; i < line.cFiles; ++i) read.files.emplace_back(line.apszFiles[i]);
  return read;
}

TEST(CommandLine, NamesAreEveryArgumentButOptionsAndComeAsTheBytesGiven) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    USHORT action;
    // Empty for a calendar, answered or refused line even where names were given.
    std::vector<std::string> files;
  } cases[] = {
      {"none", {}, CMDLINE_RUN, {}},
      {"names in order", {"b.txt", "/tmp/a b", "./c"}, CMDLINE_RUN, {"b.txt", "/tmp/a b", "./c"}},
      {"bytes that are no UTF-8", {"caf\xE9", "\xFF\xFE"}, CMDLINE_RUN, {"caf\xE9", "\xFF\xFE"}},
      {"a dash alone is a name", {"-"}, CMDLINE_RUN, {"-"}},
      {"after --, options are names",
       {"a", "--", "--help", "-x", "--"},
       CMDLINE_RUN,
       {"a", "--help", "-x", "--"}},
      {"the calendar takes no names", {"--calendar", "a.txt", "b"}, CMDLINE_RUN, {}},
      {"nor names before it", {"a.txt", "--calendar"}, CMDLINE_RUN, {}},
      {"after --, it is a name", {"--", "--calendar"}, CMDLINE_RUN, {"--calendar"}},
      {"help among names", {"a", "--help"}, CMDLINE_ANSWERED, {}},
      {"version among names", {"-v", "a"}, CMDLINE_ANSWERED, {}},
      {"an unknown option", {"a", "--stamp"}, CMDLINE_REFUSED, {}},
      {"an unknown letter", {"-hq"}, CMDLINE_REFUSED, {}},
      {"a value for a flag", {"--version=2"}, CMDLINE_REFUSED, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = ReadLine(c.arguments);
    EXPECT_EQ(read.action, c.action);
    EXPECT_EQ(read.files, c.files);
  }
}

}  // namespace

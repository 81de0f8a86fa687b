// The program's command line. Qt's parser reads the options; the names of
// files are taken from argv itself, as bytes, since a name need not be UTF-8
// and Qt's text would change such a name.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/cmdline.h"

namespace platform {
namespace {

// Whether an argument before any "--" is a name, as Qt's parser decides it:
// anything but "-" that starts with a dash is an option.
bool IsName(std::string_view argument) {
  return argument == "-" || !argument.starts_with('-');
}

// Which of the standard streams were open when the program started. One
// that was not is held open on /dev/null from then on, so that no file the
// program opens takes its number and gets the text meant for the stream.
std::array<bool, 3> HoldStandardStreams() {
  std::array<bool, 3> open{};
  for (int fd = 0; fd < 3; ++fd) {
    open[fd] = fcntl(fd, F_GETFD) != -1 || errno != EBADF;
    if (open[fd]) continue;
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null > fd) {
      dup2(null, fd);
      close(null);
    }
  }
  return open;
}

// Whether all of the text reached the stream; errno tells why not.
bool Print(std::FILE* to, bool open, const QString& text) {
  if (!open) {
    errno = EBADF;
    return false;
  }
  const QByteArray bytes = text.toLocal8Bit();
  const auto size = static_cast<std::size_t>(bytes.size());
  return std::fwrite(bytes.constData(), 1, size, to) == size && std::fflush(to) == 0;
}

// Moves the names to argv[1], argv[2], ... and counts them.
int GatherNames(int argc, char** argv) {
  int count = 0;
  bool onlyNames = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!onlyNames && argument == "--") {
      onlyNames = true;
      continue;
    }
    if (onlyNames || IsName(argument)) argv[1 + count++] = argv[i];
  }
  return count;
}

}  // namespace
}  // namespace platform

CMDLINE PlatformReadCommandLine(int argc, char** argv, const CMDLINEUSAGE& usage) {
  using platform::Print;
  const std::array<bool, 3> open = platform::HoldStandardStreams();
  const QString program = QString::fromUtf8(usage.program);
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(usage.description));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  // What the application menu's entry runs: a file manager that makes it a
  // type's opener adds the file, which must never go to be stamped.
  const QCommandLineOption calendar(
      QStringLiteral("calendar"),
      QStringLiteral("Open the calendar; take no file, even one named after it."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(calendar);
  parser.addPositionalArgument(QStringLiteral("file"), QString::fromUtf8(usage.filesHelp),
                               QString::fromUtf8(usage.filesSyntax));

  // The help names the program after the application object's first
  // argument: one of our own names it as the texts do, whatever path
  // started it. Only a help needs it, and it goes before the display's
  // application object is made.
  int ownArgc = 1;
  char* ownArgv[] = {const_cast<char*>(usage.program), nullptr};
  std::unique_ptr<QCoreApplication> own;
  const auto helpText = [&] {
    if (!QCoreApplication::instance()) own = std::make_unique<QCoreApplication>(ownArgc, ownArgv);
    return parser.helpText();
  };

  QStringList arguments{program};
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (!parser.parse(arguments)) {
    Print(stderr, open[2],
          program + QStringLiteral(": ") + parser.errorText() + u'\n' + helpText());
    return {CMDLINE_REFUSED, 0, nullptr};
  }
  if (parser.isSet(help) || parser.isSet(version)) {
    const QString answer =
        parser.isSet(help) ? helpText() : program + u' ' + QString::fromUtf8(usage.version) + u'\n';
    if (Print(stdout, open[1], answer)) return {CMDLINE_ANSWERED, 0, nullptr};
    // An answer nobody got is no answer.
    Print(stderr, open[2],
          program + QStringLiteral(": cannot write to standard output: ") +
              QString::fromLocal8Bit(std::strerror(errno)) + u'\n');
    return {CMDLINE_REFUSED, 0, nullptr};
  }
  if (argc < 1 || parser.isSet(calendar)) return {CMDLINE_RUN, 0, nullptr};
  return {CMDLINE_RUN, platform::GatherNames(argc, argv), argv + 1};
}

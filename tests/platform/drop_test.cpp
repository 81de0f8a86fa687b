// Which paths a dropped text/uri-list names: local files only, their bytes
// percent-decoded, and nothing whose path could be read two ways.
#include "platform/window/drop.h"

#include <gtest/gtest.h>

#include <QSysInfo>
#include <string>
#include <vector>

namespace {

using platform::LocalFilesOfUriList;

// Runs a table of uri-lists through LocalFilesOfUriList and compares each result with the paths
// expected, in list order. A refused entry drops out alone: of "/tmp/a%00" and "/tmp/b" the second
// is still returned.
TEST(UriList, NamesOnlyLocalFilesAsTheirBytes) {
  // Asked at run time, since one row needs a URI whose authority is the machine running the test.
  const std::string host = QSysInfo::machineHostName().toStdString();
  struct Case {
    const char* name;
    // Holds NUL bytes, which a plain C string would end at; that row passes its length, 13 + 1 + 4
    // + 2 + 12 + 1 = 33.
    std::string list;
    // Compared as raw bytes, so %E9 must give the single byte E9; empty where no entry may pass.
    std::vector<std::string> paths;
  } cases[] = {
      {"lines end in CR LF",
       "file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n",
       {"/tmp/a.txt", "/tmp/b.txt"}},
      {"or in LF, or not at all", "file:///tmp/a\nfile:///tmp/b", {"/tmp/a", "/tmp/b"}},
      {"comments and empty lines", "# dropped\r\n\r\nfile:///tmp/a\r\n", {"/tmp/a"}},
      {"this machine, by any name",
       "file://localhost/tmp/a\r\nFILE://LocalHost/tmp/b\r\nfile://" + host + "/tmp/c\r\n",
       {"/tmp/a", "/tmp/b", "/tmp/c"}},
      {"no authority", "file:/tmp/a", {"/tmp/a"}},
      {"percent-encoded bytes, no UTF-8 among them",
       "file:///tmp/caf%E9%20%c3%a9%25",
       {"/tmp/caf\xE9 \xC3\xA9%"}},
      {"another machine", "file://elsewhere.example/tmp/a", {}},
      {"another scheme", "http://example.org/a\r\nsmb://server/share/a\r\n", {}},
      {"a relative path", "file:a.txt", {}},
      {"a NUL byte", "file:///tmp/a%00.txt", {}},
      {"a raw NUL byte", std::string("file:///tmp/a\0.txt\r\nfile:///tmp/\0", 33), {}},
      {"a query or a fragment", "file:///tmp/a?b\r\nfile:///tmp/a#b\r\n", {}},
      {"a broken escape", "file:///tmp/a%4\r\nfile:///tmp/a%G0\r\n", {}},
      {"the bad among the good", "file:///tmp/a%00\r\nfile:///tmp/b\r\n", {"/tmp/b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A mismatch doesn't stop the loop, so the remaining rows still run.
    EXPECT_EQ(LocalFilesOfUriList(c.list), c.paths);
  }
}

}  // namespace

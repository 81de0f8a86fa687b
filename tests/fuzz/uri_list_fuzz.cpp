// The paths a dropped text/uri-list names: each is a whole absolute path
// that a C string holds as it is (no NUL byte), each is what one of the
// list's lines spells out, percent-decoded, and each, written as a file URI
// again, is read back as itself alone.
#include <QSysInfo>
#include <algorithm>

#include "fuzz_support.h"
#include "platform/window/drop.h"

namespace {

// A path as a file URI: every byte but the unreserved ones and "/" escaped.
std::string AsUri(const std::string& path) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kDigits[c >> 4];
      uri += kDigits[c & 15];
    }
  }
  return uri;
}

// Percent-decoding with no rules at all: what the path of a line says.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  const std::vector<std::string> paths = platform::LocalFilesOfUriList(input);

  // What each line could mean: its text after the first "/" that begins a
  // path (past "file:" and any authority), decoded.
  std::vector<std::string> meant;
  for (std::string_view rest = input; !rest.empty();) {
    std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() < 5) continue;
    std::string_view path = line.substr(5);
    if (path.starts_with("//")) path = path.substr(std::min(path.size(), path.find('/', 2)));
    meant.push_back(Decoded(path));
  }

  fuzz::Check(paths.size() <= meant.size(), "more paths than lines", input);
  for (const std::string& path : paths) {
    fuzz::Check(path.starts_with('/'), "a path that is not absolute", path);
    fuzz::Check(path.find('\0') == std::string::npos,
                "a path holds a NUL byte: a C string names another file", path);
    fuzz::Check(std::find(meant.begin(), meant.end(), path) != meant.end(),
                "a path no line spells out", path);
    fuzz::Check(platform::LocalFilesOfUriList(AsUri(path)) == std::vector<std::string>{path},
                "a path written as a file URI does not read back as itself", path);
  }
  return 0;
}

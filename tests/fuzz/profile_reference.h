// What a profile store holds, read the plain way the store's format is
// written down: lines end in LF or CR LF; "[app]" opens a section; within
// one, "key = HH HH ..." is an entry, the key up to the first "=" less the
// one blank before it, never empty nor starting with "[", and no CR in a
// name; empty lines are nothing. Any other line makes the whole store
// unreadable. A key met again takes its later value, in whichever section
// of that name.
#pragma once

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

using StoreEntries = std::map<std::pair<std::string, std::string>, std::vector<std::uint8_t>>;

// The bytes of "HH HH ...", each pair after one blank; nothing when the
// text is not that.
inline std::optional<std::vector<std::uint8_t>> ReferenceHex(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + 3 > text.size() || text[i] != ' ' ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
      return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
    i += 3;
  }
  return bytes;
}

inline std::optional<StoreEntries> ReferenceStore(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);

  StoreEntries entries;
  std::optional<std::string> app;
  for (std::string l : lines) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) continue;
    if (l.find('\r') != std::string::npos) return std::nullopt;
    if (l[0] == '[') {
      if (l.size() < 3 || l.back() != ']') return std::nullopt;
      app = l.substr(1, l.size() - 2);
      continue;
    }
    const std::size_t equals = l.find('=');
    if (!app || equals == std::string::npos || equals < 2 || l[equals - 1] != ' ')
      return std::nullopt;
    std::optional<std::vector<std::uint8_t>> value = ReferenceHex(l.substr(equals + 1));
    if (!value) return std::nullopt;
    entries[{*app, l.substr(0, equals - 1)}] = std::move(*value);
  }
  return entries;
}

}  // namespace fuzz

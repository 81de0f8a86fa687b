// Name patterns against the plain definition of a match, worked out by a
// table: "*" takes any run of characters, "?" any one, every other
// character matches a character of the same case fold; "*.*" and "*"
// match every name. A "*" or "?" in the name is a character like any other.
#include <vector>

#include "fuzz_support.h"
#include "platform/base/pattern.h"
#include "platform/text/fold.h"

namespace {

constexpr std::size_t kLongest = 200;  // characters of each, to keep the table small

std::u32string Folded(std::string_view text) {
  std::u32string out;
  platform::ForEachFold(text, [&](char32_t c) { out.push_back(c); });
  return out;
}

// matches[i][j]: the pattern from character i on matches the name from j on.
bool ReferenceMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  const std::u32string p = Folded(pattern);
  const std::u32string n = Folded(name);
  std::vector<std::vector<bool>> matches(p.size() + 1, std::vector<bool>(n.size() + 1, false));
  matches[p.size()][n.size()] = true;
  for (std::size_t i = p.size(); i-- > 0;) {
    for (std::size_t j = n.size() + 1; j-- > 0;) {
      if (p[i] == U'*')
        matches[i][j] = matches[i + 1][j] || (j < n.size() && matches[i][j + 1]);
      else
        matches[i][j] = j < n.size() && (p[i] == U'?' || p[i] == n[j]) && matches[i + 1][j + 1];
    }
  }
  return matches[0][0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = fuzz::Split(fuzz::Bytes(data, size), 2);
  if (parts.size() != 2 || parts[0].size() > kLongest || parts[1].size() > kLongest) return 0;
  const std::string& pattern = parts[0];
  const std::string& name = parts[1];
  const platform::NamePattern compiled(pattern);
  const bool matches = compiled.Matches(name);
  fuzz::Check(matches == ReferenceMatch(pattern, name),
              matches ? "a pattern matches a name it should not" : "a pattern misses a name",
              pattern + '\0' + name);
  fuzz::Check(compiled.Matches(name) == matches, "a pattern answers differently the second time",
              pattern + '\0' + name);
  return 0;
}

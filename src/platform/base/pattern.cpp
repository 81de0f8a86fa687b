#include "platform/base/pattern.h"

#include "platform/text/fold.h"

namespace platform {
namespace {

void FoldInto(std::string_view text, std::u32string& out) {
  out.clear();
  ForEachFold(text, [&](char32_t fold) { out.push_back(fold); });
}

bool Wildcard(const std::u32string& pattern, const std::u32string& name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::u32string::npos, resume = 0;
  while (n < name.size()) {
    // A star first: the name may hold one too, which is only a character.
    if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (star != std::u32string::npos) {
      p = star + 1;  // let the last star take one more character
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace

// Tested apart because as a plain pattern "*.*" would demand a dot and miss "README".
NamePattern::NamePattern(std::string_view pattern)
    : matchesAll_(pattern == "*.*" || pattern == "*") {
  FoldInto(pattern, folded_);
}

bool NamePattern::Matches(std::string_view name) const {
  if (matchesAll_) return true;
  FoldInto(name, name_);
  return Wildcard(folded_, name_);
}

bool NamePattern::HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace platform

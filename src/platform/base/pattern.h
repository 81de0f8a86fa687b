// Name patterns of the directory search.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "*.*" matches every name; otherwise "*" matches any run of characters and
// "?" one character, and characters match by their case fold (one rule
// with the list's order: platform/text/fold.h), so letters match without
// regard to case. Names are read as UTF-8 where they are valid; any other
// byte is a character of its own.
class NamePattern {
 public:
  explicit NamePattern(std::string_view pattern);
  bool Matches(std::string_view name) const;

  static bool HasWildcards(std::string_view text);

 private:
  bool matchesAll_;
  std::u32string folded_;
  mutable std::u32string name_;  // reused, so a match allocates nothing
};

}  // namespace platform

// What the fuzz targets share: a fault that stops the run with the input
// kept, the input cut into parts, and a directory of the run's own.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A property that does not hold: said on stderr, then abort(), which the
// fuzzer takes as a crash and keeps the input of.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  if (!detail.empty()) {
    std::fprintf(stderr, "fuzz: bytes:");
    for (unsigned char c : detail) std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, "\n");
  }
  std::abort();
}

inline void Check(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) Fail(what, detail);
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The parts of the input between NUL bytes, at most `most` of them (the
// last takes the rest, NULs and all).
inline std::vector<std::string> Split(std::string_view input, std::size_t most) {
  std::vector<std::string> parts;
  while (parts.size() + 1 < most) {
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) break;
    parts.emplace_back(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  parts.emplace_back(input);
  return parts;
}

// A directory for this run alone, under TMPDIR or else in memory where the
// machine offers it (the targets write files at every input), removed at
// exit.
inline const std::filesystem::path& RunDirectory() {
  static const auto* dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = tmp && *tmp                                 ? tmp
                          : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                      : "/tmp";
    pattern += "/dayloom-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("no directory for the run");
    auto* made = new std::filesystem::path(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(RunDirectory(), ignored);
    });
    return made;
  }();
  return *dir;
}

}  // namespace fuzz

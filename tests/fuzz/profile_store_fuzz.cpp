// The profile store's reader against the plain reading of its format: a
// store that reads as valid gives every entry's bytes, copied no further
// than the room given; any other store gives nothing, and the buffer is
// left alone.
#include <algorithm>
#include <fstream>

#include "fuzz_support.h"
#include "platform/prf.h"
#include "profile_reference.h"
#include "support/platform_testing.h"

namespace {

// Stores up to this size are read whole (the fuzzer makes none larger).
constexpr std::size_t kReadWhole = 512 * 1024;
constexpr std::uint8_t kUntouched = 0xA5;
constexpr std::size_t kCanary = 8;

std::string StorePath() {
  return (fuzz::RunDirectory() / "profile").string();
}

void Query(const std::string& app, const std::string& key, std::size_t room,
           const std::vector<std::uint8_t>* expected, std::string_view input) {
  std::vector<std::uint8_t> buffer(room + kCanary, kUntouched);
  ULONG length = static_cast<ULONG>(room);
  const BOOL found =
      PrfQueryProfileData(HINI_PROFILE, app.c_str(), key.c_str(), buffer.data(), &length);
  std::size_t copied = 0;
  if (expected == nullptr) {
    fuzz::Check(!found && length == 0, "an entry the store does not hold was read", input);
  } else {
    copied = std::min(room, expected->size());
    fuzz::Check(found && length == copied, "an entry the store holds was not read whole", input);
    fuzz::Check(std::equal(expected->begin(), expected->begin() + static_cast<long>(copied),
                           buffer.begin()),
                "an entry read other bytes than the store holds", input);
  }
  for (std::size_t i = copied; i < buffer.size(); ++i)
    fuzz::Check(buffer[i] == kUntouched, "a query wrote past what it copied", input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform_testing::Reset();
  platform_testing::SetProfilePath(StorePath());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  if (size > kReadWhole) return 0;
  std::ofstream(StorePath(), std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<std::streamsize>(size));
  const std::optional<fuzz::StoreEntries> entries = fuzz::ReferenceStore(std::string(input));

  const auto expected = [&](const std::string& app,
                            const std::string& key) -> const std::vector<std::uint8_t>* {
    if (!entries) return nullptr;
    const auto it = entries->find({app, key});
    return it == entries->end() ? nullptr : &it->second;
  };
  // The program's own record, then entries of the store: the first, one in
  // the middle and the last, each with room for all and for less.
  Query("Dayloom", "Profile type 1", 22, expected("Dayloom", "Profile type 1"), input);
  if (!entries || entries->empty()) return 0;
  const auto pick = [&](std::size_t n) {
    return std::next(entries->begin(), static_cast<long>(n));
  };
  for (const auto it : {pick(0), pick(entries->size() / 2), pick(entries->size() - 1)}) {
    const auto& [app, key] = it->first;
    if (app.find('\0') != std::string::npos || key.find('\0') != std::string::npos) continue;
    Query(app, key, it->second.size() + 1, &it->second, input);
    Query(app, key, it->second.size() / 2, &it->second, input);
  }
  return 0;
}

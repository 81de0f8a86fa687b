// A write of the program's record into whatever store there is, read back
// the plain way: a valid store keeps every other entry, with the record set
// and nothing moved aside; one that is not valid is moved aside byte for
// byte before a store of the record alone takes its place; a write that
// fails leaves the store as it was. Writing the same again changes nothing.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "platform/prf.h"
#include "profile_reference.h"
#include "support/platform_testing.h"

namespace {

constexpr std::size_t kReadWhole = 512 * 1024;  // as in the reader's target
constexpr char kApp[] = "Dayloom";
constexpr char kKey[] = "Profile type 1";
constexpr std::size_t kRecord = 22;

std::filesystem::path StoreDir() {
  return fuzz::RunDirectory() / "config";
}

std::filesystem::path StorePath() {
  return StoreDir() / "profile";
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files beside the store: backups, and any left behind by a write.
std::vector<std::filesystem::path> Others() {
  std::vector<std::filesystem::path> others;
  for (const auto& entry : std::filesystem::directory_iterator(StoreDir()))
    if (entry.path() != StorePath()) others.push_back(entry.path());
  return others;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform_testing::Reset();
  platform_testing::SetProfilePath(StorePath().string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(fuzz::Bytes(data, size));
  if (size > kReadWhole) return 0;
  std::filesystem::remove_all(StoreDir());
  std::filesystem::create_directories(StoreDir());
  std::ofstream(StorePath(), std::ios::binary)
      .write(input.data(), static_cast<std::streamsize>(size));

  std::vector<std::uint8_t> record(kRecord);
  for (std::size_t i = 0; i < kRecord && i < size; ++i) record[i] = data[size - 1 - i];
  const std::optional<fuzz::StoreEntries> before = fuzz::ReferenceStore(input);

  if (!PrfWriteProfileData(HINI_PROFILE, kApp, kKey, record.data(), kRecord)) {
    fuzz::Check(Read(StorePath()) == input && Others().empty(), "a failed write changed the store",
                input);
    return 0;
  }
  const std::string written = Read(StorePath());
  const std::optional<fuzz::StoreEntries> after = fuzz::ReferenceStore(written);
  fuzz::Check(after.has_value(), "the store written does not read back", written);
  fuzz::StoreEntries expected = before.value_or(fuzz::StoreEntries{});
  expected[{kApp, kKey}] = record;
  fuzz::Check(*after == expected, "the store written lost or changed an entry", input);
  const std::vector<std::filesystem::path> others = Others();
  if (before) {
    fuzz::Check(others.empty(), "a valid store was moved aside", input);
  } else {
    fuzz::Check(others.size() == 1 && Read(others[0]) == input,
                "a damaged store was not kept whole beside the new one", input);
  }

  std::vector<std::uint8_t> back(kRecord + 1);
  ULONG length = static_cast<ULONG>(back.size());
  fuzz::Check(PrfQueryProfileData(HINI_PROFILE, kApp, kKey, back.data(), &length) &&
                  length == kRecord && std::equal(record.begin(), record.end(), back.begin()),
              "the record written does not read back", input);
  fuzz::Check(PrfWriteProfileData(HINI_PROFILE, kApp, kKey, record.data(), kRecord) &&
                  Read(StorePath()) == written,
              "writing the same record again changed the store", input);
  return 0;
}

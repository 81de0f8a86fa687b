// The start-up read of the settings record: one query of the profile store,
// a small store as the program writes it against the largest store read, a
// crafted one of 64 KiB that holds 13,000 keys.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/prf.h"
#include "support/platform_testing.h"

namespace {

constexpr ULONG kRecordSize = 22;
constexpr std::size_t kCraftedKeys = 13000;

const std::string kRecordLine =
    "Profile type 1 = 20 1F FF FF 00 00 01 01 C8 00 11 00 08 00 30 30 00 30 30 00 00 00\n";

// Every byte a key may hold, keys of one byte first, then of two: the most
// keys that fit the store's cap, all of them distinct.
std::string CraftedStore() {
  auto allowed = [](int c) { return c != 0 && c != '\n' && c != '\r' && c != '='; };
  std::string text = "[Crafted]\n";
  std::size_t keys = 0;
  for (int first = 1; first < 256 && keys < kCraftedKeys; ++first) {
    if (!allowed(first) || first == '[') continue;
    text += static_cast<char>(first);
    text += " =\n";
    ++keys;
  }
  for (int first = 1; first < 256 && keys < kCraftedKeys; ++first) {
    for (int second = 1; second < 256 && keys < kCraftedKeys; ++second) {
      if (!allowed(first) || first == '[' || !allowed(second)) continue;
      text += static_cast<char>(first);
      text += static_cast<char>(second);
      text += " =\n";
      ++keys;
    }
  }
  return text + "[Dayloom]\n" + kRecordLine;
}

void QueryStore(benchmark::State& state, const std::string& text) {
  QTemporaryDir dir;
  const std::string path = QFile::encodeName(dir.path()).toStdString() + "/profile";
  QFile file(QString::fromStdString(path));
  if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size())) {
    state.SkipWithError("the store could not be written");
    return;
  }
  file.close();
  platform_testing::Reset();
  platform_testing::SetProfilePath(path);

  BYTE record[kRecordSize];
  for (auto _ : state) {
    ULONG length = kRecordSize;
    if (PrfQueryProfileData(HINI_PROFILE, "Dayloom", "Profile type 1", record, &length) != TRUE ||
        length != kRecordSize) {
      state.SkipWithError("the record was not found");
      break;
    }
    benchmark::DoNotOptimize(record);
  }
  state.counters["store_bytes"] = static_cast<double>(text.size());
}

void BM_QueryNormalStore(benchmark::State& state) {
  QueryStore(state, "[Dayloom]\n" + kRecordLine);
}
BENCHMARK(BM_QueryNormalStore)->Unit(benchmark::kMicrosecond);

void BM_QueryCraftedStore(benchmark::State& state) {
  QueryStore(state, CraftedStore());
}
BENCHMARK(BM_QueryCraftedStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

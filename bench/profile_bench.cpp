// The start-up read of the settings record: one query of the profile store,
// a small store as the program writes it against the largest store read, a
// crafted one of 1 MiB that holds as many keys as fit.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "platform/prf.h"
#include "support/platform_testing.h"

namespace {

constexpr ULONG kRecordSize = 22;
constexpr std::size_t kCap = 1024 * 1024;

const std::string kRecordLine =
    "Profile type 1 = 20 1F FF FF 00 00 01 01 C8 00 11 00 08 00 30 30 00 30 30 00 00 00\n";

// Every byte a key may hold, keys of one byte first, then of two and of
// three: the most keys that fit the store's cap, all of them distinct.
std::string CraftedStore() {
  auto allowed = [](int c) { return c != 0 && c != '\n' && c != '\r' && c != '='; };
  const std::string tail = "[Dayloom]\n" + kRecordLine;
  std::string text = "[Crafted]\n";
  std::string key;
  // Adds the keys that start with `key` and have `more` bytes after it;
  // false once the store is full.
  std::function<bool(int)> add = [&](int more) {
    if (more == 0) {
      if (text.size() + key.size() + 3 + tail.size() > kCap) return false;
      text += key + " =\n";
      return true;
    }
    for (int c = 1; c < 256; ++c) {
      if (!allowed(c) || (key.empty() && c == '[')) continue;
      key.push_back(static_cast<char>(c));
      const bool room = add(more - 1);
      key.pop_back();
      if (!room) return false;
    }
    return true;
  };
  for (int length = 1; length <= 3; ++length)
    if (!add(length)) break;
  return text + tail;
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

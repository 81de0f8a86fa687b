// The directory search over one directory of 30,000 files, beside the
// least any search can cost: readdir, and a status call only where it
// tells no kind.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"

namespace {

// Times a directory search made through DosFindFirst2 and DosFindNext against a plain readdir and
// fstatat loop over the same temporary tree. The first benchmark to ask for the tree builds it,
// later ones share it, and an exit handler removes it. Search and the floor both fetch the path
// before their timed loops, so building the tree is not in the figures.
constexpr int kFiles = 30000;

// Removed at exit; plain characters, so that nothing of it is destroyed
// before then.
char tree[] = "/tmp/dayloom-bench-XXXXXX";

// Names of camera files and documents, with a few hidden files and
// subdirectories among them.
const std::string& Directory() {
  static const std::string dir = [] {
    if (mkdtemp(tree) == nullptr) std::abort();
    std::atexit([] {
      // FTW_DEPTH visits a directory after its contents, so remove() finds it already empty.
      nftw(
          tree, [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
          FTW_DEPTH | FTW_PHYS);
    });
    // The fixed seed gives the same sequence of names in every run.
    std::mt19937 random(1990);
    // Of the 30,000 entries, 300 are hidden files, 300 are subdirectories and 29,400 are plain
    // files. The index ends each stem because the random number can repeat, and O_EXCL or mkdir
    // would then fail.
    for (int i = 0; i < kFiles; ++i) {
      char name[64];
      const unsigned n = random() % 1000000;
      switch (i % 100) {
        case 0:
          std::snprintf(name, sizeof name, "%s/.hidden-%06u-%d", tree, n, i);
          break;
        case 1:
          std::snprintf(name, sizeof name, "%s/folder %06u-%d", tree, n, i);
          if (mkdir(name, 0755) != 0) std::abort();
          // Goes on to the next entry of the for loop, past the open() below.
          continue;
        default:
          std::snprintf(name, sizeof name, "%s/%s_%06u-%d.%s", tree, i % 2 ? "IMG" : "report", n, i,
                        i % 2 ? "JPG" : "txt");
      }
      const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) std::abort();
      close(fd);
    }
    return std::string(tree);
  }();
  return dir;
}

int FindAll(const std::string& spec, USHORT mask) {
  FILEFINDBUF buf{};
  HDIR hdir = HDIR_SYSTEM;
  // Asks for one entry a call; the calls write back the number found, which the loop tests.
  USHORT count = 1;
  int found = 0;
  USHORT rc = DosFindFirst2(spec.c_str(), &hdir, mask, &buf, sizeof buf, &count, FIL_STANDARD, 0);
  while (rc == NO_ERROR && count == 1) {
    ++found;
    benchmark::DoNotOptimize(buf.achName[0]);
    rc = DosFindNext(HDIR_SYSTEM, &buf, sizeof buf, &count);
  }
  return found;
}

void Search(benchmark::State& state, const char* pattern, USHORT mask) {
  const std::string spec = Directory() + "/" + pattern;
  int found = 0;
  for (auto _ : state) found = FindAll(spec, mask);
  state.counters["entries"] = found;
  // The rate counts entries present, with "." and "..", not matches: 30,002 a pass even for a
  // narrow pattern.
  state.SetItemsProcessed(state.iterations() * (kFiles + 2));
}

// What the chooser lists: the file list, the directory list, a pattern.
void BM_FindFiles(benchmark::State& state) {
  Search(state, "*.*", FILE_SYSTEM | FILE_READONLY);
}
void BM_FindDirectories(benchmark::State& state) {
  Search(state, "*.*", FILE_DIRECTORY | FILE_SYSTEM | FILE_READONLY);
}
void BM_FindPattern(benchmark::State& state) {
  // The names on disk are in upper case, so matches depend on the search ignoring case.
  Search(state, "img_*.jpg", FILE_SYSTEM | FILE_READONLY);
}

void BM_FloorReaddir(benchmark::State& state) {
  const std::string& dir = Directory();
  int found = 0;
  for (auto _ : state) {
    DIR* stream = opendir(dir.c_str());
    found = 0;
    struct stat st {};
    while (const dirent* entry = readdir(stream))
      found += (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) ||
               fstatat(dirfd(stream), entry->d_name, &st, 0) == 0;
    closedir(stream);
    benchmark::DoNotOptimize(found);
  }
  state.counters["entries"] = found;
  state.SetItemsProcessed(state.iterations() * (kFiles + 2));
}

BENCHMARK(BM_FloorReaddir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDirectories)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPattern)->Unit(benchmark::kMillisecond);

}  // namespace

// The searches run on the real machine, as the product's do.
int main(int argc, char** argv) {
  PlatformUseMachine();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The least the chooser's opening can cost: read the directory, skip the
// hidden names, classify each entry by the kind the directory gives it (a
// status call only where it gives none), and put the files and the
// directories in the list's own order, each list keeping its alphabetically
// first 32,767 names as the list does (the first found by a partial sort,
// then sorted). Its work is timed inside, from before the directory is
// opened to after the sorts, so that the process's own start is no part of
// it.
//
//   chooser_floor make DIR ENTRIES   makes DIR and fills it (bench/chooser_tree.h)
//   chooser_floor DIR [FIRST]        floor_ms, files, directories; with FIRST,
//                                    the first FIRST file names in the
//                                    list's order, each as "first NAME"
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chooser_tree.h"
#include "platform/dialog/listbox_items.h"

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// What a list holds.
constexpr std::size_t kListCap = 32767;

// The first kListCap names in the list's order, the rest dropped.
void SortAsTheList(std::vector<std::string>& names) {
  const auto before = [](const auto& a, const auto& b) {
    return platform::CompareListText(a, b) < 0;
  };
  const auto kept = names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kListCap));
  if (kept != names.end()) std::nth_element(names.begin(), kept, names.end(), before);
  std::sort(names.begin(), kept, before);
}

int Floor(const char* dir, int first) {
  const double start = NowMs();
  DIR* stream = opendir(dir);
  if (!stream) {
    std::perror(dir);
    return 1;
  }
  std::vector<std::string> files, directories;
  struct stat st {};
  while (const dirent* entry = readdir(stream)) {
    if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
    bool directory = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      if (fstatat(dirfd(stream), entry->d_name, &st, 0) != 0) continue;
      directory = S_ISDIR(st.st_mode);
    }
    (directory ? directories : files).emplace_back(entry->d_name);
  }
  closedir(stream);
  const std::size_t fileCount = files.size();
  SortAsTheList(files);
  SortAsTheList(directories);
  const double end = NowMs();
  std::printf("floor_ms %.3f\nfiles %zu\ndirectories %zu\n", end - start, fileCount,
              directories.size());
  for (int i = 0; i < first && i < static_cast<int>(files.size()); ++i)
    std::printf("first %s\n", files[static_cast<std::size_t>(i)].c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "make") == 0) {
    if (mkdir(argv[2], 0755) != 0 || !chooser_tree::Make(argv[2], std::atoi(argv[3]))) {
      std::perror(argv[2]);
      return 1;
    }
    return 0;
  }
  if (argc == 2 || argc == 3) return Floor(argv[1], argc == 3 ? std::atoi(argv[2]) : 0);
  std::fprintf(stderr, "usage: chooser_floor make DIR ENTRIES\n       chooser_floor DIR [FIRST]\n");
  return 2;
}

// The directories the chooser's figures open: camera files, documents and
// albums with names in several scripts, every name starting with a
// character outside ASCII, so that no comparison of two of them takes the
// ASCII short cut. Of every hundred entries one is a subdirectory and two
// are hidden files; the rest are files.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

namespace chooser_tree {

// What a directory of `entries` entries holds, as a listing shows it.
struct Counts {
  int files = 0;        // listed: not hidden, not a directory
  int directories = 0;  // listed: not hidden
  int hidden = 0;
};

constexpr const char* kWords[] = {
    "Été",   "Ärger", "Öl",  "Über",   "Éclair", "Фото", "日記",
    "Ñandú", "Ça va", "Île", "Ørsted", "Ωmega",  "Çay",  "Ἀθῆναι",
};

inline Counts CountsOf(int entries) {
  Counts c;
  for (int i = 0; i < entries; ++i) {
    if (i % 100 == 1)
      ++c.directories;
    else if (i % 50 == 0)
      ++c.hidden;
    else
      ++c.files;
  }
  return c;
}

// Fills the existing, empty directory `dir`; false when an entry could not
// be made.
inline bool Make(const std::string& dir, int entries) {
  std::mt19937 random(2024);
  constexpr unsigned kWordCount = sizeof kWords / sizeof kWords[0];
  for (int i = 0; i < entries; ++i) {
    const char* word = kWords[random() % kWordCount];
    const unsigned n = random() % 1000000;
    char name[128];
    if (i % 100 == 1) {
      std::snprintf(name, sizeof name, "%s/%s album %06u-%d", dir.c_str(), word, n, i);
      if (mkdir(name, 0755) != 0) return false;
      continue;
    }
    std::snprintf(name, sizeof name, "%s/%s%s_%06u-%d.%s", dir.c_str(), i % 50 == 0 ? "." : "",
                  word, n, i, i % 2 ? "JPG" : "txt");
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    close(fd);
  }
  return true;
}

}  // namespace chooser_tree

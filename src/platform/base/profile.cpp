// The user profile: one text file per user, sections of application names,
// each line a key and its value in hex bytes:
//
//   [Dayloom]
//   Profile type 1 = 20 1F FF FF ...
//
// Names are kept byte for byte. The reader builds nothing but names and
// bytes; a store it cannot parse whole counts as holding no entries, and is
// moved aside before a write puts a new one in its place. A store larger
// than any the reader takes is not ours to judge: it reads as holding no
// entries, and is left as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/system.h"
#include "platform/host/host.h"
#include "platform/prf.h"
#include "platform/text/hex.h"

namespace platform {
namespace {

// Larger stores are not read (and never written): a store of other programs'
// many settings fits, and one query of a store this large still takes a few
// milliseconds at start-up.
constexpr std::size_t kStoreCap = 1024 * 1024;
// Backups made within one second, at most; past them the write fails.
constexpr int kBackupNames = 100;

std::string StorePath() {
  return host().ProfilePath();
}

bool IsLineSafe(std::string_view name) {
  return !name.empty() && name.find_first_of("\n\r") == std::string_view::npos;
}

bool IsValidApp(std::string_view app) {
  return IsLineSafe(app);
}

// A key must not look like a section and ends at the first '='.
bool IsValidKey(std::string_view key) {
  return IsLineSafe(key) && key.front() != '[' && key.find('=') == std::string_view::npos;
}

// " HH" for every byte, nothing else.
bool IsHexValue(std::string_view text) {
  if (text.size() % 3 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 3)
    if (text[i] != ' ' || HexDigit(text[i + 1]) < 0 || HexDigit(text[i + 2]) < 0) return false;
  return true;
}

// The first `count` bytes of a value IsHexValue accepted.
void DecodeHex(std::string_view text, BYTE* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<BYTE>(HexDigit(text[3 * i + 1]) * 16 + HexDigit(text[3 * i + 2]));
}

std::vector<BYTE> DecodeHex(std::string_view text) {
  std::vector<BYTE> bytes(text.size() / 3);
  DecodeHex(text, bytes.data(), bytes.size());
  return bytes;
}

// One pass over the store, handing each section name to onSection and each
// entry (key, hex text) to onEntry; false when any line is malformed. Lines
// end in LF or CR LF, the last one with or without it. A section or key met
// again is no fault: the consumers merge sections, and a key's later line
// wins.
template <typename OnSection, typename OnEntry>
bool ParseStore(std::string_view text, OnSection onSection, OnEntry onEntry) {
  bool inSection = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.size() < 2 || line.back() != ']') return false;
      const std::string_view app = line.substr(1, line.size() - 2);
      if (!IsValidApp(app)) return false;
      onSection(app);
      inSection = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos || equals < 2 || line[equals - 1] != ' ')
      return false;
    const std::string_view key = line.substr(0, equals - 1);
    const std::string_view hex = line.substr(equals + 1);
    if (!IsValidKey(key) || !IsHexValue(hex)) return false;
    onEntry(key, hex);
  }
  return true;
}

// The store as a write rebuilds it. Names are looked up in maps, so a store
// of many keys is read in n log n; sections and keys keep the place they
// were first met, or were added, when the store is written out again.
class Store {
 public:
  struct Value {
    std::size_t place;
    std::vector<BYTE> bytes;
  };
  using Entries = std::map<std::string, Value, std::less<>>;

  bool Parse(std::string_view text) {
    Entries* section = nullptr;
    return ParseStore(
        text, [&](std::string_view app) { section = &SectionFor(app); },
        [&](std::string_view key, std::string_view hex) { Set(*section, key, DecodeHex(hex)); });
  }

  Entries* Find(std::string_view app) {
    auto it = sections_.find(app);
    return it == sections_.end() ? nullptr : &it->second.entries;
  }

  Entries& SectionFor(std::string_view app) {
    auto it = sections_.find(app);
    if (it == sections_.end())
      it = sections_.emplace(std::string(app), Section{added_++, {}}).first;
    return it->second.entries;
  }

  void Set(Entries& entries, std::string_view key, std::vector<BYTE> bytes) {
    auto it = entries.find(key);
    if (it == entries.end())
      entries.emplace(std::string(key), Value{added_++, std::move(bytes)});
    else
      it->second.bytes = std::move(bytes);
  }

  std::string Format() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const auto* section : InPlace(sections_)) {
      if (section->second.entries.empty()) continue;
      if (!text.empty()) text += '\n';
      text += '[' + section->first + "]\n";
      for (const auto* entry : InPlace(section->second.entries)) {
        text += entry->first + " =";
        for (BYTE b : entry->second.bytes) {
          text += ' ';
          text += kDigits[b >> 4];
          text += kDigits[b & 0x0F];
        }
        text += '\n';
      }
    }
    return text;
  }

 private:
  struct Section {
    std::size_t place;
    Entries entries;
  };

  template <typename Map>
  static std::vector<const typename Map::value_type*> InPlace(const Map& map) {
    std::vector<const typename Map::value_type*> items;
    items.reserve(map.size());
    for (const auto& item : map) items.push_back(&item);
    std::sort(items.begin(), items.end(),
              [](const auto* a, const auto* b) { return a->second.place < b->second.place; });
    return items;
  }

  std::map<std::string, Section, std::less<>> sections_;
  std::size_t added_ = 0;  // the place of the next name added
};

enum class ReadOutcome { Text, Missing, TooLarge, Failed };

// Reads a regular file of at most the cap, and no more than one byte past
// it to tell a larger one; never blocks on a FIFO.
ReadOutcome ReadStoreText(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  struct stat st {};
  ReadOutcome outcome = ReadOutcome::Failed;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Room for the file as it is now and one byte to see its end; more
    // while it is still growing.
    text.resize(std::min(static_cast<std::size_t>(st.st_size), kStoreCap) + 1);
    std::size_t filled = 0;
    for (;;) {
      const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      filled += static_cast<std::size_t>(got);
      if (got == 0 || filled > kStoreCap) {
        text.resize(filled);
        outcome = filled > kStoreCap ? ReadOutcome::TooLarge : ReadOutcome::Text;
        break;
      }
      if (filled == text.size()) text.resize(std::min(2 * text.size(), kStoreCap + 1));
    }
  }
  ::close(fd);
  return outcome;
}

// Renames without ever replacing a file; where the file system cannot do
// that, a second link is made and the first removed. errno tells why not.
bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

// A store that cannot be parsed may still be dear to someone: it goes to a
// dated name beside it ("profile.bad-20261222-193000", then "-1", "-2"...
// while a name is taken) before a new store takes its place.
bool MoveAside(const std::string& path) {
  const DATETIME now = host().Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, ".bad-%04u%02u%02u-%02u%02u%02u", unsigned{now.year},
                unsigned{now.month}, unsigned{now.day}, unsigned{now.hours}, unsigned{now.minutes},
                unsigned{now.seconds});
  const std::string name = path + stamp;
  for (int taken = 0; taken < kBackupNames; ++taken) {
    if (MoveNoReplace(path, taken == 0 ? name : name + '-' + std::to_string(taken))) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// Makes what a directory names (a file renamed into it, a directory made in
// it) last through a crash. A file system that cannot sync a directory says
// so with EINVAL: there is nothing more to do.
bool SyncDirectory(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

bool WriteStore(const std::string& path, const std::string& text) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(path));
  const QString dir = QFileInfo(name).absolutePath();
  const bool madeDir = !QFileInfo::exists(dir);
  if (!QDir().mkpath(dir)) return false;
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // A file left uncommitted is discarded: the old store stays as it was.
  const auto size = static_cast<qint64>(text.size());
  // Flushed first: commit() alone may not report a failed flush (EFBIG, ENOSPC).
  // The commit syncs the new store's data before it renames it into place;
  // the rename itself lasts once the directory is synced.
  return file.write(text.data(), size) == size && file.flush() && file.commit() &&
         SyncDirectory(dir) && (!madeDir || SyncDirectory(QFileInfo(dir).absolutePath()));
}

}  // namespace

std::string DefaultProfilePath() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (config.isEmpty()) return {};
  return QFile::encodeName(config + QStringLiteral("/Dayloom/profile")).toStdString();
}

}  // namespace platform

using namespace platform;

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, void* pBuffer, ULONG* pulBufferMax) {
  if (pulBufferMax == nullptr) return FALSE;
  const ULONG room = *pulBufferMax;
  *pulBufferMax = 0;
  if (hini != HINI_PROFILE || pszApp == nullptr || pszKey == nullptr ||
      (pBuffer == nullptr && room > 0))
    return FALSE;
  std::string text;
  const std::string path = StorePath();
  if (path.empty() || ReadStoreText(path, text) != ReadOutcome::Text) return FALSE;

  // The last line of the key in the application's sections, if the store
  // parses whole.
  bool inApp = false;
  std::optional<std::string_view> found;
  const bool parsed = ParseStore(
      text, [&](std::string_view app) { inApp = app == pszApp; },
      [&](std::string_view key, std::string_view hex) {
        if (inApp && key == pszKey) found = hex;
      });
  if (!parsed || !found) return FALSE;
  const std::size_t count = std::min<std::size_t>(room, found->size() / 3);
  DecodeHex(*found, static_cast<BYTE*>(pBuffer), count);
  *pulBufferMax = static_cast<ULONG>(count);
  return TRUE;
}

// A null key removes the application's every entry; null data removes the key.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchDataLen) {
  if (hini != HINI_PROFILE || pszApp == nullptr || !IsValidApp(pszApp) ||
      (pszKey != nullptr && !IsValidKey(pszKey)))
    return FALSE;
  const std::string path = StorePath();
  if (path.empty()) return FALSE;

  // A store that cannot be read at all, or is over the cap, is left alone;
  // one that cannot be parsed is moved aside before the new one is written.
  std::string text;
  const ReadOutcome outcome = ReadStoreText(path, text);
  if (outcome == ReadOutcome::Failed || outcome == ReadOutcome::TooLarge) return FALSE;
  Store store;
  bool damaged = false;
  if (outcome == ReadOutcome::Text && !store.Parse(text)) {
    store = Store{};
    damaged = true;
  }

  if (pszKey == nullptr) {
    if (Store::Entries* entries = store.Find(pszApp)) entries->clear();
  } else if (pData == nullptr) {
    if (Store::Entries* entries = store.Find(pszApp)) entries->erase(pszKey);
  } else {
    const BYTE* bytes = static_cast<const BYTE*>(pData);
    store.Set(store.SectionFor(pszApp), pszKey, std::vector<BYTE>(bytes, bytes + cchDataLen));
  }

  const std::string updated = store.Format();
  if (updated.size() > kStoreCap || (damaged && !MoveAside(path))) return FALSE;
  return WriteStore(path, updated) ? TRUE : FALSE;
}

// The user profile: one text file per user, sections of application names,
// each line a key and its value in hex bytes:
//
//   [Dayloom]
//   Profile type 1 = 20 1F FF FF ...
//
// Names are kept byte for byte. The reader builds nothing but names and
// bytes; a store it cannot read whole counts as holding no entries.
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
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"
#include "platform/prf.h"

namespace platform {
namespace {

// Larger stores are not read (and never written).
constexpr std::size_t kStoreCap = 64 * 1024;

struct Entry {
  std::string key;
  std::vector<BYTE> value;
};

struct Section {
  std::string app;
  std::vector<Entry> entries;
};

using Store = std::vector<Section>;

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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// " HH" for every byte, nothing else.
std::optional<std::vector<BYTE>> ParseHex(std::string_view text) {
  if (text.size() % 3 != 0) return std::nullopt;
  std::vector<BYTE> bytes;
  bytes.reserve(text.size() / 3);
  for (std::size_t i = 0; i < text.size(); i += 3) {
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (text[i] != ' ' || high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<BYTE>(high * 16 + low));
  }
  return bytes;
}

Section* FindSection(Store& store, std::string_view app) {
  auto it =
      std::find_if(store.begin(), store.end(), [&](const Section& s) { return s.app == app; });
  return it == store.end() ? nullptr : &*it;
}

Entry* FindEntry(Section& section, std::string_view key) {
  auto it = std::find_if(section.entries.begin(), section.entries.end(),
                         [&](const Entry& e) { return e.key == key; });
  return it == section.entries.end() ? nullptr : &*it;
}

std::optional<Store> ParseStore(std::string_view text) {
  // Every line ends with a newline, so a store cut short mid-line is seen.
  if (!text.empty() && text.back() != '\n') return std::nullopt;
  Store store;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.size() < 2 || line.back() != ']') return std::nullopt;
      const std::string_view app = line.substr(1, line.size() - 2);
      if (!IsValidApp(app) || FindSection(store, app)) return std::nullopt;
      store.push_back(Section{std::string(app), {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    if (store.empty() || equals == std::string_view::npos || equals < 2 || line[equals - 1] != ' ')
      return std::nullopt;
    const std::string_view key = line.substr(0, equals - 1);
    auto value = ParseHex(line.substr(equals + 1));
    if (!value || !IsValidKey(key) || FindEntry(store.back(), key)) return std::nullopt;
    store.back().entries.push_back(Entry{std::string(key), std::move(*value)});
  }
  return store;
}

std::string FormatStore(const Store& store) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const Section& section : store) {
    if (section.entries.empty()) continue;
    if (!text.empty()) text += '\n';
    text += '[' + section.app + "]\n";
    for (const Entry& entry : section.entries) {
      text += entry.key + " =";
      for (BYTE b : entry.value) {
        text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
      }
      text += '\n';
    }
  }
  return text;
}

enum class ReadOutcome { Text, Missing, Failed };

// Reads a regular file of at most the cap; never blocks on a FIFO.
ReadOutcome ReadStoreText(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  struct stat st {};
  ReadOutcome outcome = ReadOutcome::Failed;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    text.resize(kStoreCap + 1);
    std::size_t filled = 0;
    for (;;) {
      const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      filled += static_cast<std::size_t>(got);
      if (got == 0 || filled == text.size()) {
        text.resize(filled);
        outcome = ReadOutcome::Text;
        break;
      }
    }
  }
  ::close(fd);
  return outcome;
}

std::optional<Store> ReadStore(const std::string& path) {
  std::string text;
  if (path.empty() || ReadStoreText(path, text) != ReadOutcome::Text || text.size() > kStoreCap)
    return std::nullopt;
  return ParseStore(text);
}

bool WriteStore(const std::string& path, const std::string& text) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(path));
  if (!QDir().mkpath(QFileInfo(name).absolutePath())) return false;
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // A file left uncommitted is discarded: the old store stays as it was.
  const auto size = static_cast<qint64>(text.size());
  // Flushed first: commit() alone may not report a failed flush (EFBIG, ENOSPC).
  return file.write(text.data(), size) == size && file.flush() && file.commit();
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
  auto store = ReadStore(StorePath());
  if (!store) return FALSE;
  Section* section = FindSection(*store, pszApp);
  Entry* entry = section ? FindEntry(*section, pszKey) : nullptr;
  if (entry == nullptr) return FALSE;
  const std::size_t count = std::min<std::size_t>(room, entry->value.size());
  if (count > 0) std::memcpy(pBuffer, entry->value.data(), count);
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

  // A store that cannot be parsed holds nothing we could keep; one that cannot
  // be read at all is left alone.
  std::string text;
  Store store;
  const ReadOutcome outcome = ReadStoreText(path, text);
  if (outcome == ReadOutcome::Failed) return FALSE;
  if (outcome == ReadOutcome::Text && text.size() <= kStoreCap)
    store = ParseStore(text).value_or(Store{});

  Section* section = FindSection(store, pszApp);
  if (pszKey == nullptr) {
    if (section) section->entries.clear();
  } else if (pData == nullptr) {
    if (section) std::erase_if(section->entries, [&](const Entry& e) { return e.key == pszKey; });
  } else {
    if (!section) section = &store.emplace_back(Section{pszApp, {}});
    const BYTE* bytes = static_cast<const BYTE*>(pData);
    std::vector<BYTE> value(bytes, bytes + cchDataLen);
    if (Entry* entry = FindEntry(*section, pszKey))
      entry->value = std::move(value);
    else
      section->entries.push_back(Entry{pszKey, std::move(value)});
  }

  const std::string updated = FormatStore(store);
  if (updated.size() > kStoreCap) return FALSE;
  return WriteStore(path, updated) ? TRUE : FALSE;
}

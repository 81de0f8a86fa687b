// The zone that local times are read in. tzset() looks at /etc/localtime
// at every call (a path walked, a link followed, the file's status read):
// at every clock tick and every file status read. A watch on the file and
// on the name in /etc tells instead when it changed, at the cost of one
// read of a descriptor that has nothing to say. A zone changed without the
// file system saying so (a mount over the file) is seen once the file next
// changes, or at the next start.
#include "platform/base/zone.h"

#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
namespace {

// Where the C library looks when TZ is not set.
constexpr const char* kZoneDirectory = "/etc";
constexpr const char* kZoneName = "localtime";
constexpr const char* kZoneFile = "/etc/localtime";
constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kFileEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

struct Zone {
  std::mutex lock;  // file services may read local times on threads of their own
  bool read = false;
  std::optional<std::string> tz;  // TZ when the zone was read
  int watch = -1;                 // the inotify descriptor; -1: none, read every time
  int nameWatch = -1;             // /etc, for the name being replaced or removed
  int fileWatch = -1;             // the file the name leads to, where there is one
};

Zone& TheZone() {
  static Zone zone;
  return zone;
}

std::optional<std::string> Tz() {
  const char* tz = std::getenv("TZ");
  return tz ? std::optional<std::string>(tz) : std::nullopt;
}

// Watches the file the name now leads to (the same watch for the same
// file), letting go of the one before.
void WatchFile(Zone& zone) {
  const int was = zone.fileWatch;
  zone.fileWatch = inotify_add_watch(zone.watch, kZoneFile, kFileEvents);
  if (was >= 0 && was != zone.fileWatch) inotify_rm_watch(zone.watch, was);
}

void StartWatching(Zone& zone) {
  zone.watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (zone.watch < 0) return;
  zone.nameWatch = inotify_add_watch(zone.watch, kZoneDirectory, kNameEvents | IN_ONLYDIR);
  if (zone.nameWatch < 0) {
    close(zone.watch);
    zone.watch = -1;
    return;
  }
  WatchFile(zone);
}

// Whether the watch told of a change to the zone file since last asked.
bool FileChanged(Zone& zone) {
  alignas(inotify_event) char events[4096];
  bool changed = false;
  for (;;) {
    const ssize_t length = read(zone.watch, events, sizeof events);
    if (length <= 0) break;  // nothing more to tell
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if ((event->mask & IN_Q_OVERFLOW) != 0 || event->wd == zone.fileWatch ||
          (event->wd == zone.nameWatch && event->len > 0 &&
           std::strcmp(event->name, kZoneName) == 0))
        changed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return changed;
}

}  // namespace

void ReadZoneIfChanged() {
  Zone& zone = TheZone();
  const std::lock_guard<std::mutex> guard(zone.lock);
  std::optional<std::string> tz = Tz();
  if (!zone.read) StartWatching(zone);  // before the read, so no change falls between
  const bool changed = zone.watch < 0 || FileChanged(zone);
  if (zone.read && !changed && tz == zone.tz) return;
  if (changed && zone.watch >= 0) WatchFile(zone);  // the name may lead elsewhere now
  tzset();
  zone.read = true;
  zone.tz = std::move(tz);
}

}  // namespace platform

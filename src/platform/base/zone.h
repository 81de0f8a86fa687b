// The zone that local times are read in (the C library's), read again only
// when it may have changed.
#pragma once

namespace platform {

// Before a local time is read or made: reads the zone again at the first
// call, after TZ changed, and after the zone file (/etc/localtime, or the
// file it leads to) changed, which a watch on it tells without a look at
// the file. Where no watch can be made, it reads the zone every time.
void ReadZoneIfChanged();

}  // namespace platform

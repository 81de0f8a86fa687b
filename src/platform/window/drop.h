// Files dropped on a frame: the local files of a text/uri-list go to its
// client as WM_DROPFILES; anything else dropped is refused.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win.h"

namespace platform {

// The paths of the local files a text/uri-list names, as bytes, in order:
// file: URIs with no host, "localhost" or this machine's name. A URI that
// is anything else, is malformed, or whose path would hold a NUL byte, a
// query or a fragment is left out, since its path could name another file
// than the one meant.
std::vector<std::string> LocalFilesOfUriList(std::string_view list);

// Makes the frame's widget take drops of local files for its client.
void TakeFileDrops(QWidget* frame, HWND client);

}  // namespace platform

// What the program needs of X beyond what Qt offers: window properties that
// Qt sets otherwise or does not read. Everything here does nothing, or
// answers nothing, where the display is not X.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

namespace platform {

// The decorations that the window manager says it put around a top-level
// window (_NET_FRAME_EXTENTS); none while it has not, or does not say.
QMargins FrameExtents(const QWidget* window);

// True when the display is X.
bool OnX();

// Gives a top-level window an empty title, where Qt would put the
// application's name.
void ClearTitle(QWidget* window);

// The data of a drop from another program, asked for without waiting: the
// source may take its time, or never answer. WatchDrops starts watching
// the drops that reach the program's windows (once is enough).
// FetchDropData, called while Qt delivers a drop, asks that drop's source
// for its data of a MIME type and returns at once; `done` is called from
// the loop with the data once it has come, or with nothing when the source
// refused or gave no answer in time. False where the display is not X, or
// while another drop's data is awaited.
using DropDataDone = std::function<void(std::optional<QByteArray>)>;
void WatchDrops();
bool FetchDropData(const char* type, DropDataDone done);

}  // namespace platform

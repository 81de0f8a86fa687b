// A top-level window's title, as the window manager shows it.
#pragma once

#include <QWidget>
#include <string>

namespace platform {

// Shows the program's text as the window's title. An empty title stays
// empty: Qt would put the application's name in its place on X.
void ShowWindowTitle(QWidget* window, const std::string& text);

}  // namespace platform

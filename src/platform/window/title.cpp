// Window titles. On X, Qt never leaves a title empty (it gives the
// application's name instead), so an empty one is set on the window itself.
#include "platform/window/title.h"

#include "platform/text/text.h"
#include "platform/window/x11.h"

namespace platform {

void ShowWindowTitle(QWidget* window, const std::string& text) {
  window->setWindowTitle(FromProgramText(text));
  if (text.empty()) ClearTitle(window);
}

}  // namespace platform

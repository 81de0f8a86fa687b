// The entry field class: one line of text, at most the text limit long (32
// until EM_SETTEXTLIMIT says otherwise). What the user types goes into the
// record and is reported with EN_CHANGE.
#include <QLineEdit>
#include <memory>

#include "platform/dialog/controls.h"
#include "platform/text/text.h"

namespace platform {
namespace {

constexpr int kDefaultTextLimit = 32;

struct EntryFieldState : ControlState {
  QLineEdit* edit = nullptr;  // owned by the dialog's widget
  bool syncing = false;

  void showText(const Window& control) override {
    if (!edit) return;
    syncing = true;
    edit->setText(FromProgramText(control.text));
    syncing = false;
  }
};

EntryFieldState* StateOf(Window* w) {
  return w ? dynamic_cast<EntryFieldState*>(w->state.get()) : nullptr;
}

void Edited(HWND hwnd, const QString& text) {
  Window* w = Find(hwnd);
  EntryFieldState* state = StateOf(w);
  if (!state || state->syncing) return;
  w->text = ToProgramText(text);
  NotifyOwnerFromLoop(hwnd, EN_CHANGE);
}

}  // namespace

void CreateEntryFieldControl(Window& control, QWidget* parent) {
  const HWND hwnd = control.hwnd;
  auto state = std::make_unique<EntryFieldState>();
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(kDefaultTextLimit);
  // A margin is the field's frame; without it the text stands bare. The
  // field always scrolls with the cursor, ES_AUTOSCROLL or not.
  edit->setFrame((control.style & ES_MARGIN) != 0);
  state->edit = edit;
  state->showText(control);
  QObject::connect(edit, &QLineEdit::textEdited, edit,
                   [hwnd](const QString& text) { Edited(hwnd, text); });
  TagControlWidget(edit, control);
  control.widget = edit;
  control.state = std::move(state);
}

MRESULT EntryFieldWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  Window* w = Find(hwnd);
  EntryFieldState* state = StateOf(w);
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case EM_SETTEXTLIMIT: {
      const int limit = USHORT1FROMMP(mp1);
      if (state->edit) state->edit->setMaxLength(limit);
      if (w->text.size() > static_cast<std::size_t>(limit)) {
        w->text.resize(static_cast<std::size_t>(limit));
        state->showText(*w);
      }
      return TRUE;
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform

// The button class: push buttons post WM_COMMAND with their id; check boxes
// report BN_CLICKED, and an automatic one toggles itself first. The check
// state lives in the record; the widget shows it.
#include <QCheckBox>
#include <QPushButton>
#include <memory>

#include "platform/dialog/controls.h"
#include "platform/text/text.h"
#include "platform/window/queue.h"

namespace platform {
namespace {

struct ButtonState : ControlState {
  QAbstractButton* button = nullptr;  // owned by the dialog's widget
  bool checked = false;
  bool clickedByMessage = false;  // BM_CLICK: reported at once, not by the loop

  void showText(const Window& control) override {
    if (button) button->setText(MnemonicText(control.text));
  }
};

constexpr auto StateOf = &ControlStateOf<ButtonState>;

ULONG PrimaryStyle(ULONG style) {
  return style & BS_PRIMARYSTYLES;
}

// A check box that only the record changes: a click on a plain check box
// reports and changes nothing; an automatic one toggles its record.
class CheckBox : public QCheckBox {
 public:
  CheckBox(HWND hwnd, bool automatic, QWidget* parent)
      : QCheckBox(parent), hwnd_(hwnd), automatic_(automatic) {}

 protected:
  void nextCheckState() override {
    ButtonState* state = StateOf(hwnd_);
    if (!state) return;
    if (automatic_) state->checked = !state->checked;
    setChecked(state->checked);
  }

 private:
  HWND hwnd_;
  bool automatic_;
};

void Clicked(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  const ButtonState* state = StateOf(hwnd);
  if (!w || !state) return;
  if (PrimaryStyle(w->style) == BS_PUSHBUTTON)
    PostCommand(w->owner, w->id, CMDSRC_PUSHBUTTON);
  else if (state->clickedByMessage)
    NotifyOwner(hwnd, BN_CLICKED);
  else
    NotifyOwnerFromLoop(hwnd, BN_CLICKED);
}

}  // namespace

void CreateButtonControl(Window& control, QWidget* parent) {
  const HWND hwnd = control.hwnd;
  auto state = std::make_unique<ButtonState>();
  QAbstractButton* button;
  const ULONG primary = PrimaryStyle(control.style);
  if (primary == BS_CHECKBOX || primary == BS_AUTOCHECKBOX) {
    button = new CheckBox(hwnd, primary == BS_AUTOCHECKBOX, parent);
  } else {
    auto* push = new QPushButton(parent);
    // Enter is the dialog manager's: Qt must not press a button by itself.
    push->setAutoDefault(false);
    button = push;
  }
  button->setText(MnemonicText(control.text));
  QObject::connect(button, &QAbstractButton::clicked, button, [hwnd] { Clicked(hwnd); });
  state->button = button;
  AttachControl(control, button, std::move(state));
}

MRESULT ButtonWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  ButtonState* state = StateOf(hwnd);
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case BM_SETCHECK: {  // sends nothing; returns the previous state
      const bool previous = state->checked;
      state->checked = USHORT1FROMMP(mp1) != 0;
      if (state->button) state->button->setChecked(state->checked);
      return previous ? TRUE : FALSE;
    }
    case BM_QUERYCHECK:
      return state->checked ? TRUE : FALSE;
    case BM_CLICK:
      if (state->button) {
        state->clickedByMessage = true;
        state->button->click();
        if (ButtonState* still = StateOf(hwnd)) still->clickedByMessage = false;
      }
      return 0;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform

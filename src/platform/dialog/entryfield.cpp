// The entry field class: one line of text, at most the text limit long (32
// until EM_SETTEXTLIMIT says otherwise). Whatever changes what the field
// shows (keys, a paste, a drop, undo, an assistive tool setting the text
// through the accessibility interface) goes into the record and is
// reported with EN_CHANGE.
//
// The limit counts the bytes of the program's text, as the buffers that
// the program reads the text into do; an edit that would pass it is
// refused whole, never shortened (a shortened path names another file).
// An edit changes only the bytes of what it changed: a name that is not
// valid UTF-8 keeps its bytes outside the edit.
#include <QAccessible>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <memory>

#include "platform/dialog/controls.h"
#include "platform/dialog/entryfield_accessible.h"
#include "platform/text/text.h"

namespace platform {
namespace {

constexpr int kDefaultTextLimit = 32;

struct EntryFieldState : ControlState {
  QLineEdit* edit = nullptr;  // owned by the dialog's widget
  std::size_t limit = kDefaultTextLimit;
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

// Refuses an edit that would make the text longer than the limit in bytes.
// A text set longer by the program can still be shortened.
class ByteLimit : public QValidator {
 public:
  ByteLimit(HWND hwnd, QObject* parent) : QValidator(parent), hwnd_(hwnd) {}

  State validate(QString& input, int& cursor) const override {
    Window* w = FindWindow(hwnd_);
    const EntryFieldState* state = StateOf(w);
    if (!state) return Acceptable;
    const std::size_t length = EditedProgramText(w->text, input, cursor).size();
    return length <= std::max(state->limit, w->text.size()) ? Acceptable : Invalid;
  }

 private:
  HWND hwnd_;
};

// The field's widget, as assistive technology tells it from other line
// edits.
class EntryFieldEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
};

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
  if (auto* edit = dynamic_cast<EntryFieldEdit*>(object)) return NewEntryFieldAccessible(edit);
  return nullptr;
}

void Changed(HWND hwnd, const QString& shown) {
  Window* w = FindWindow(hwnd);
  EntryFieldState* state = StateOf(w);
  if (!state || state->syncing) return;
  std::string text = EditedProgramText(w->text, shown, state->edit->cursorPosition());
  // A text set whole passes the validator by: the limit holds for it too.
  if (text.size() > std::max(state->limit, w->text.size())) {
    state->showText(*w);
    return;
  }
  w->text = std::move(text);
  NotifyOwnerFromLoop(hwnd, EN_CHANGE);
}

}  // namespace

void CreateEntryFieldControl(Window& control, QWidget* parent) {
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
  }();
  (void)installed;
  const HWND hwnd = control.hwnd;
  auto state = std::make_unique<EntryFieldState>();
  auto* edit = new EntryFieldEdit(parent);
  // The line edit's own limit would cut what is pasted to fit: the byte
  // limit below refuses it whole instead.
  edit->setMaxLength(std::numeric_limits<int>::max());
  // A margin is the field's frame; without it the text stands bare. The
  // field always scrolls with the cursor, ES_AUTOSCROLL or not.
  edit->setFrame((control.style & ES_MARGIN) != 0);
  edit->setValidator(new ByteLimit(hwnd, edit));
  state->edit = edit;
  state->showText(control);
  QObject::connect(edit, &QLineEdit::textChanged, edit,
                   [hwnd](const QString& text) { Changed(hwnd, text); });
  AttachControl(control, edit, std::move(state));
}

// A margin lies around the field's place, as it did on the old system: the
// place itself is the text's, whole, descenders included.
void FitEntryFieldMargin(HWND field) {
  EntryFieldState* state = StateOf(FindWindow(field));
  QLineEdit* edit = state ? state->edit : nullptr;
  if (!edit || !edit->hasFrame()) return;
  const QRect placed = edit->geometry();
  const int room = edit->sizeHint().height() - placed.height();
  if (room <= 0) return;
  const int before = room / 2;
  const int after = room - before;
  edit->setGeometry(placed.adjusted(-before, -before, after, after));
}

MRESULT EntryFieldWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  Window* w = FindWindow(hwnd);
  EntryFieldState* state = StateOf(w);
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case EM_SETTEXTLIMIT: {
      state->limit = USHORT1FROMMP(mp1);
      if (w->text.size() > state->limit) {
        w->text.resize(WholeCharactersWithin(w->text, state->limit));
        state->showText(*w);
      }
      return TRUE;
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform

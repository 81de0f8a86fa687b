/*
 * Lets assistive technology read, select and edit an entry field's text. The interface keeps no
 * text or caret of its own: it asks the line edit at each call. Reads by boundary end in
 * TextPiece, edits of a range in replaceText, and a whole new text in setText. Edits of both kinds
 * are subject to the field's validator, and the line edit's textChanged signal then carries them
 * into the window record.
 */
#include "platform/dialog/entryfield_accessible.h"

#include <QAccessibleWidget>
#include <QValidator>
#include <algorithm>

#include "platform/text/boundaries.h"

namespace platform {
namespace {

class EntryFieldAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
 public:
  explicit EntryFieldAccessible(QLineEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The caller gets an untyped pointer and uses it as the interface it asked for. The bases lie
    // at different addresses within the object, so each cast must name its base; a bare this would
    // point at the wrong one.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(type);
  }
  // A whole new text is taken only where the field would take it typed.
  void setText(QAccessible::Text type, const QString& text) override {
    if (type != QAccessible::Value) {
      QAccessibleWidget::setText(type, text);
      return;
    }
    // The validator may change both arguments, so it gets a copy, with the cursor at the end,
    // where QLineEdit::setText leaves it too. The check comes first because setText does not
    // consult the validator.
    QString taken = text;
    int cursor = static_cast<int>(taken.size());
    if (const QValidator* v = Edit()->validator();
        v && v->validate(taken, cursor) != QValidator::Acceptable)
      return;
    Edit()->setText(taken);
  }

  // The text.
  QString text(int startOffset, int endOffset) const override {
    const QString all = Edit()->text();
    const auto from = std::clamp<qsizetype>(startOffset, 0, all.size());
    // The end is held at or after the start, so a reversed range reads as empty: in "report", 2 to
    // 99 gives "port" and 4 to 2 gives nothing.
    const auto to = std::clamp<qsizetype>(endOffset, from, all.size());
    return all.mid(from, to - from);
  }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    return PieceOf(offset, boundary, Piece::At, startOffset, endOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    return PieceOf(offset, boundary, Piece::Before, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    return PieceOf(offset, boundary, Piece::After, startOffset, endOffset);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

  // The caret and the selection.
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *startOffset = static_cast<int>(Edit()->selectionStart());
    *endOffset = static_cast<int>(Edit()->selectionEnd());
  }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int index) override {
    if (index == 0) Edit()->deselect();
  }
  void setSelection(int index, int startOffset, int endOffset) override {
    // QLineEdit takes a length, not an end: offsets 2 and 5 select three characters.
    if (index == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    // The field scrolls with its caret, so the caret itself moves; the start comes last and is
    // where it stays.
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
  }

  // Where the characters are on the screen: measured from the caret, the
  // one place the field tells.
  QRect characterRect(int offset) const override {
    const QString all = Edit()->text();
    if (offset < 0 || offset >= all.size()) return {};
    const QFontMetrics metrics(Edit()->font());
    const int caret = Edit()->cursorPosition();
    // The caret's rectangle already allows for scrolling, so only the distance from it is
    // measured. With characters 8 pels wide, the caret at 5 and offset 2, x is the caret's plus 16
    // minus 40.
    const int x = CaretRect().x() + metrics.horizontalAdvance(all.left(offset)) -
                  metrics.horizontalAdvance(all.left(caret));
    const QRect local(x, CaretRect().y(), metrics.horizontalAdvance(all.mid(offset, 1)),
                      metrics.height());
    return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }

  // Edits, each made as the keys make it: the validator (and with it the
  // field's limit) takes or refuses it whole.
  void deleteText(int startOffset, int endOffset) override {
    replaceText(startOffset, endOffset, QString());
  }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    // QLineEdit::insert changes a read-only field too, since read-only bars only the user's own
    // edits.
    if (Edit()->isReadOnly()) return;
    const int length = characterCount();
    const int from = std::clamp(startOffset, 0, length);
    const int to = std::clamp(endOffset, from, length);
    // The inserted text replaces the selection: in "abcdef", 2 to 4 with "X" gives "abXef". An
    // empty range just places the caret for the insertion, and an empty text deletes the range.
    Edit()->setSelection(from, to - from);
    Edit()->insert(text);
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  QRect CaretRect() const { return Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }

  QString PieceOf(int offset, QAccessible::TextBoundaryType boundary, platform::Piece which,
                  int* startOffset, int* endOffset) const {
    if (offset == -2) offset = cursorPosition();  // the caret, as readers may ask
    return TextPiece(Edit()->text(), offset, boundary, which, startOffset, endOffset);
  }
};

}  // namespace

// When the installed factory calls this, Qt's accessibility cache takes ownership of the result.
QAccessibleInterface* NewEntryFieldAccessible(QLineEdit* edit) {
  return new EntryFieldAccessible(edit);
}

}  // namespace platform

// A list box to assistive technology: the list is a widget's interface (so
// it has the relations of the label whose buddy it is), its rows items that
// the list keeps until the rows change, and a note after the items, where
// the list has one, a text of its own.
#include "platform/dialog/listbox_accessible.h"

#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPointer>
#include <algorithm>
#include <map>

namespace platform {
namespace {

// The rows that are items: all but a note after them, which is never
// enabled.
int ItemRows(const QListView* view) {
  // The row count includes the note, so the last row is looked at by its flags: the model gives
  // the note no ItemIsEnabled. With three items and a note, rowCount() is 4, row 3 is not enabled,
  // and the answer is 3. An empty list gives 0 without asking for a row.
  const int rows = view->model()->rowCount();
  const bool note = rows > 0 && !(view->model()->index(rows - 1, 0).flags() & Qt::ItemIsEnabled);
  return note ? rows - 1 : rows;
}

// One row of the list, known by its number alone: text, place and state are read from the view at
// each call, so nothing here goes stale while the rows stay the same. The list creates these,
// registers them and deletes them. The note gets one too, but as static text that cannot be
// selected or acted on.
class ItemAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
 public:
  ItemAccessible(QListView* view, int row) : view_(view), row_(row) {}

  // False once the view is destroyed (the QPointer is then null) or the list has become shorter
  // than this row. The other methods test this before they touch the view.
  bool isValid() const override { return view_ && row_ < view_->model()->rowCount(); }
  // A row has no QObject of its own, so Qt cannot find or clean up this interface through one: the
  // list has to do both.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(view_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name:
        return Index().data(Qt::DisplayRole).toString();
      case QAccessible::Description:
        return Index().data(Qt::AccessibleDescriptionRole).toString();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    // visualRect() counts from the viewport's corner, not the view's, so the viewport does the
    // mapping; through the view, the result would be off by the frame.
    const QRect local = view_->visualRect(Index());
    return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override {
    return IsItem() ? QAccessible::ListItem : QAccessible::StaticText;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.selectable = IsItem();
    state.focusable = IsItem();
    state.readOnly = !IsItem();
    state.selected = isSelected();
    // The current row need not be the selected one: after a refill the first item is current but
    // unselected, and is then focused without being selected.
    state.focused = view_->hasFocus() && view_->currentIndex() == Index();
    const QRect shown = view_->visualRect(Index());
    // A row scrolled out of the viewport counts as invisible, even though the list itself is
    // shown.
    state.invisible = !view_->isVisible() || !view_->viewport()->rect().intersects(shown);
    state.offscreen = state.invisible;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The casts below matter: each base lies at its own address within the object, and the caller
    // turns the void pointer straight back into the interface it asked for.
    if (!IsItem()) return nullptr;  // the note is text, no cell
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // As a table's cell: one column, no headers.
  bool isSelected() const override {
    return isValid() && view_->selectionModel()->isSelected(Index());
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return 0; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // Selecting is what a click does: the list reports it as the user's act.
  QStringList actionNames() const override {
    return IsItem() ? QStringList{toggleAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    if (name != toggleAction() || !IsItem()) return;
    // The change goes through the view's own selection model, whose signal leads to
    // ViewSelectionChanged and from there to the owner. An item already selected stays so, and no
    // signal comes: the action never deselects.
    view_->selectionModel()->setCurrentIndex(Index(), QItemSelectionModel::ClearAndSelect);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QModelIndex Index() const { return view_->model()->index(row_, 0); }
  // isValid() comes first, since ItemRows() needs a live view.
  bool IsItem() const { return isValid() && row_ < ItemRows(view_); }

  QPointer<QListView> view_;
  int row_;
};

class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit ListAccessible(QListView* view) : QAccessibleWidget(view, QAccessible::List) {}
  // The items go with the list: having no QObject, they would otherwise stay registered after it.
  ~ListAccessible() override { Forget(); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Labelled by its label also where that label has another buddy.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    // The base class finds labels by their buddy. The view's "label" property may name one more,
    // which is added only if it is not there yet and labels were asked for.
    auto found = QAccessibleWidget::relations(match);
    auto* label = View()->property("label").value<QObject*>();
    QAccessibleInterface* labelInterface =
        label ? QAccessible::queryAccessibleInterface(label) : nullptr;
    const bool known = std::any_of(found.begin(), found.end(),
                                   [&](const auto& r) { return r.first == labelInterface; });
    if (labelInterface && !known && (match & QAccessible::Label))
      found.append({labelInterface, QAccessible::Label});
    return found;
  }

  // Children include the note, rows of the table do not: with three items and a note this gives 4
  // and rowCount() gives 3.
  int childCount() const override { return View()->model()->rowCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    auto found = items_.find(index);
    if (found != items_.end()) return QAccessible::accessibleInterface(found->second);
    auto* item = new ItemAccessible(View(), index);
    // Registering hands the item to Qt's cache, and only the id is kept here. Later calls for the
    // same row get the same object back through that id.
    items_[index] = QAccessible::registerAccessibleInterface(item);
    return item;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Only items already handed out by child() can be found; the search makes none.
    for (const auto& [row, id] : items_)
      if (QAccessible::accessibleInterface(id) == child) return row;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The point arrives in screen coordinates, and indexAt() wants the viewport's. Below the last
    // row there is no index, hence no child.
    const QPoint local = View()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = View()->indexAt(local);
    return index.isValid() ? child(index.row()) : nullptr;
  }

  // As a table: one column of rows, no headers, caption or summary.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    return column == 0 ? child(row) : nullptr;
  }
  int selectedCellCount() const override { return selectedRowCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows()) cells << child(row);
    return cells;
  }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override { return 1; }
  int rowCount() const override { return ItemRows(View()); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    for (const QModelIndex& index : View()->selectionModel()->selectedRows()) rows << index.row();
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override {
    return View()->selectionModel()->isRowSelected(row, QModelIndex());
  }
  bool selectRow(int row) override {
    const QModelIndex index = View()->model()->index(row, 0);
    // The note has a valid index too, so the index alone is not enough to refuse it.
    if (!index.isValid() || row >= ItemRows(View())) return false;
    View()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return true;
  }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }  // one item stays selected, as by a click
  bool unselectColumn(int) override { return false; }
  // The list's rows change only all at once: every item is made anew.
  void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

 private:
  QListView* View() const { return static_cast<QListView*>(widget()); }
  // Pointers got from child() are dead after this. The ids must be dropped along with the objects,
  // so that child() makes new items instead of looking up deleted ones.
  void Forget() {
    for (const auto& [row, id] : items_) QAccessible::deleteAccessibleInterface(id);
    items_.clear();
  }

  // Row to id, filled as rows are asked for; mutable because child() is const.
  mutable std::map<int, QAccessible::Id> items_;
};

}  // namespace

// The new interface belongs to the caller; the list box's factory passes it on to Qt.
QAccessibleInterface* NewListBoxAccessible(QListView* view) {
  return new ListAccessible(view);
}

}  // namespace platform

// The list box class: items by zero-based position in our own records; a
// QListView over a model of those records shows them. The view catches up
// once per batch of changes (before Qt gets to handle input or the next
// round of events), never once per item.
#include <QAbstractListModel>
#include <QAccessible>
#include <QEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/controls.h"
#include "platform/dialog/listbox_accessible.h"
#include "platform/dialog/listbox_items.h"
#include "platform/text/sort_key.h"
#include "platform/text/text.h"

namespace platform {
namespace {

constexpr LONG kNone = LIT_NONE;
// As many items as a SHORT position can address.
constexpr std::size_t kMaxItems = std::numeric_limits<SHORT>::max();

// The descriptions of items, by position: few lists have any.
using ItemDescriptions = std::map<std::size_t, std::string>;

// The items as the view knows them: the count changes only when the view is
// told (a reset), so the view never sees a row count it was not told of.
class ListBoxModel : public QAbstractListModel {
 public:
  ListBoxModel(std::shared_ptr<const ListItems> items,
               std::shared_ptr<const ItemDescriptions> descriptions, QObject* parent)
      : QAbstractListModel(parent),
        items_(std::move(items)),
        descriptions_(std::move(descriptions)) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(shownCount_) + (note_.isEmpty() ? 0 : 1);
  }

  // The note after the items is seen, never picked.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return IsNote(index) ? Qt::ItemNeverHasChildren : QAbstractListModel::flags(index);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (IsNote(index))
      return role == Qt::DisplayRole || role == Qt::ToolTipRole ? QVariant(note_) : QVariant();
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) return Description(index);
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= items_->size()) return {};  // deleted since the last reset
    return FromProgramText(items_->at(row));
  }

  // The view shows the items as they are now, and `note` after them.
  void ShowItemsNow(const std::string& note) {
    beginResetModel();
    shownCount_ = items_->size();
    note_ = FromProgramText(note);
    endResetModel();
  }

 private:
  bool IsNote(const QModelIndex& index) const {
    return index.isValid() && !note_.isEmpty() &&
           static_cast<std::size_t>(index.row()) == shownCount_;
  }

  QVariant Description(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const auto found = descriptions_->find(static_cast<std::size_t>(index.row()));
    if (found == descriptions_->end()) return {};
    return FromProgramText(found->second);
  }

  std::shared_ptr<const ListItems> items_;
  std::shared_ptr<const ItemDescriptions> descriptions_;
  std::size_t shownCount_ = 0;
  QString note_;
};

// With uniform row sizes the view asks for one row's size; a list that
// scrolls sideways answers with its widest item, so the scroll range fits.
class WidestItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString widest;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = widest;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (!style) return QStyledItemDelegate::sizeHint(option, index);
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
  }
};

class ListBoxView;

// Where the view is to scroll once it can: the procedure's last word on it.
enum class Scroll {
  Stay,         // where it is
  ToTop,        // topIndex at the top (LM_SETTOPINDEX, an emptied list, a refill)
  ToSelection,  // the selected item in view (LM_SELECTITEM)
};

struct ListBoxState : ControlState {
  std::shared_ptr<ListItems> items = std::make_shared<ListItems>();
  std::shared_ptr<ItemDescriptions> descriptions = std::make_shared<ItemDescriptions>();
  std::string note;  // shown after the last item
  LONG selection = kNone;
  LONG topIndex = 0;
  Scroll scroll = Scroll::Stay;
  std::string widest;  // the longest item (in characters) seen since the last recount
  std::size_t widestLength = 0;
  bool widestStale = false;
  bool itemsChanged = false;
  bool selectionChanged = false;
  bool catchUpQueued = false;
  bool syncing = false;  // the view is being changed by us: its signals are ours
  QPointer<ListBoxView> view;
  ListBoxModel* model = nullptr;           // owned by the view
  WidestItemDelegate* delegate = nullptr;  // owned by the view, or nullptr

  void showText(const Window&) override {}
};

constexpr auto StateOf = &ControlStateOf<ListBoxState>;

// Makes the scroll the procedure asked for, once the view can.
void ScrollAsAsked(HWND hwnd);

class ListBoxView : public QListView {
 public:
  ListBoxView(HWND hwnd, QWidget* parent) : QListView(parent), hwnd_(hwnd) {}

 protected:
  // Input is handled against the rows of the records, never stale ones.
  bool event(QEvent* e) override {
    if (IsInput(e)) SyncListBoxView(hwnd_);
    const bool handled = QListView::event(e);
    if (e->type() == QEvent::Paint) DrawFocusFrame();  // over the frame just drawn
    return handled;
  }
  bool viewportEvent(QEvent* e) override {
    if (IsInput(e)) SyncListBoxView(hwnd_);
    return QListView::viewportEvent(e);
  }

  // A scroll asked for before the list was shown and laid out is made once
  // it is: a scroll to a row that has no place yet does nothing.
  void showEvent(QShowEvent* e) override {
    QListView::showEvent(e);
    ScrollAsAsked(hwnd_);
  }
  void updateGeometries() override {
    QListView::updateGeometries();
    ScrollAsAsked(hwnd_);
  }

  // A list that has the keyboard says so: its frame is drawn in the
  // highlight colour (the style draws no focus there), and the item the keys
  // act on is marked.
  void focusInEvent(QFocusEvent* e) override {
    QListView::focusInEvent(e);
    update();
    // A reader hears the item the keys act on once Qt has told it the list
    // itself has the keyboard.
    QMetaObject::invokeMethod(
        this, [this] { TellFocus(currentIndex()); }, Qt::QueuedConnection);
  }
  // Qt's list tells every new current item to assistive technology as the
  // focus, wherever the keyboard is: a refill of a list without it would
  // pull a reader there.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    QAbstractItemView::currentChanged(current, previous);  // not QListView's
    TellFocus(current);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QListView::focusOutEvent(e);
    update();
  }
  void DrawFocusFrame() {
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    for (int i = 0; i < frameWidth(); ++i) painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
  }

  // The keys stop at the last item: End goes there, not to the note after
  // it (which they could not make current).
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex to = QListView::moveCursor(action, modifiers);
    if (to.isValid() && !(to.flags() & Qt::ItemIsEnabled)) return model()->index(to.row() - 1, 0);
    return to;
  }

  // A click on the item that is already selected selects it again, and
  // reports it again, as selecting by message does.
  void mousePressEvent(QMouseEvent* e) override {
    const QModelIndex hit = indexAt(e->position().toPoint());
    ListBoxState* state = StateOf(hwnd_);
    const bool again =
        state && hit.isValid() && hit.row() == state->selection && e->button() == Qt::LeftButton;
    QListView::mousePressEvent(e);
    if (again) NotifyOwnerFromLoop(hwnd_, LN_SELECT);
  }

 private:
  // The item at `index` has the keyboard, where the list has it.
  void TellFocus(const QModelIndex& index) {
    if (!QAccessible::isActive() || !hasFocus() || !index.isValid() ||
        !(index.flags() & Qt::ItemIsEnabled))
      return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
  }

  static bool IsInput(const QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::Wheel:
        return true;
      default:
        return false;
    }
  }

  HWND hwnd_;
};

void ScrollAsAsked(HWND hwnd) {
  ListBoxState* state = StateOf(hwnd);
  if (!state || state->scroll == Scroll::Stay || state->syncing || !state->view) return;
  if (state->itemsChanged || state->selectionChanged) return;  // once the view caught up
  ListBoxView* view = state->view;
  const bool toTop = state->scroll == Scroll::ToTop;
  const QModelIndex row =
      state->model->index(static_cast<int>(toTop ? state->topIndex : state->selection));
  if (!row.isValid()) {
    state->scroll = Scroll::Stay;
    return;
  }
  if (!view->visualRect(row).isValid()) return;  // not laid out yet
  state->syncing = true;
  view->scrollTo(row, toTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
  // A hidden view is laid out again when shown: the scroll is made again then.
  if (view->isVisible()) {
    state->scroll = Scroll::Stay;
    state->topIndex = view->verticalScrollBar()->value();
  }
  state->syncing = false;
}

void QueueCatchUp(HWND hwnd, ListBoxState& state) {
  if (state.catchUpQueued || !state.view) return;
  state.catchUpQueued = true;
  QMetaObject::invokeMethod(
      state.view, [hwnd] { SyncListBoxView(hwnd); }, Qt::QueuedConnection);
}

void ItemsChanged(HWND hwnd, ListBoxState& state) {
  state.itemsChanged = true;
  QueueCatchUp(hwnd, state);
}

void SelectionChanged(HWND hwnd, ListBoxState& state) {
  state.selectionChanged = true;
  QueueCatchUp(hwnd, state);
}

void NoteWidest(ListBoxState& state, std::string_view text) {
  const std::size_t length = CharacterCount(text);
  if (length <= state.widestLength) return;
  state.widest = text;
  state.widestLength = length;
}

void RecountWidest(ListBoxState& state) {
  state.widest.clear();
  state.widestLength = 0;
  for (std::size_t i = 0; i < state.items->size(); ++i) NoteWidest(state, state.items->at(i));
  state.widestStale = false;
}

// The descriptions follow their items when an item is inserted at `pos`
// (delta 1) or the item at `pos` is deleted (delta -1).
void MoveDescriptions(ListBoxState& state, std::size_t pos, int delta) {
  ItemDescriptions& descriptions = *state.descriptions;
  if (descriptions.empty()) return;
  ItemDescriptions moved;
  for (auto& [row, text] : descriptions) {
    if (row < pos)
      moved.emplace(row, std::move(text));
    else if (delta > 0)
      moved.emplace(row + 1, std::move(text));
    else if (row > pos)
      moved.emplace(row - 1, std::move(text));
  }
  descriptions.swap(moved);
}

// The user picked a row in the view.
void ViewSelectionChanged(HWND hwnd) {
  ListBoxState* state = StateOf(hwnd);
  if (!state || state->syncing || !state->view) return;
  const QModelIndexList rows = state->view->selectionModel()->selectedRows();
  const LONG picked = rows.isEmpty() ? kNone : rows.front().row();
  if (picked == state->selection) return;
  state->selection = picked;
  if (picked != kNone) NotifyOwnerFromLoop(hwnd, LN_SELECT);
}

bool IsSorted(LONG where) {
  return where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING;
}

// Where an item goes: mp1 of LM_INSERTITEM (LIT_END, LIT_SORTASCENDING,
// LIT_SORTDESCENDING or a position; past the end appends); nothing for
// anything else.
std::optional<std::size_t> PositionFor(const ListItems& items, LONG where, std::string_view text) {
  if (IsSorted(where)) return items.sortedPosition(text, where == LIT_SORTDESCENDING);
  if (where < LIT_END) return std::nullopt;
  if (where == LIT_END || static_cast<std::size_t>(where) > items.size()) return items.size();
  return static_cast<std::size_t>(where);
}

// One item in at `pos`; the selection and the descriptions keep to their
// items.
void InsertAt(ListBoxState& state, std::size_t pos, std::string_view item) {
  NoteWidest(state, item);
  state.items->insert(pos, item);
  MoveDescriptions(state, pos, 1);
  if (state.selection != kNone && static_cast<std::size_t>(state.selection) >= pos)
    ++state.selection;
}

// LM_INSERTITEM: mp1 where, mp2 the text.
MRESULT InsertItem(HWND hwnd, ListBoxState& state, SHORT where, PCSZ text) {
  if (state.items->size() >= kMaxItems) return MRFROMLONG(LIT_MEMERROR);
  const std::string_view item = text ? text : "";
  const auto pos = PositionFor(*state.items, where, item);
  if (!pos) return MRFROMLONG(LIT_ERROR);
  InsertAt(state, *pos, item);
  ItemsChanged(hwnd, state);
  return MRFROMLONG(static_cast<LONG>(*pos));
}

// The first `room` of the texts in the list's order, ascending or
// descending: each text's sort key is worked out once, and the texts are
// sorted once, instead of each text's place being looked for among the
// others.
std::vector<std::string_view> FirstInListOrder(const PCSZ* texts, std::size_t count,
                                               std::size_t room, bool descending) {
  struct Keyed {
    std::string_view key;
    std::string_view text;
  };
  std::string keys;
  std::vector<Keyed> keyed(count);
  std::vector<std::size_t> keyEnds(count);
  for (std::size_t i = 0; i < count; ++i) {
    keyed[i].text = texts[i] ? texts[i] : "";
    AppendSortKey(keyed[i].text, keys);
    keyEnds[i] = keys.size();
  }
  for (std::size_t i = 0, start = 0; i < count; start = keyEnds[i++])
    keyed[i].key = std::string_view(keys).substr(start, keyEnds[i] - start);
  // The list's order: by the keys, then by the bytes (CompareListText).
  const auto before = [descending](const Keyed& a, const Keyed& b) {
    int c = a.key.compare(b.key);
    if (c == 0) c = a.text.compare(b.text);
    return descending ? c > 0 : c < 0;
  };
  const auto end = keyed.begin() + static_cast<std::ptrdiff_t>(std::min(room, count));
  if (end != keyed.end()) std::nth_element(keyed.begin(), end, keyed.end(), before);
  std::sort(keyed.begin(), end, before);
  std::vector<std::string_view> first;
  first.reserve(static_cast<std::size_t>(end - keyed.begin()));
  for (auto k = keyed.begin(); k != end; ++k) first.emplace_back(k->text);
  return first;
}

// LM_INSERTMULTITEMS: mp1 where and how many, mp2 the texts.
MRESULT InsertItems(HWND hwnd, ListBoxState& state, const LBOXINFO* info, const PCSZ* texts) {
  if (!info || (!texts && info->ulItemCount > 0)) return MRFROMLONG(LIT_ERROR);
  ListItems& items = *state.items;
  const LONG where = info->lItemIndex;
  if (!IsSorted(where) && where < LIT_END) return MRFROMLONG(LIT_ERROR);
  const std::size_t count = info->ulItemCount;
  const std::size_t room = std::min(count, kMaxItems - items.size());
  if (room == 0) return 0;
  if (IsSorted(where)) {
    const std::vector<std::string_view> sorted =
        FirstInListOrder(texts, count, room, where == LIT_SORTDESCENDING);
    if (items.empty()) {  // a refill: no place to look for
      for (const std::string_view item : sorted) NoteWidest(state, item);
      items.append(sorted);
    } else {
      for (const std::string_view item : sorted)
        InsertAt(state, *PositionFor(items, where, item), item);
    }
  } else {
    const std::size_t pos = *PositionFor(items, where, {});
    for (std::size_t i = 0; i < room; ++i) InsertAt(state, pos + i, texts[i] ? texts[i] : "");
  }
  ItemsChanged(hwnd, state);
  return MRFROMLONG(static_cast<LONG>(room));
}

MRESULT DeleteItem(HWND hwnd, ListBoxState& state, SHORT pos) {
  ListItems& items = *state.items;
  if (pos >= 0 && static_cast<std::size_t>(pos) < items.size()) {
    if (CharacterCount(items.at(static_cast<std::size_t>(pos))) >= state.widestLength)
      state.widestStale = true;
    items.erase(static_cast<std::size_t>(pos));
    MoveDescriptions(state, static_cast<std::size_t>(pos), -1);
    if (state.selection == pos)
      state.selection = kNone;
    else if (state.selection > pos)
      --state.selection;
    ItemsChanged(hwnd, state);
  }
  return MRFROMLONG(static_cast<LONG>(items.size()));
}

MRESULT DeleteAll(HWND hwnd, ListBoxState& state) {
  state.items->clear();
  state.descriptions->clear();
  state.note.clear();
  state.selection = kNone;
  state.widest.clear();
  state.widestLength = 0;
  state.widestStale = false;
  state.topIndex = 0;
  state.scroll = Scroll::ToTop;
  ItemsChanged(hwnd, state);
  return TRUE;
}

// LM_SELECTITEM: mp1 the position (LIT_NONE with FALSE deselects all), mp2
// TRUE to select, FALSE to deselect.
MRESULT SelectItem(HWND hwnd, ListBoxState& state, SHORT pos, bool select) {
  const auto count = static_cast<LONG>(state.items->size());
  if (!select) {
    if (pos == LIT_NONE || pos == state.selection) {
      state.selection = kNone;
      SelectionChanged(hwnd, state);
      return TRUE;
    }
    return pos >= 0 && pos < count ? TRUE : FALSE;
  }
  if (pos < 0 || pos >= count) return FALSE;  // nothing to select, nothing raised
  state.selection = pos;
  state.scroll = Scroll::ToSelection;
  SelectionChanged(hwnd, state);
  NotifyOwner(hwnd, LN_SELECT);  // as a click does, but at once
  return TRUE;
}

// LM_QUERYITEMTEXT: mp1 position in the low word, buffer size in the high
// word; copies at most size - 1 bytes and a NUL; returns the bytes copied.
MRESULT QueryItemText(const ListBoxState& state, SHORT pos, SHORT cch, char* buffer) {
  if (!buffer || cch <= 0) return 0;
  buffer[0] = '\0';
  if (pos < 0 || static_cast<std::size_t>(pos) >= state.items->size()) return 0;
  const std::string_view text = state.items->at(static_cast<std::size_t>(pos));
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(cch - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return MRFROMLONG(static_cast<LONG>(n));
}

MRESULT SetItemText(HWND hwnd, ListBoxState& state, SHORT pos, PCSZ text) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= state.items->size()) return FALSE;
  const std::string_view item = text ? text : "";
  NoteWidest(state, item);
  state.widestStale = true;
  state.items->set(static_cast<std::size_t>(pos), item);
  ItemsChanged(hwnd, state);
  return TRUE;
}

MRESULT SetItemDescription(HWND hwnd, ListBoxState& state, SHORT pos, PCSZ text) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= state.items->size()) return FALSE;
  const auto row = static_cast<std::size_t>(pos);
  if (text && *text)
    (*state.descriptions)[row] = text;
  else
    state.descriptions->erase(row);
  ItemsChanged(hwnd, state);
  return TRUE;
}

MRESULT SetEndNote(HWND hwnd, ListBoxState& state, PCSZ text) {
  state.note = text ? text : "";
  ItemsChanged(hwnd, state);
  return TRUE;
}

MRESULT SetTopIndex(HWND hwnd, ListBoxState& state, SHORT pos) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= state.items->size()) return FALSE;
  state.topIndex = pos;
  state.scroll = Scroll::ToTop;
  SelectionChanged(hwnd, state);
  return TRUE;
}

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
  if (auto* view = dynamic_cast<ListBoxView*>(object)) return NewListBoxAccessible(view);
  return nullptr;
}

}  // namespace

void SyncListBoxView(HWND hwnd) {
  ListBoxState* state = StateOf(hwnd);
  if (!state) return;
  state->catchUpQueued = false;
  ListBoxView* view = state->view;
  if (!view || (!state->itemsChanged && !state->selectionChanged)) return;
  state->syncing = true;
  if (state->itemsChanged) {
    if (state->scroll == Scroll::Stay) {
      // The view starts again from the top: back to where it stood.
      state->topIndex = view->verticalScrollBar()->value();
      state->scroll = Scroll::ToTop;
    }
    if (state->delegate) {
      if (state->widestStale) RecountWidest(*state);
      // The note is scrolled to as far as the items are.
      const bool noteWider = CharacterCount(state->note) > state->widestLength;
      state->delegate->widest = FromProgramText(noteWider ? state->note : state->widest);
    }
    state->model->ShowItemsNow(state->note);
    // Screen readers tell the list's description when it gets the keyboard.
    const QString note = FromProgramText(state->note);
    if (view->accessibleDescription() != note) view->setAccessibleDescription(note);
  }
  QItemSelectionModel* selection = view->selectionModel();
  if (state->selection == kNone) {
    selection->clearSelection();
    // The keys act from an item of the list, never from none (where Qt's
    // keys all go to the first item) nor from one that is gone: after a
    // refill, from the first item, which stays unselected.
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid() || current.row() >= state->model->rowCount(QModelIndex()))
      selection->setCurrentIndex(state->model->index(0), QItemSelectionModel::NoUpdate);
  } else {
    const QModelIndex index = state->model->index(state->selection);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  }
  state->itemsChanged = false;
  state->selectionChanged = false;
  state->syncing = false;
  ScrollAsAsked(hwnd);
}

void FitListBoxToRows(HWND listBox) {
  ListBoxState* state = StateOf(listBox);
  QListView* view = state ? state->view.data() : nullptr;
  if (!view) return;
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.text = QStringLiteral("Xg");
  option.features = QStyleOptionViewItem::HasDisplay;
  const int row =
      view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).height();
  const QRect placed = view->geometry();
  const int frame = 2 * view->frameWidth();
  if (row <= 0 || placed.height() <= frame + row) return;
  const int height = frame + (placed.height() - frame) / row * row;
  // The lower edge stays where the template put it.
  view->setGeometry(placed.adjusted(0, placed.height() - height, 0, 0));
}

void CreateListBoxControl(Window& control, QWidget* parent) {
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
  }();
  (void)installed;
  const HWND hwnd = control.hwnd;
  auto state = std::make_unique<ListBoxState>();
  auto* view = new ListBoxView(hwnd, parent);
  view->setUniformItemSizes(true);  // one row measured, not every row
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setLayoutMode(QListView::Batched);
  if (control.style & LS_HORZSCROLL) {
    state->delegate = new WidestItemDelegate(view);
    view->setItemDelegate(state->delegate);
    view->setTextElideMode(Qt::ElideNone);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  } else {
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  state->model = new ListBoxModel(state->items, state->descriptions, view);
  view->setModel(state->model);
  state->view = view;
  QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                   [hwnd] { ViewSelectionChanged(hwnd); });
  QObject::connect(view, &QAbstractItemView::doubleClicked, view, [hwnd](const QModelIndex& i) {
    if (i.isValid()) NotifyOwnerFromLoop(hwnd, LN_ENTER);
  });
  QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, [hwnd](int value) {
    ListBoxState* s = StateOf(hwnd);
    if (s && !s->syncing && !s->itemsChanged) s->topIndex = value;
  });
  AttachControl(control, view, std::move(state));
}

MRESULT ListBoxWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  ListBoxState* state = StateOf(hwnd);
  if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case LM_QUERYITEMCOUNT:
      return MRFROMLONG(static_cast<LONG>(state->items->size()));
    case LM_INSERTITEM:
      return InsertItem(hwnd, *state, SHORT1FROMMP(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_INSERTMULTITEMS:
      return InsertItems(hwnd, *state, static_cast<const LBOXINFO*>(PVOIDFROMMP(mp1)),
                         static_cast<const PCSZ*>(PVOIDFROMMP(mp2)));
    case LM_SETENDNOTE:
      return SetEndNote(hwnd, *state, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_SETTOPINDEX:
      return SetTopIndex(hwnd, *state, SHORT1FROMMP(mp1));
    case LM_QUERYTOPINDEX:
      return MRFROMLONG(state->items->empty() ? kNone : state->topIndex);
    case LM_DELETEITEM:
      return DeleteItem(hwnd, *state, SHORT1FROMMP(mp1));
    case LM_DELETEALL:
      return DeleteAll(hwnd, *state);
    case LM_SELECTITEM:
      return SelectItem(hwnd, *state, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2) != 0);
    case LM_QUERYSELECTION:  // one selection at most: mp1 (where to start) does not matter
      return MRFROMLONG(state->selection);
    case LM_SETITEMTEXT:
      return SetItemText(hwnd, *state, SHORT1FROMMP(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_QUERYITEMTEXTLENGTH: {
      const SHORT pos = SHORT1FROMMP(mp1);
      if (pos < 0 || static_cast<std::size_t>(pos) >= state->items->size())
        return MRFROMLONG(LIT_ERROR);
      return MRFROMLONG(static_cast<LONG>(state->items->at(static_cast<std::size_t>(pos)).size()));
    }
    case LM_SETITEMDESCRIPTION:
      return SetItemDescription(hwnd, *state, SHORT1FROMMP(mp1),
                                static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_QUERYITEMTEXT:
      return QueryItemText(*state, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1),
                           static_cast<char*>(PVOIDFROMMP(mp2)));
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace platform

/*
 * Lets tests read and drive a dialog from two sides. Contents and selections go through window
 * messages by control id, while clicks and geometry go through the Qt widget found for the same
 * control. ControlWidget links the two by matching a window handle to the widget's "hwnd"
 * property, and Click and ItemRect build on it.
 */
#include "support/dialog_items.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "support/platform_testing.h"

namespace dialog_items {

std::vector<std::string> ListItems(HWND hwndDlg, USHORT idList) {
  const LONG count =
      LONGFROMMR(WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  std::vector<std::string> items;
  // A count of zero or less skips the loop and gives an empty list.
  for (SHORT i = 0; i < count; ++i) {
    char text[8192] = {};  // more than any name a list holds
    WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text),
                      MPFROMP(text));
    items.emplace_back(text);
  }
  return items;
}

SHORT Selection(HWND hwndDlg, USHORT idList) {
  // Asking from LIT_FIRST gives the first selected item; with none the answer is LIT_NONE, which
  // is negative.
  return SHORT1FROMMR(
      WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
}

std::string SelectedText(HWND hwndDlg, USHORT idList) {
  const SHORT position = Selection(hwndDlg, idList);
  if (position < 0) return "";
  const auto items = ListItems(hwndDlg, idList);
  // A position beyond the list gives "?", which keeps it apart from the empty string for no
  // selection.
  return static_cast<std::size_t>(position) < items.size() ? items[position] : "?";
}

void Select(HWND hwndDlg, USHORT idList, SHORT position) {
  WinSendDlgItemMsg(hwndDlg, idList, LM_SELECTITEM, MPFROMSHORT(position), MPFROMSHORT(TRUE));
}

bool Checked(HWND hwndDlg, USHORT idButton) {
  return SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, idButton, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
}

std::string ItemText(HWND hwndDlg, USHORT idItem) {
  char text[8192] = {};
  WinQueryDlgItemText(hwndDlg, idItem, sizeof text, text);
  return text;
}

QWidget* DialogWidget(USHORT id) {
  const QString name = QStringLiteral("dialog-%1").arg(id);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name) return w;
  return nullptr;
}

QWidget* ControlWidget(HWND hwndDlg, USHORT idControl) {
  const HWND control = WinWindowFromID(hwndDlg, idControl);
  if (!control) return nullptr;
  for (QWidget* widget : QApplication::allWidgets()) {
    const QVariant tag = widget->property("hwnd");
    // The validity test matters because a widget without the property would otherwise read as
    // handle 0.
    if (tag.isValid() && tag.value<quint32>() == control) return widget;
  }
  return nullptr;
}

QRect ItemRect(HWND hwndDlg, USHORT idList, SHORT position) {
  auto* view = qobject_cast<QAbstractItemView*>(ControlWidget(hwndDlg, idList));
  if (!view) {
    // Marks the test failed but lets it run on with an empty rectangle.
    ADD_FAILURE() << "no list view for control " << idList;
    return {};
  }
  // Delivers only the queued slot calls waiting for this view, without a turn of the whole event
  // loop.
  QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);  // the view catches up
  return view->visualRect(view->model()->index(position, 0));
}

QMessageBox* ShownMessageBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

void Click(HWND hwndDlg, USHORT idControl) {
  QWidget* widget = ControlWidget(hwndDlg, idControl);
  if (!widget) {
    ADD_FAILURE() << "no widget for control " << idControl;
    return;
  }
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, widget->height() / 2));
  platform_testing::Pump();
}

void Press(HWND hwndDlg, USHORT idButton) {
  // Sent rather than posted, so the procedure has handled the command on return; no widget is
  // involved and nothing is pumped.
  WinSendMsg(hwndDlg, WM_COMMAND, MPFROMUSHORT(idButton), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

}  // namespace dialog_items

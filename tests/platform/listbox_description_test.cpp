// A list item's description: its tooltip and what a screen reader reads,
// moving with the item as others are inserted and deleted.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "support/dialog_items.h"
#include "support/one_off_dialog.h"
#include "support/platform_testing.h"

namespace {

// Loads a dialog with a single list box and drives it by messages, then reads the outcome from the
// Qt view. The fixture's helpers insert items and set descriptions through the dialog, while
// Shown() pumps the queue and reads rows back from the view's model. One test follows descriptions
// through insertions and deletions; the other asks the accessibility interface for one.
constexpr USHORT kDialog = 720;
constexpr USHORT kList = 721;

constexpr DlgItemTemplate kItems[] = {
    {WC_LISTBOX, kList, "", 5, 20, 90, 70, WS_VISIBLE | WS_TABSTOP},
};
constexpr DlgTemplate kTemplate = {kDialog, 437, "Described",  10,           10,
                                   100,     100, FS_DLGBORDER, FCF_TITLEBAR, kItems};
const DlgTemplate* const kDialogs[] = {&kTemplate};
// Only the dialog table is filled. The tables refer to one another, from here down to kItems, and
// live at namespace scope, so they outlast the fixture.
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

class ListBoxDescriptionTest : public OneOffDialogTest {
 protected:
  ListBoxDescriptionTest() : OneOffDialogTest(kResources) {}

  void SetUp() override {
    OneOffDialogTest::SetUp();
    // Stops SetUp if loading fails, before dialog_ is used to look up the control.
    ASSERT_NO_FATAL_FAILURE(Load(kDialog));
    view_ = qobject_cast<QAbstractItemView*>(dialog_items::ControlWidget(dialog_, kList));
    ASSERT_NE(view_, nullptr);
  }

  MRESULT Send(USHORT msg, MPARAM mp1, MPARAM mp2) {
    return WinSendDlgItemMsg(dialog_, kList, msg, mp1, mp2);
  }
  void Insert(SHORT where, const char* text) {
    Send(LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text));
  }
  // TRUE if pos names an item, FALSE if it lies outside the list.
  BOOL Describe(SHORT pos, const char* text) {
    return static_cast<BOOL>(Send(LM_SETITEMDESCRIPTION, MPFROMSHORT(pos), MPFROMP(text)));
  }

  // Each row's text and description as the view offers them, "text=tip".
  std::vector<std::string> Shown(int role = Qt::ToolTipRole) {
    platform_testing::Pump();  // the view catches up
    std::vector<std::string> rows;
    for (int row = 0; row < view_->model()->rowCount(); ++row) {
      const QModelIndex index = view_->model()->index(row, 0);
      rows.push_back((index.data().toString() + "=" + index.data(role).toString()).toStdString());
    }
    return rows;
  }

  QAbstractItemView* view_ = nullptr;
};

using Rows = std::vector<std::string>;

TEST_F(ListBoxDescriptionTest, ADescriptionFollowsItsItem) {
  Insert(LIT_END, "usb");
  Insert(LIT_END, "disk");
  EXPECT_TRUE(Describe(0, "/media/usb"));
  EXPECT_TRUE(Describe(1, "/mnt/disk"));
  EXPECT_EQ(Shown(), (Rows{"usb=/media/usb", "disk=/mnt/disk"}));
  EXPECT_EQ(Shown(Qt::AccessibleDescriptionRole), (Rows{"usb=/media/usb", "disk=/mnt/disk"}));

  Insert(0, "/");
  // Sorts between "/" and "usb", so it lands at 1. With the insertion at 0 before it, "usb" has
  // moved from 0 to 2 and "disk" from 1 to 3.
  Insert(LIT_SORTASCENDING, "data");
  EXPECT_EQ(Shown(), (Rows{"/=", "data=", "usb=/media/usb", "disk=/mnt/disk"}));
  // Position 2 is "usb", whose description must go with it. Deleting it first leaves position 0
  // still naming "/".
  Send(LM_DELETEITEM, MPFROMSHORT(2), MPVOID);
  Send(LM_DELETEITEM, MPFROMSHORT(0), MPVOID);
  EXPECT_EQ(Shown(), (Rows{"data=", "disk=/mnt/disk"}));

  EXPECT_TRUE(Describe(1, ""));  // an empty text takes it away
  EXPECT_EQ(Shown(), (Rows{"data=", "disk="}));
  // Two items remain, at 0 and 1, so 2 is the first position past the end.
  EXPECT_FALSE(Describe(2, "/nowhere"));
  EXPECT_FALSE(Describe(-1, "/nowhere"));

  // The new item takes the same position 0 after the list is emptied, and must not inherit this
  // text.
  Describe(0, "/srv/data");
  Send(LM_DELETEALL, MPVOID, MPVOID);
  Insert(LIT_END, "again");
  EXPECT_EQ(Shown(), (Rows{"again="}));
}

TEST_F(ListBoxDescriptionTest, AScreenReaderReadsTheDescriptionOfAnItem) {
  Insert(LIT_END, "usb");
  Describe(0, "/media/usb");
  platform_testing::Pump();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view_);
  ASSERT_NE(list, nullptr);
  QAccessibleInterface* item = nullptr;
  // Finds the item by its name and not by a fixed child index, stopping at the first match.
  for (int i = 0; i < list->childCount() && !item; ++i)
    if (QAccessibleInterface* child = list->child(i); child->text(QAccessible::Name) == "usb")
      item = child;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(QAccessible::Description), QStringLiteral("/media/usb"));
}

}  // namespace

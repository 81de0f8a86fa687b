// The standard frame built from the program's resources: the menus it shows,
// what assistive technology reads of them, the keys of its accelerator
// table, and when a frame created visible shows.
#include <gtest/gtest.h>

#include <ostream>

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/records.h"
#include "resources/ids.h"
#include "support/message_sequence.h"
#include "support/platform_testing.h"

namespace {

// SetUp passes this name to both WinRegisterClass and WinCreateStdWindow; the two must agree for
// the frame's client to run ClientProc.
constexpr char kClientClass[] = "FrameTestClient";

// Handles nothing itself, so a test learns what reached the client from the message recorder, not
// from here.
MRESULT ClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// What a menu shows of an item: the text it draws (a tab before the part
// drawn right-aligned) and whether it is a separator.
struct ShownItem {
  std::string text;
  bool separator;
};

// The menu's own style option, reached through a derived class that may name it.
struct MenuOptions : QMenu {
  using QMenu::initStyleOption;
};

ShownItem Shown(const QMenu* menu, const QAction* action) {
  QStyleOptionMenuItem option;
  // The using-declaration makes the protected member nameable, yet the pointer's type is still
  // that of a QMenu member. It can therefore be applied to any QMenu, with no cast to MenuOptions.
  const auto init = &MenuOptions::initStyleOption;
  (menu->*init)(&option, action);
  return {option.text.toStdString(), option.menuItemType == QStyleOptionMenuItem::Separator};
}

// Gives each test a fresh, active frame with the program's menus and accelerator table. The tests
// reach it through the window handles for messages and through the Qt widget for menus and keys.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_testing::Reset();
    ASSERT_TRUE(WinRegisterClass(1, kClientClass, ClientProc, 0, 0));
    ULONG flags = FCF_STANDARD;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kClientClass, "Frame test", 0,
                               NULLHANDLE, ID_RESOURCES, &client);
    ASSERT_NE(frame, NULLHANDLE);
    // Without SWP_MOVE the two zeros are no position: only the size of 300 by 300 and the showing
    // take effect.
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 300, SWP_SIZE | SWP_SHOW);
    // The cast is unchecked: it relies on a standard frame's widget being a QMainWindow.
    widget = static_cast<QMainWindow*>(platform::FindWindow(frame)->widget);
    widget->activateWindow();
    // Key events and focus need an active window, and activation is asynchronous. The Pump after
    // it lets what activation caused be handled before a test starts recording.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    platform_testing::Pump();
  }
  // GoogleTest runs this even when an assertion in SetUp has failed, so frame may still be
  // NULLHANDLE. Recording is switched off here because CtrlNTest leaves it on.
  void TearDown() override {
    WinDestroyWindow(frame);
    platform_testing::RecordMessages(false);
    platform_testing::Reset();
  }

  // Index 0 is Actions, 1 is Date Actions; at() requires an index within the bar.
  QMenu* PullDown(int index) const { return widget->menuBar()->actions().at(index)->menu(); }

  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  QMainWindow* widget = nullptr;
};

const std::vector<ShownItem> kActions = {
    {"&Configure ...\tCtrl+C", false},
    {"&Datestamp File...\tCtrl+D", false},
    {"", true},
    {"A&bout ...\tCtrl+B", false},
    {"E&xit\tCtrl+X", false},
};
// The last entry is a separator with nothing after it. A QMenu collapses such a separator by
// default, which is why the test also checks the height of each item.
const std::vector<ShownItem> kDateActions = {
    {"&Next Month\tCtrl+N", false},
    {"&Previous Month\tCtrl+P", false},
    {"", true},
    {"Next &Year\tCtrl+Y", false},
    {"Pre&vious Year\tCtrl+V", false},
    {"", true},
    {"&Return to Current Date\tCtrl+R", false},
    {"", true},
};

TEST_F(FrameTest, MenusShowTheLabelsWithTheirKeyHintsAndEverySeparator) {
  const QList<QAction*> bar = widget->menuBar()->actions();
  ASSERT_EQ(bar.size(), 2);
  EXPECT_EQ(bar[0]->text(), "&Actions");
  EXPECT_EQ(bar[1]->text(), "&Date Actions");
  const std::vector<ShownItem>* expected[] = {&kActions, &kDateActions};
  for (int m = 0; m < 2; ++m) {
    QMenu* menu = PullDown(m);
    // popup() returns at once, unlike exec(), so the test can go on to wait for the menu and
    // inspect it while it is open.
    menu->popup(widget->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QList<QAction*> actions = menu->actions();
    // Fatal on purpose: the loop below indexes the expected items by the menu's own count.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected[m]->size()));
    for (int i = 0; i < actions.size(); ++i) {
      const ShownItem shown = Shown(menu, actions[i]);
      const ShownItem& want = (*expected[m])[i];
      EXPECT_EQ(shown.text, want.text) << "menu " << m << " item " << i;
      EXPECT_EQ(shown.separator, want.separator) << "menu " << m << " item " << i;
      // Each item takes its room in the menu, the closing separator too.
      EXPECT_GT(menu->actionGeometry(actions[i]).height(), 0) << "menu " << m << " item " << i;
    }
    menu->hide();
  }
}

// The mnemonic's ampersand and the part from the tab on must both be gone: "&Next Month\tCtrl+N"
// is read as "Next Month".
TEST_F(FrameTest, AccessibleNamesAreTheLabelsAlone) {
  struct Read {
    std::string name;
    QAccessible::Role role;
  };
  const std::vector<Read> expected[] = {
      {{"Configure ...", QAccessible::MenuItem},
       {"Datestamp File...", QAccessible::MenuItem},
       {"", QAccessible::Separator},
       {"About ...", QAccessible::MenuItem},
       {"Exit", QAccessible::MenuItem}},
      {{"Next Month", QAccessible::MenuItem},
       {"Previous Month", QAccessible::MenuItem},
       {"", QAccessible::Separator},
       {"Next Year", QAccessible::MenuItem},
       {"Previous Year", QAccessible::MenuItem},
       {"", QAccessible::Separator},
       {"Return to Current Date", QAccessible::MenuItem},
       {"", QAccessible::Separator}},
  };
  // Qt's accessibility cache owns the interfaces returned by these queries, so nothing here
  // deletes them.
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(widget->menuBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->childCount(), 2);
  EXPECT_EQ(bar->child(0)->text(QAccessible::Name).toStdString(), "Actions");
  EXPECT_EQ(bar->child(1)->text(QAccessible::Name).toStdString(), "Date Actions");
  for (int m = 0; m < 2; ++m) {
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(PullDown(m));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->childCount(), static_cast<int>(expected[m].size()));
    for (int i = 0; i < menu->childCount(); ++i) {
      QAccessibleInterface* item = menu->child(i);
      EXPECT_EQ(item->text(QAccessible::Name).toStdString(), expected[m][i].name)
          << "menu " << m << " item " << i;
      EXPECT_EQ(item->role(), expected[m][i].role) << "menu " << m << " item " << i;
    }
  }
  // The hint is there for who asks for the keys.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(PullDown(1))
                ->child(0)
                ->text(QAccessible::Accelerator)
                .toStdString(),
            "Ctrl+N");
}

// Wherever the key is pressed in the frame, the accelerator table turns
// Ctrl+N into one Next Month; the menus' hints add nothing.
struct KeyPlace {
  const char* name;
  // Sets up the place and returns the widget that gets the key. It takes the frame as an argument
  // because the table of places is built before any frame exists.
  std::function<QWidget*(QMainWindow* frame)> focus;
};
void PrintTo(const KeyPlace& c, std::ostream* os) {
  *os << c.name;
}

// FrameTest is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class CtrlNTest : public FrameTest, public ::testing::WithParamInterface<KeyPlace> {};

TEST_P(CtrlNTest, ReachesTheProgramOnceAsAnAccelerator) {
  // Focus and pump come before recording, so messages caused by moving the focus or opening a menu
  // stay out of the comparison.
  QWidget* target = GetParam().focus(widget);
  platform_testing::Pump();
  platform_testing::RecordMessages(true);
  QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier);
  platform_testing::Pump();
  // The whole list of WM_COMMANDs is compared: a second one, or one whose source is not the
  // accelerator, fails the test.
  EXPECT_TRUE(message_sequence::SameMessages(
      {message_sequence::Command(client, CMD_NEXT_MONTH, CMDSRC_ACCELERATOR)},
      message_sequence::MessagesTo(client, {WM_COMMAND})));
}

const KeyPlace kKeyPlaces[] = {
    {"Client", [](QMainWindow* f) { return f->centralWidget(); }},
    {"MenuBarWithFocus",
     [](QMainWindow* f) {
       f->menuBar()->setFocus();
       return f->menuBar();
     }},
    {"OpenPullDown",
     [](QMainWindow* f) {
       f->menuBar()->setFocus();
       QMenu* menu = f->menuBar()->actions().at(1)->menu();
       // Activating the menu's action in the bar opens the pull-down, as a user would, rather than
       // popping it up on its own.
       f->menuBar()->setActiveAction(menu->menuAction());
       // EXPECT, not ASSERT: a fatal assertion returns void, which a lambda returning a widget
       // cannot do.
       EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
       return menu;
     }},
};

// The names become part of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(Places, CtrlNTest, ::testing::ValuesIn(kKeyPlaces),
                         [](const auto& place) { return std::string(place.param.name); });

// A frame created visible shows once the queue next waits for input, unless
// it was shown or hidden by then.
struct BeforeTheWait {
  const char* name;
  USHORT swp;  // flags of a WinSetWindowPos before the wait, or 0
  bool shown;
};
void PrintTo(const BeforeTheWait& c, std::ostream* os) {
  *os << c.name;
}

// Not built on FrameTest, whose SetUp shows the frame explicitly and would leave nothing to
// observe.
class CreatedVisibleTest : public ::testing::TestWithParam<BeforeTheWait> {};

TEST_P(CreatedVisibleTest, ShowsWhenTheQueueWaits) {
  platform_testing::Reset();
  ULONG flags = FCF_TITLEBAR;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Visible", 0,
                                        NULLHANDLE, 0, nullptr);
  QWidget* widget = platform::FindWindow(frame)->widget;
  // Creation alone must not show the frame; without this check, one shown too early would pass the
  // "Nothing" row.
  EXPECT_FALSE(widget->isVisible());
  if (GetParam().swp) WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, GetParam().swp);
  platform_testing::Pump();
  // Read before WinDestroyWindow, since the widget pointer is not to be used after the window is
  // gone.
  EXPECT_EQ(widget->isVisible(), GetParam().shown);
  WinDestroyWindow(frame);
}

// "Hidden" checks that hiding the frame before the wait cancels the pending show, not merely that
// it comes first.
const BeforeTheWait kBeforeTheWait[] = {
    {"Nothing", 0, true},
    {"Hidden", SWP_HIDE, false},
};

INSTANTIATE_TEST_SUITE_P(Frames, CreatedVisibleTest, ::testing::ValuesIn(kBeforeTheWait),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace

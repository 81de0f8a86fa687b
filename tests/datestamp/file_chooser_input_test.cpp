// The chooser shown and worked as a user works it: real double clicks,
// keys and mnemonics on its widgets, each once, with what reached the
// dialog procedure.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "datestamp/file_chooser.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "support/message_sequence.h"

namespace {

using Strings = std::vector<std::string>;
using message_sequence::AnyCommand;
using message_sequence::MessagesTo;

class ChooserInputTest : public ChooserTest {
 protected:
  void SetUp() override {
    ChooserTest::SetUp();
    MakeSmallTree();
    OpenShown();
  }

  // Loads the dialog and shows it, active, as a running one is.
  void OpenShown() {
    // The order matters: the window is found through a control, so the dialog has to be loaded
    // first, and recording begins with an empty record after activation, so nothing from the
    // opening shows up in the first Reached().
    Open();
    widget_ = ControlWidget(IDC_DRIVES)->window();
    widget_->show();
    widget_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget_));
    platform_testing::Pump();
    platform_testing::RecordMessages(true);
    platform_testing::RecordedMessages().clear();
  }
  void TearDown() override {
    // Recording is global to the test platform, so it is switched off here rather than left on for
    // the next test.
    platform_testing::RecordMessages(false);
    ChooserTest::TearDown();
  }

  // The id has to be that of a list: for another control the cast gives null, and the callers use
  // the result unchecked.
  QAbstractItemView* List(USHORT id) const {
    return qobject_cast<QAbstractItemView*>(ControlWidget(id));
  }
  // Where the item shows in its list's viewport.
  QPoint ItemCentre(USHORT idList, const std::string& item) const {
    const Strings items = Items(idList);
    const auto row = std::find(items.begin(), items.end(), item) - items.begin();
    // A missing item gives row == size, which fails here but does not stop the test; the index is
    // then invalid and its rectangle empty.
    EXPECT_LT(static_cast<std::size_t>(row), items.size()) << item;
    QAbstractItemView* view = List(idList);
    return view->visualRect(view->model()->index(static_cast<int>(row), 0)).center();
  }
  // The plain click comes first because it makes the selection, and the double click then acts on
  // it. The point is computed once, before either event, in the viewport's coordinates, which is
  // also where an item view takes its mouse events.
  void DoubleClick(USHORT idList, const std::string& item) {
    QAbstractItemView* view = List(idList);
    const QPoint at = ItemCentre(idList, item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    platform_testing::Pump();
  }
  void Key(USHORT idControl, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = ControlWidget(idControl);
    target->setFocus();
    QTest::keyClick(target, key, modifiers);
    platform_testing::Pump();
  }

  // A mnemonic presses its button as a click does, with the release a
  // moment later: the loop turns until the button's command has come.
  void Mnemonic(Qt::Key key) {
    QTest::keyClick(widget_, key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      platform_testing::Pump();
      return CommandCame();
    })) << "no command came";
  }
  bool CommandCame() const { return !MessagesTo(dialog_, {WM_COMMAND}).empty(); }

  // The notifications and commands that reached the dialog procedure are
  // these; then they are forgotten.
  void ExpectReached(const std::vector<message_sequence::Expected>& expected) const {
    EXPECT_TRUE(
        message_sequence::SameMessages(expected, MessagesTo(dialog_, {WM_CONTROL, WM_COMMAND})));
    platform_testing::RecordedMessages().clear();
  }
  message_sequence::MessageRecord Control(USHORT id, USHORT code) const {
    return message_sequence::Notification(dialog_, id, code);
  }

  QWidget* widget_ = nullptr;
};

TEST_F(ChooserInputTest, ADoubleClickOnADirectoryEntersItAndOnAFileChoosesIt) {
  DoubleClick(IDC_DIRECTORIES, "sub");
  ExpectReached({Control(IDC_DIRECTORIES, LN_SELECT), Control(IDC_DIRECTORIES, LN_ENTER)});
  EXPECT_EQ(AppState.currentPath, Path("sub"));
  EXPECT_EQ(Items(IDC_DIRECTORIES), (Strings{"/", "..", "deeper"}));

  DoubleClick(IDC_FILES, "inner.txt");
  ExpectReached({Control(IDC_FILES, LN_SELECT), Control(IDC_FILES, LN_ENTER)});
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path("sub/inner.txt"));
}

TEST_F(ChooserInputTest, EnterInAListIsItsEnter) {
  Key(IDC_DIRECTORIES, Qt::Key_S);  // to "sub", by its first letter
  Key(IDC_DIRECTORIES, Qt::Key_Return);
  ExpectReached({Control(IDC_DIRECTORIES, LN_SELECT), Control(IDC_DIRECTORIES, LN_ENTER)});
  EXPECT_EQ(AppState.currentPath, Path("sub"));

  Key(IDC_FILES, Qt::Key_I);
  EXPECT_EQ(FileName(), Path("sub/inner.txt"));
  Key(IDC_FILES, Qt::Key_Return);
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path("sub/inner.txt"));
}

TEST_F(ChooserInputTest, SpaceOnTheCheckBoxListsHiddenEntries) {
  Key(IDC_INCLUDE_HIDDEN, Qt::Key_Space);
  ExpectReached({Control(IDC_INCLUDE_HIDDEN, BN_CLICKED)});
  EXPECT_TRUE(HiddenChecked());
  EXPECT_EQ(AppState.listHidden, 1);
  EXPECT_EQ(Items(IDC_DIRECTORIES), (Strings{".cache", "sub", "zeta"}));
}

TEST_F(ChooserInputTest, ANameTypedAndAltOChooseIt) {
  QWidget* field = ControlWidget(IDC_FILE_NAME);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, "sub/inner.txt");
  platform_testing::Pump();
  EXPECT_EQ(FileName(), "sub/inner.txt");
  platform_testing::RecordedMessages().clear();  // the field's EN_CHANGE
  Mnemonic(Qt::Key_O);
  ExpectReached({AnyCommand(dialog_, DID_OK)});
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path("sub/inner.txt"));
}

// A pasted path longer than a path can be is taken whole, and refused whole
// when accepted: cut to fit, it would name another file (here "victi").
TEST_F(ChooserInputTest, APastedPathTooLongIsRefusedWholeNeverCut) {
  MakeFile("victim");
  MakeFile("victi");
  // Padded with "./" to CCHMAXPATH, whatever the parity of the directory's
  // path: "//" names the same directory as "/".
  std::string pasted = Path("") + "/";
  if ((CCHMAXPATH - pasted.size() - std::string("victim").size()) % 2 != 0) pasted += "/";
  while (pasted.size() + std::string("victim").size() < CCHMAXPATH) pasted += "./";
  pasted += "victim";
  ASSERT_EQ(pasted.size(), CCHMAXPATH);
  QApplication::clipboard()->setText(QString::fromStdString(pasted));
  QWidget* field = ControlWidget(IDC_FILE_NAME);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  platform_testing::Pump();
  EXPECT_EQ(FileName(), pasted);
  EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text().toStdString(), pasted);

  Mnemonic(Qt::Key_O);
  EXPECT_EQ(FileName(), pasted);  // a refusal leaves the field as it was
  EnterWithoutSelection(IDC_FILES);
  const auto boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error 206 retrieving path information");
  EXPECT_EQ(boxes[1].text, "Error 206");
  for (const auto& box : boxes) EXPECT_EQ(box.caption, "Unrecognized path");
  EXPECT_STREQ(AppState.chosenPath, "");
  EXPECT_EQ(Result(), kStillOpen);
}

TEST_F(ChooserInputTest, EscapeAndAltCCancel) {
  Key(IDC_FILES, Qt::Key_Escape);
  ExpectReached({AnyCommand(dialog_, DID_CANCEL)});
  EXPECT_EQ(Result(), kNoFileChosen);

  OpenShown();
  Mnemonic(Qt::Key_C);
  ExpectReached({AnyCommand(dialog_, DID_CANCEL)});
  EXPECT_EQ(Result(), kNoFileChosen);
}

TEST_F(ChooserInputTest, TabGoesThroughTheControlsInTheTemplatesOrder) {
  ControlWidget(IDC_DRIVES)->setFocus();
  QStringList visited;
  // Seven Tabs pass through seven controls, and the name taken after the loop shows the wrap to
  // the first. Control 205 comes before 204, so the order is not that of the ids.
  for (int i = 0; i < 7; ++i) {
    visited << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  visited << QApplication::focusWidget()->objectName();
  EXPECT_EQ(visited, (QStringList{"control-201", "control-202", "control-203", "control-205",
                                  "control-204", "control-1", "control-2", "control-201"}));
}

}  // namespace

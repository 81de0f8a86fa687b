// The program's text on its way to Qt and back: UTF-8 shown as such, bytes
// that are not UTF-8 kept as they are (and shown with a replacement mark),
// in control texts, typed edits, window titles and message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <string>

#include "platform/dlg.h"
#include "platform/text/text.h"
#include "support/platform_testing.h"

namespace {

using platform::EditedProgramText;
using platform::FromProgramText;

TEST(ProgramText, ShowsUtf8AndMarksEachByteThatIsNot) {
  struct Case {
    const char* name;
    const char* bytes;
    QString shown;
  } cases[] = {
      {"ASCII", "File.txt", QStringLiteral("File.txt")},
      {"two, three and four bytes", "café € \xF0\x9F\x98\x80",
       QString::fromUcs4(U"café € \U0001F600")},
      {"code page bytes", "caf\xE9 \x82", QStringLiteral("caf\uFFFD \uFFFD")},
      {"a stray continuation byte", "a\x80z", QStringLiteral("a\uFFFDz")},
      {"an overlong slash", "\xC0\xAF", QStringLiteral("\uFFFD\uFFFD")},
      {"an overlong three-byte form", "\xE0\x80\xAF", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
      {"a surrogate", "\xED\xA0\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
      {"past U+10FFFF", "\xF4\x90\x80\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
      {"a sequence cut by the end", "ab\xE2\x82", QStringLiteral("ab\uFFFD\uFFFD")},
      {"a sequence cut by ASCII", "\xE2\x82x", QStringLiteral("\uFFFD\uFFFDx")},
      {"the highest code point", "\xF4\x8F\xBF\xBF", QString::fromUcs4(U"\U0010FFFF", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(FromProgramText(c.bytes), c.shown) << c.name;
}

TEST(ProgramText, AnEditKeepsTheBytesItDidNotTouch) {
  struct Case {
    const char* name;
    const char* before;
    QString shown;     // the shown text after the edit
    qsizetype cursor;  // where the edit left the cursor
    const char* after;
  } cases[] = {
      {"append", "caf\xE9", QStringLiteral("caf\uFFFD.txt"), 8, "caf\xE9.txt"},
      {"insert before", "\xFF\xFE", QStringLiteral("/\uFFFD\uFFFD"), 1, "/\xFF\xFE"},
      {"insert between", "\xFF\xFE", QStringLiteral("\uFFFDx\uFFFD"), 2, "\xFFx\xFE"},
      {"delete the mark", "x\xFFy", QStringLiteral("xy"), 1, "xy"},
      {"delete beside it", "x\xFFyz", QStringLiteral("x\uFFFDz"), 2, "x\xFFz"},
      {"backspace the first of two marks", "\xFF\xFE", QStringLiteral("\uFFFD"), 0, "\xFE"},
      {"delete the second of two marks", "\xFF\xFE", QStringLiteral("\uFFFD"), 1, "\xFF"},
      {"type a mark between two", "\xFF\xFE", QStringLiteral("\uFFFD\uFFFD\uFFFD"), 2,
       "\xFF\xEF\xBF\xBD\xFE"},
      {"paste over a selection", "\xFFxyz\xFE", QStringLiteral("\uFFFDXY\uFFFD"), 3, "\xFFXY\xFE"},
      {"one of two equal letters", "aa\xFF", QStringLiteral("a\uFFFD"), 1, "a\xFF"},
      {"replace all", "\xFF", QStringLiteral("new"), 3, "new"},
      {"type a UTF-8 letter", "\xFF", QStringLiteral("\uFFFDé"), 2, "\xFFé"},
      {"a cut sequence stays", "x\xE2\x82", QStringLiteral("xy\uFFFD\uFFFD"), 2, "xy\xE2\x82"},
      {"beside a surrogate pair", "\xF0\x9F\x98\x80\xFF",
       QString::fromUcs4(U"\U0001F600z\uFFFD", 3), 3, "\xF0\x9F\x98\x80z\xFF"},
      {"clear", "\xFF\xFE", QString(), 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditedProgramText(c.before, c.shown, c.cursor), c.after) << c.name;
}

// Types `text` into `widget` as key presses, one for each character (as a
// keyboard layout with those letters gives them).
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A dialog with a label, a field and a button.
constexpr USHORT kDialog = 750;
constexpr USHORT kLabel = 751;
constexpr USHORT kField = 752;
constexpr USHORT kButton = 753;

constexpr DlgItemTemplate kItems[] = {
    {WC_STATIC, kLabel, "Größe", 5, 60, 60, 8, SS_TEXT | DT_LEFT | WS_VISIBLE},
    {WC_ENTRYFIELD, kField, "", 5, 40, 150, 8, ES_MARGIN | WS_VISIBLE | WS_TABSTOP},
    {WC_BUTTON, kButton, "~Öffnen", 5, 5, 50, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};
constexpr DlgTemplate kTemplate = {
    kDialog, 437, "Übersicht", 10, 10, 160, 80, FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER, kItems};
const DlgTemplate* const kDialogs[] = {&kTemplate};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

MRESULT TextDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class TextDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static HMODULE module = platform_testing::RegisterModule(&kResources);
    module_ = module;
  }

  void SetUp() override {
    platform_testing::Reset();
    dialog_ = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, TextDlgProc, module_, kDialog, nullptr);
    ASSERT_NE(dialog_, NULLHANDLE);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("dialog-%1").arg(kDialog)) widget_ = w;
    ASSERT_NE(widget_, nullptr);
  }

  void TearDown() override {
    WinDestroyWindow(dialog_);
    platform_testing::Reset();
  }

  template <typename W>
  W* Item(USHORT id) const {
    return widget_->findChild<W*>(QStringLiteral("control-%1").arg(id));
  }

  std::string ItemText(USHORT id) const {
    char buffer[256];
    const USHORT n = WinQueryDlgItemText(dialog_, id, sizeof buffer, buffer);
    return std::string(buffer, n);
  }

  static inline HMODULE module_ = NULLHANDLE;
  HWND dialog_ = NULLHANDLE;
  QWidget* widget_ = nullptr;
};

TEST_F(TextDialogTest, TemplateTextsAreShownAsUtf8) {
  EXPECT_EQ(widget_->windowTitle(), QStringLiteral("Übersicht"));
  ASSERT_NE(Item<QLabel>(kLabel), nullptr);
  EXPECT_EQ(Item<QLabel>(kLabel)->text(), QStringLiteral("Größe"));
  ASSERT_NE(Item<QAbstractButton>(kButton), nullptr);
  EXPECT_EQ(Item<QAbstractButton>(kButton)->text(), QStringLiteral("&Öffnen"));
}

TEST_F(TextDialogTest, ItemTextsKeepTheirBytesAndShowAMarkForThoseThatAreNotUtf8) {
  auto* edit = Item<QLineEdit>(kField);
  ASSERT_NE(edit, nullptr);
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(255), 0);
  const std::string names[] = {"/home/émile/café.txt", "/tmp/caf\xE9\xFF.txt",
                               "\xC0\xAF\xED\xA0\x80"};
  for (const std::string& name : names) {
    EXPECT_EQ(WinSetDlgItemText(dialog_, kField, name.c_str()), TRUE);
    EXPECT_EQ(ItemText(kField), name);
    EXPECT_EQ(edit->text(), FromProgramText(name));
    EXPECT_EQ(WinSetDlgItemText(dialog_, kLabel, name.c_str()), TRUE);
    EXPECT_EQ(ItemText(kLabel), name);
    EXPECT_EQ(Item<QLabel>(kLabel)->text(), FromProgramText(name));
  }
  EXPECT_EQ(edit->text(), QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"));

  // A buffer too short takes its size less one bytes, even when that cuts a
  // character in half: the count returned and the NUL say where it ends.
  WinSetDlgItemText(dialog_, kField, "café");
  char buffer[5];
  EXPECT_EQ(WinQueryDlgItemText(dialog_, kField, sizeof buffer, buffer), 4);
  EXPECT_EQ(std::string(buffer), "caf\xC3");
}

TEST_F(TextDialogTest, TypingChangesOnlyWhatItEditsAndTypesUtf8) {
  widget_->show();
  platform_testing::Pump();
  auto* edit = Item<QLineEdit>(kField);
  ASSERT_NE(edit, nullptr);
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(255), 0);
  WinSetDlgItemText(dialog_, kField, "/tmp/\xFF\xFE/caf\xE9.txt");
  QTest::keyClick(edit, Qt::Key_End);
  for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
  Type(edit, QStringLiteral("mdé"));
  EXPECT_EQ(ItemText(kField), "/tmp/\xFF\xFE/caf\xE9.mdé");
  EXPECT_EQ(edit->text(), QStringLiteral("/tmp/\uFFFD\uFFFD/caf\uFFFD.mdé"));

  // Between the two marks: one of them goes, the other stays as it was.
  QTest::keyClick(edit, Qt::Key_Home);
  for (int i = 0; i < 6; ++i) QTest::keyClick(edit, Qt::Key_Right);
  QTest::keyClick(edit, Qt::Key_Backspace);
  Type(edit, QStringLiteral("x"));
  EXPECT_EQ(ItemText(kField), "/tmp/x\xFE/caf\xE9.mdé");
}

TEST_F(TextDialogTest, TheTextLimitCountsBytes) {
  widget_->show();
  platform_testing::Pump();
  auto* edit = Item<QLineEdit>(kField);
  ASSERT_NE(edit, nullptr);
  WinSetDlgItemText(dialog_, kField, "");
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);
  Type(edit, QStringLiteral("ééé"));  // two bytes each
  EXPECT_EQ(ItemText(kField), "éé");
  Type(edit, QStringLiteral("ab"));  // room for one byte more
  EXPECT_EQ(ItemText(kField), "ééa");
  EXPECT_EQ(edit->text(), QStringLiteral("ééa"));

  // A lower limit cuts the text after a whole character.
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
  EXPECT_EQ(ItemText(kField), "é");
  EXPECT_EQ(edit->text(), QStringLiteral("é"));

  // A text that the program set past the limit can be shortened, and only
  // shortened.
  WinSetDlgItemText(dialog_, kField, "ééé");
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(ItemText(kField), "éé");
  Type(edit, QStringLiteral("a"));
  EXPECT_EQ(ItemText(kField), "éé");
}

TEST_F(TextDialogTest, AWindowTitleKeepsItsBytes) {
  const char* title = "Übersicht \xFF";
  EXPECT_EQ(WinSetWindowText(dialog_, title), TRUE);
  EXPECT_EQ(widget_->windowTitle(), QStringLiteral("Übersicht \uFFFD"));
  char buffer[64];
  const SHORT n = WinQueryWindowText(dialog_, sizeof buffer, buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), title);
}

TEST(MessageBoxText, ARealBoxShowsItsTextAndTitleAsUtf8) {
  platform_testing::Reset();
  platform_testing::ShowMessageBoxes();
  QString text;
  QString title;
  bool found = false;
  // Looks for the box while it runs, and closes it with its OK button.
  QTimer closer;
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      found = true;
      text = box->text();
      title = box->windowTitle();
      closer.stop();
      box->button(QMessageBox::Ok)->click();
    }
  });
  closer.start();
  const USHORT answer =
      WinMessageBox(HWND_DESKTOP, NULLHANDLE, "/tmp/café \xFF", "Datei „café“", 1, MB_OK);
  platform_testing::Reset();
  EXPECT_TRUE(found);
  EXPECT_EQ(answer, MBID_OK);
  EXPECT_EQ(text, QStringLiteral("/tmp/café \uFFFD"));
  EXPECT_EQ(title, QStringLiteral("Datei „café“"));
}

}  // namespace

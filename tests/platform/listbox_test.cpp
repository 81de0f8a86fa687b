// The list box: its item store, and its messages and notifications as a
// dialog procedure sees them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/dialog/listbox_items.h"
#include "platform/dlg.h"
#include "support/dialog_items.h"
#include "support/message_sequence.h"
#include "support/one_off_dialog.h"
#include "support/platform_testing.h"

namespace {

using message_sequence::MessagesTo;
using message_sequence::Notification;
using message_sequence::SameMessages;
using platform::CompareListText;
using platform::ListItems;
using platform_testing::MessageRecord;

std::vector<std::string> Contents(const ListItems& items) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.size(); ++i) out.emplace_back(items.at(i));
  return out;
}

TEST(ListTextOrder, FoldsCaseAndAccentsThenBreaksTiesByBytes) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"apple", "Banana", -1},
      {"Banana", "apple", 1},
      {"abc", "ABD", -1},
      {"A", "a", -1},  // same letters: byte order decides, upper case first
      {"a", "a", 0},
      {"ab", "abc", -1},
      {"ABC", "ab", 1},
      {"_x", "ax", -1},  // '_' (0x5F) against the folded 'a' (0x61)
      {"\x82", "z", 1},  // a byte that is not UTF-8 after every letter
      // Accented letters sort with their base letter, in either case.
      {"émile", "Eliza", 1},
      {"émile", "Fred", -1},
      {"Ärger", "azur", -1},
      {"Øre", "Otto", -1},  // Ø has no accent to strip, but a stroke
      {"Łódź", "Lyon", -1},
      {"Жук", "жаба", 1},
      {"Σοφία", "σοφός", -1},  // ι before ο
      // Same letters: the bytes decide, unaccented first.
      {"emile", "Émile", -1},
      {"Émile", "émile", -1},
      // A decomposed accent (U+0301) counts as little as a composed one.
      {"e\xCC\x81mile", "emma", -1},
      {"e\xCC\x81mile", "émile", -1},
      // Beyond the letters: other scripts, then bytes that are not UTF-8.
      {"字", "zzz", 1},
      {"\xF0\x9F\x98\x80", "字", 1},     // an emoji after 字
      {"\xF0\x9F\x98\x80", "\x80", -1},  // and before a stray byte
      {"caf\xE9", "café", 1},            // é in code page 1252
      {"caf\xE9", "cafz", 1},
      {"\xFE", "\xFF", -1},  // by their values
      {"a\xC3", "aé", 1},    // a cut sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareListText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareListText(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

// Every pair of distinct texts is ordered, and the order is transitive, so
// that sorted insertion finds one place for each text.
TEST(ListTextOrder, IsATotalOrder) {
  const std::vector<std::string> texts = {
      "",       "a",         "A",          "ab",       "aB", "á",
      "Á",      "a\xCC\x81", "a\xCC\x81z", "áz",       "b",  "\x80",
      "\xC3",   "á\xFF",     "a\xFF",      "\xE2\x82", "€",  "\xF0\x9F\x98\x80",
      "\uFFFF", "\uFFFD",    "Ł",          "l",        "L",  "\xCC\x81",
  };
  for (const std::string& a : texts) {
    EXPECT_EQ(CompareListText(a, a), 0) << a;
    for (const std::string& b : texts) {
      if (a == b) continue;
      const int ab = CompareListText(a, b);
      EXPECT_NE(ab, 0) << a << " vs " << b;
      EXPECT_EQ(CompareListText(b, a), -ab) << a << " vs " << b;
      for (const std::string& c : texts)
        if (ab < 0 && CompareListText(b, c) < 0) {
          EXPECT_LT(CompareListText(a, c), 0) << a << " < " << b << " < " << c;
        }
    }
  }
}

// Many random operations against a plain vector, across many blocks.
TEST(ListItems, MatchesAPlainListUnderRandomEdits) {
  std::mt19937 random(7);
  ListItems items;
  std::vector<std::string> expected;
  for (int step = 0; step < 6000; ++step) {
    const std::string text = "item" + std::to_string(random() % 1000);
    const auto choice = random() % 10;
    if (choice < 6) {
      const std::size_t pos = random() % (expected.size() + 1);
      EXPECT_EQ(items.insert(pos, text), pos);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(pos), text);
    } else if (choice < 9 || expected.empty()) {
      const std::size_t pos = items.size();
      items.insert(pos, text);
      expected.push_back(text);
    } else {
      const std::size_t pos = random() % expected.size();
      items.erase(pos);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(pos));
    }
  }
  ASSERT_GT(expected.size(), 3 * ListItems::kBlockSize);
  EXPECT_EQ(items.size(), expected.size());
  EXPECT_EQ(Contents(items), expected);
}

TEST(ListItems, SortedInsertionKeepsOrderAcrossBlocks) {
  std::mt19937 random(11);
  ListItems items;
  std::vector<std::string> expected;
  for (int i = 0; i < 5000; ++i) {
    std::string text(1 + random() % 6, 'a');
    for (char& c : text) c = static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
    items.insert(items.sortedPosition(text), text);
    expected.push_back(text);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return CompareListText(a, b) < 0; });
  EXPECT_EQ(Contents(items), expected);
}

TEST(ListItems, EqualItemsGoAfterTheirEqualsAndDescendingReverses) {
  ListItems items;
  for (const char* t : {"b", "a", "c"}) items.insert(items.sortedPosition(t), t);
  EXPECT_EQ(items.sortedPosition("b"), 2u);  // after the "b" already there
  items.clear();
  EXPECT_TRUE(items.empty());
  for (const char* t : {"b", "a", "c"}) items.insert(items.sortedPosition(t, true), t);
  EXPECT_EQ(Contents(items), (std::vector<std::string>{"c", "b", "a"}));
}

// A dialog with one list box.
constexpr USHORT kDialog = 700;
constexpr USHORT kList = 701;
constexpr USHORT kOther = 702;

constexpr DlgItemTemplate kItems[] = {
    {WC_LISTBOX, kList, "", 5, 20, 90, 70, WS_VISIBLE | WS_TABSTOP},
    {WC_LISTBOX, kOther, "", 100, 20, 90, 70, WS_VISIBLE | WS_TABSTOP | LS_HORZSCROLL},
};
constexpr DlgTemplate kTemplate = {
    kDialog, 437, "List", 10, 10, 200, 100, FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER, kItems};
const DlgTemplate* const kDialogs[] = {&kTemplate};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

class ListBoxTest : public OneOffDialogTest {
 protected:
  ListBoxTest() : OneOffDialogTest(kResources) {}

  void SetUp() override {
    OneOffDialogTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Reload());
    ASSERT_NE(list_, NULLHANDLE);
    platform_testing::RecordMessages(true);
  }

  // A fresh dialog in place of the one loaded.
  void Reload() {
    Load(kDialog);
    list_ = WinWindowFromID(dialog_, kList);
  }

  MRESULT Send(USHORT msg, MPARAM mp1, MPARAM mp2, USHORT id = kList) {
    return WinSendDlgItemMsg(dialog_, id, msg, mp1, mp2);
  }
  LONG Insert(SHORT where, const char* text, USHORT id = kList) {
    return LONGFROMMR(Send(LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text), id));
  }
  LONG InsertMany(LONG where, const std::vector<std::string>& texts, USHORT id = kList) {
    std::vector<PCSZ> pointers;
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    const LBOXINFO info = {where, static_cast<ULONG>(texts.size())};
    return LONGFROMMR(Send(LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(pointers.data()), id));
  }
  SHORT Selection() { return SHORT1FROMMR(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)); }
  std::vector<std::string> Texts(USHORT id = kList) {
    std::vector<std::string> out;
    const auto count = LONGFROMMR(Send(LM_QUERYITEMCOUNT, 0, 0, id));
    for (SHORT i = 0; i < count; ++i) {
      char buffer[64];
      Send(LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buffer), MPFROMP(buffer), id);
      out.emplace_back(buffer);
    }
    return out;
  }

  // What reached the dialog procedure since recording started.
  void ExpectDialogMessages(const std::vector<message_sequence::Expected>& expected) {
    EXPECT_TRUE(SameMessages(expected, MessagesTo(dialog_)));
  }
  MessageRecord Control(USHORT code, USHORT id = kList) const {
    return Notification(dialog_, id, code);
  }

  QAbstractItemView* View(USHORT id = kList) {
    return qobject_cast<QAbstractItemView*>(dialog_items::ControlWidget(dialog_, id));
  }

  HWND list_ = NULLHANDLE;
};

TEST_F(ListBoxTest, InsertsSortedAppendedAndAtAPosition) {
  EXPECT_EQ(Insert(LIT_SORTASCENDING, "pear"), 0);
  EXPECT_EQ(Insert(LIT_SORTASCENDING, "Apple"), 0);
  EXPECT_EQ(Insert(LIT_SORTASCENDING, "banana"), 1);
  EXPECT_EQ(Insert(LIT_SORTASCENDING, "apple"), 1);  // after "Apple": byte order breaks the tie
  EXPECT_EQ(Insert(LIT_END, "aardvark"), 4);         // appended, out of order
  EXPECT_EQ(Insert(0, "\\"), 0);
  EXPECT_EQ(Insert(3, "mid"), 3);
  EXPECT_EQ(Insert(99, "past"), 7);  // past the end appends
  EXPECT_EQ(Texts(), (std::vector<std::string>{"\\", "Apple", "apple", "mid", "banana", "pear",
                                               "aardvark", "past"}));
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(4), 0)), 6);
  EXPECT_EQ(SHORT1FROMMR(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(8), 0)), LIT_ERROR);
  ExpectDialogMessages({});  // inserting reports nothing
}

TEST_F(ListBoxTest, SelectingRaisesLnSelectAndPastTheEndRaisesNothing) {
  for (const char* t : {"zero", "one", "two"}) Insert(LIT_END, t);
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE)), TRUE);
  EXPECT_EQ(Selection(), 1);
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE)), FALSE);
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(250), MPFROMSHORT(TRUE)), FALSE);
  EXPECT_EQ(Selection(), 1);  // a position past the end changed nothing
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE)), TRUE);
  platform_testing::Pump();  // the view catches up without reporting anything
  ExpectDialogMessages({Control(LN_SELECT), Control(LN_SELECT)});

  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE)), TRUE);
  EXPECT_EQ(Selection(), LIT_NONE);
  platform_testing::Pump();
  ExpectDialogMessages({Control(LN_SELECT), Control(LN_SELECT)});
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());
}

TEST_F(ListBoxTest, TheSelectionFollowsInsertionsAndDeletions) {
  for (const char* t : {"a", "b", "c", "d"}) Insert(LIT_END, t);
  Send(LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
  Insert(0, "first");
  EXPECT_EQ(Selection(), 3);  // still "c"
  EXPECT_EQ(LONGFROMMR(Send(LM_DELETEITEM, MPFROMSHORT(0), 0)), 4);
  EXPECT_EQ(Selection(), 2);
  Send(LM_DELETEITEM, MPFROMSHORT(2), 0);  // the selected item itself
  EXPECT_EQ(Selection(), LIT_NONE);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(ListBoxTest, DeleteAllEmptiesTheListAndItsSelection) {
  for (const char* t : {"a", "b", "c"}) Insert(LIT_SORTASCENDING, t);
  Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  EXPECT_EQ(Send(LM_DELETEALL, 0, 0), TRUE);
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMCOUNT, 0, 0)), 0);
  EXPECT_EQ(Selection(), LIT_NONE);
  EXPECT_EQ(Insert(LIT_END, "again"), 0);
  platform_testing::Pump();
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->rowCount(), 1);
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("again"));
}

TEST_F(ListBoxTest, ItemTextIsTruncatedToTheBuffer) {
  Insert(LIT_END, "September");
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMTEXT, MPFROM2SHORT(0, 5), MPFROMP(buffer))), 4);
  EXPECT_STREQ(buffer, "Sept");
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMTEXT, MPFROM2SHORT(1, 5), MPFROMP(buffer))), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(ListBoxTest, ItemsKeepTheirBytesAndTheViewMarksThoseThatAreNotUtf8) {
  const std::vector<std::string> names = {"café.txt", "caf\xE9.txt", "\xFF\xFE"};
  for (const std::string& name : names) Insert(LIT_END, name.c_str());
  EXPECT_EQ(Texts(), names);
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0), 0)), 9);  // in bytes
  // A buffer too short takes its size less one bytes, even when that cuts a
  // character in half: the count returned and the NUL say where it ends.
  char buffer[5];
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMTEXT, MPFROM2SHORT(0, 5), MPFROMP(buffer))), 4);
  EXPECT_STREQ(buffer, "caf\xC3");
  platform_testing::Pump();
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  const QStringList shown = {QStringLiteral("café.txt"), QStringLiteral("caf\uFFFD.txt"),
                             QStringLiteral("\uFFFD\uFFFD")};
  for (int row = 0; row < shown.size(); ++row)
    EXPECT_EQ(view->model()->index(row, 0).data().toString(), shown[row]) << row;
}

TEST_F(ListBoxTest, SortedInsertionFoldsCaseAndAccentsEitherWay) {
  const char* names[] = {"Fred",  "émile", "\xFFx",   "Eliza", "Émile",
                         "emile", "zoë",   "caf\xE9", "Café"};
  for (const char* name : names) {
    Insert(LIT_SORTASCENDING, name);
    Insert(LIT_SORTDESCENDING, name, kOther);
  }
  const std::vector<std::string> ascending = {"Café",  "caf\xE9", "Eliza", "emile", "Émile",
                                              "émile", "Fred",    "zoë",   "\xFFx"};
  EXPECT_EQ(Texts(), ascending);
  EXPECT_EQ(Texts(kOther), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

TEST_F(ListBoxTest, AListHoldsAsManyItemsAsAShortPositionAddresses) {
  constexpr LONG kMost = 32767;
  for (LONG i = 0; i < kMost; ++i) ASSERT_EQ(Insert(LIT_END, "item"), i);
  for (SHORT where : {LIT_END, LIT_SORTASCENDING, LIT_SORTDESCENDING, SHORT{0}})
    EXPECT_EQ(Insert(where, "more"), LIT_MEMERROR) << where;
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMCOUNT, 0, 0)), kMost);
  char buffer[8];
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMTEXT, MPFROM2SHORT(kMost - 1, 8), MPFROMP(buffer))), 4);
  EXPECT_STREQ(buffer, "item");  // the last position still answers
  EXPECT_EQ(LONGFROMMR(Send(LM_DELETEITEM, MPFROMSHORT(0), 0)), kMost - 1);
  EXPECT_EQ(Insert(LIT_SORTASCENDING, "more"), kMost - 1);  // after every "item"
  platform_testing::Pump();
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->rowCount(), kMost);
}

// Many items in one message go where inserting them one by one puts them,
// into an empty list and into one that holds items already (whose selected
// item stays selected), with names in several scripts, accents composed and
// not, bytes that are not UTF-8, and duplicates.
TEST_F(ListBoxTest, ManyItemsAtOnceGoWhereInsertingThemOneByOnePutsThem) {
  const char* pieces[] = {"a",    "B",    "é", "E", "e\xCC\x81", "\xCC\x81",
                          "\xFF", "\xC3", "Ω", "ω", "字",        "\xF0\x9F\x98\x80",
                          "Ł",    "l",    "_", "1", "\uFFFF"};
  std::mt19937 random(5);
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) {
    std::string text;
    for (auto n = 1 + random() % 5; n > 0; --n) text += pieces[random() % std::size(pieces)];
    texts.push_back(text);
  }
  for (int i = 0; i < 40; ++i) texts.push_back(texts[random() % texts.size()]);
  const std::vector<std::string> already = {"m", "É", "\xFE", "Zebra", "a", "m"};
  struct Case {
    const char* name;
    LONG where;
    bool intoItems;  // the list holds `already` first, its item 1 selected
  };
  const Case cases[] = {
      {"ascending into an empty list", LIT_SORTASCENDING, false},
      {"ascending among items", LIT_SORTASCENDING, true},
      {"descending into an empty list", LIT_SORTDESCENDING, false},
      {"descending among items", LIT_SORTDESCENDING, true},
      {"appended", LIT_END, true},
      {"at a position", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto where = static_cast<SHORT>(c.where);
    for (USHORT id : {kList, kOther}) {
      Send(LM_DELETEALL, 0, 0, id);
      if (!c.intoItems) continue;
      for (const std::string& text : already) Insert(where, text.c_str(), id);
      Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE), id);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      Insert(where >= 0 ? static_cast<SHORT>(where + i) : where, texts[i].c_str());
    EXPECT_EQ(InsertMany(c.where, texts, kOther), static_cast<LONG>(texts.size()));
    EXPECT_EQ(Texts(kOther), Texts());
    EXPECT_EQ(SHORT1FROMMR(Send(LM_QUERYSELECTION, 0, 0, kOther)), Selection());
  }
  platform_testing::Pump();
  ASSERT_NE(View(kOther), nullptr);
  EXPECT_EQ(View(kOther)->model()->rowCount(), static_cast<int>(Texts().size()));
  // Inserting reports nothing: these are the selections' own.
  std::vector<message_sequence::Expected> selections;
  for (int i = 0; i < 4; ++i)
    for (USHORT id : {kList, kOther}) selections.push_back(Control(LN_SELECT, id));
  ExpectDialogMessages(selections);
}

// Past what a list holds, the names that sort first go in, however they
// come; a full list takes none, and at a position as many of the first as
// there is room for.
TEST_F(ListBoxTest, ManyItemsAtOnceFillAListToItsCapWithThoseThatSortFirst) {
  constexpr LONG kMost = 32767;
  std::vector<std::string> names;
  for (LONG i = kMost + 99; i >= 0; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "n%05ld", static_cast<long>(i));
    names.emplace_back(name);
  }
  EXPECT_EQ(InsertMany(LIT_SORTASCENDING, names), kMost);
  const std::vector<std::string> listed = Texts();
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(kMost));
  EXPECT_EQ(listed.front(), "n00000");
  EXPECT_EQ(listed.back(), "n32766");
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  EXPECT_EQ(InsertMany(LIT_SORTASCENDING, {"a"}), 0);

  Send(LM_DELETEITEM, MPFROMSHORT(0), 0);
  Send(LM_DELETEITEM, MPFROMSHORT(0), 0);
  EXPECT_EQ(InsertMany(0, {"x", "y", "z"}), 2);
  EXPECT_EQ(Texts()[0], "x");
  EXPECT_EQ(Texts()[1], "y");
  EXPECT_EQ(Texts()[2], "n00002");

  EXPECT_EQ(SHORT1FROMMR(Send(LM_INSERTMULTITEMS, 0, 0)), LIT_ERROR);
  const LBOXINFO badWhere = {-4, 1};
  const PCSZ one[] = {"one"};
  EXPECT_EQ(SHORT1FROMMR(Send(LM_INSERTMULTITEMS, MPFROMP(&badWhere), MPFROMP(one), kOther)),
            LIT_ERROR);
  EXPECT_TRUE(Texts(kOther).empty());
}

// A note after the last item is shown there but is no item: not counted,
// never selected by a click or a key, entered by no double click, and
// gone with LM_DELETEALL.
TEST_F(ListBoxTest, TheEndNoteIsShownAfterTheItemsAndIsNoItem) {
  for (const char* t : {"zero", "one", "two"}) Insert(LIT_END, t);
  EXPECT_EQ(Send(LM_SETENDNOTE, 0, MPFROMP("and 5 more")), TRUE);
  EXPECT_EQ(LONGFROMMR(Send(LM_QUERYITEMCOUNT, 0, 0)), 3);
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  view->window()->show();
  view->setFocus();
  platform_testing::Pump();
  ASSERT_EQ(view->model()->rowCount(), 4);
  const QModelIndex note = view->model()->index(3, 0);
  EXPECT_EQ(note.data().toString(), QStringLiteral("and 5 more"));
  const QPoint onNote = view->visualRect(note).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onNote);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, onNote);
  platform_testing::Pump();
  EXPECT_EQ(Selection(), LIT_NONE);
  ExpectDialogMessages({});
  QTest::keyClick(view, Qt::Key_End);
  platform_testing::Pump();
  EXPECT_EQ(Selection(), 2);
  QTest::keyClick(view, Qt::Key_Down);
  platform_testing::Pump();
  EXPECT_EQ(Selection(), 2);

  Send(LM_DELETEALL, 0, 0);
  Insert(LIT_END, "again");
  platform_testing::Pump();
  EXPECT_EQ(view->model()->rowCount(), 1);
}

TEST_F(ListBoxTest, AClickSelectsAndReportsLikeTheMessageAndADoubleClickEnters) {
  for (const char* t : {"zero", "one", "two"}) Insert(LIT_END, t);
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  view->window()->show();
  platform_testing::Pump();
  const QPoint one = view->visualRect(view->model()->index(1, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, one);
  EXPECT_EQ(Selection(), 1);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, one);  // the same item again
  const QPoint two = view->visualRect(view->model()->index(2, 0)).center();
  // A double click: the first click selects, the second one enters (Qt's
  // test events give the second one as a bare double click).
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, two);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, two);
  EXPECT_EQ(Selection(), 2);
  platform_testing::Pump();
  ExpectDialogMessages(
      {Control(LN_SELECT), Control(LN_SELECT), Control(LN_SELECT), Control(LN_ENTER)});
}

TEST_F(ListBoxTest, TheViewShowsTheRecordsOncePumped) {
  for (int i = 0; i < 2000; ++i) Insert(LIT_SORTASCENDING, ("n" + std::to_string(i)).c_str());
  Send(LM_SELECTITEM, MPFROMSHORT(1500), MPFROMSHORT(TRUE));
  platform_testing::Pump();
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->model()->rowCount(), 2000);
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("n0"));
  EXPECT_EQ(view->model()->index(1, 0).data().toString(), QStringLiteral("n1"));
  EXPECT_EQ(view->model()->index(2, 0).data().toString(), QStringLiteral("n10"));
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.front().row(), 1500);
  ExpectDialogMessages({Control(LN_SELECT)});
}

TEST_F(ListBoxTest, TheTopIndexIsSetAndQueried) {
  for (int i = 0; i < 100; ++i) Insert(LIT_END, ("row" + std::to_string(i)).c_str());
  EXPECT_EQ(Send(LM_SETTOPINDEX, MPFROMSHORT(40), 0), TRUE);
  platform_testing::Pump();
  EXPECT_EQ(SHORT1FROMMR(Send(LM_QUERYTOPINDEX, 0, 0)), 40);
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->indexAt(QPoint(2, 2)).row(), 40);
}

TEST_F(ListBoxTest, OnlyAHorizontallyScrollingListScrollsToItsWidestItem) {
  const std::string wide(200, 'W');
  for (USHORT id : {kList, kOther}) {
    Insert(LIT_END, "short", id);
    Insert(LIT_END, wide.c_str(), id);
  }
  QAbstractItemView* plain = View(kList);
  QAbstractItemView* scrolling = View(kOther);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(scrolling, nullptr);
  scrolling->window()->show();
  platform_testing::Pump();
  EXPECT_EQ(plain->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_GT(scrolling->horizontalScrollBar()->maximum(), 0);
  Send(LM_DELETEITEM, MPFROMSHORT(1), 0, kOther);  // the wide one goes
  platform_testing::Pump();
  EXPECT_EQ(scrolling->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ListBoxTest, TheSelectedItemComesIntoViewWhetherSelectedBeforeOrAfterShowing) {
  struct Case {
    const char* name;
    bool selectBeforeShowing;
    bool refill;     // emptied with LM_DELETEALL and filled again first
    SHORT topIndex;  // set before selecting; -1 for none
  };
  const Case cases[] = {
      {"selected before showing", true, false, -1},
      {"refilled and selected before showing", true, true, -1},
      {"selected once shown", false, false, -1},
      {"refilled and selected once shown", false, true, -1},
      {"selected after the top index was set", false, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reload();
    for (int i = 0; i < 100; ++i) Insert(LIT_END, ("row" + std::to_string(i)).c_str());
    QAbstractItemView* view = View();
    ASSERT_NE(view, nullptr);
    const auto select = [&] {
      if (c.refill) {
        Send(LM_DELETEALL, 0, 0);
        for (int i = 0; i < 100; ++i) Insert(LIT_END, ("item" + std::to_string(i)).c_str());
      }
      if (c.topIndex >= 0) Send(LM_SETTOPINDEX, MPFROMSHORT(c.topIndex), 0);
      Send(LM_SELECTITEM, MPFROMSHORT(80), MPFROMSHORT(TRUE));
    };
    if (c.selectBeforeShowing) select();
    view->window()->show();
    platform_testing::Pump();
    if (!c.selectBeforeShowing) {
      select();
      platform_testing::Pump();
    }
    const QRect row = view->visualRect(view->model()->index(80, 0));
    EXPECT_TRUE(view->viewport()->rect().contains(row))
        << "row at " << row.top() << ".." << row.bottom() << ", viewport height "
        << view->viewport()->height();
  }
}

TEST_F(ListBoxTest, TheWidestItemIsTheOneOfMostCharactersNotBytes) {
  QAbstractItemView* scrolling = View(kOther);
  ASSERT_NE(scrolling, nullptr);
  scrolling->window()->show();
  Insert(LIT_END, std::string(60, 'W').c_str(), kOther);
  platform_testing::Pump();
  const int range = scrolling->horizontalScrollBar()->maximum();
  ASSERT_GT(range, 0);
  std::string narrow;  // 40 narrow letters in 80 bytes
  for (int i = 0; i < 40; ++i) narrow += "í";
  Insert(LIT_END, narrow.c_str(), kOther);
  platform_testing::Pump();
  EXPECT_EQ(scrolling->horizontalScrollBar()->maximum(), range);
}

}  // namespace

namespace {

// After a refill the keys act from the first item, which stays unselected:
// End goes to the last item, not to the first (where Qt's keys go from no
// item at all), and no key acts from an item that is gone.
TEST_F(ListBoxTest, AfterARefillTheKeysActFromTheFirstItemUnselected) {
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  view->window()->show();
  view->setFocus();
  for (const char* t : {"/", "..", "aaa", "bbb", "zzz"}) Insert(LIT_END, t);
  platform_testing::Pump();
  QTest::keyClick(view, Qt::Key_End);
  platform_testing::Pump();
  ASSERT_EQ(Selection(), 4);

  Send(LM_DELETEALL, 0, 0);
  for (const char* t : {"/", "..", "aaa", "bbb"}) Insert(LIT_END, t);
  platform_testing::Pump();
  EXPECT_EQ(Selection(), LIT_NONE);
  EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());
  EXPECT_EQ(view->currentIndex().row(), 0);
  QTest::keyClick(view, Qt::Key_End);
  platform_testing::Pump();
  EXPECT_EQ(Selection(), 3);

  // The selected last item deleted: the keys act from the first again.
  Send(LM_DELETEITEM, MPFROMSHORT(3), 0);
  platform_testing::Pump();
  EXPECT_EQ(view->currentIndex().row(), 0);
  QTest::keyClick(view, Qt::Key_Down);
  platform_testing::Pump();
  EXPECT_EQ(Selection(), 1);
}

// The list that has the keyboard shows it in its frame; the other does not.
TEST_F(ListBoxTest, TheListWithTheKeyboardShowsItsFrameHighlighted) {
  QAbstractItemView* lists[] = {View(kList), View(kOther)};
  ASSERT_NE(lists[0], nullptr);
  ASSERT_NE(lists[1], nullptr);
  QWidget* window = lists[0]->window();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const QColor highlight = lists[0]->palette().color(QPalette::Highlight);
  for (int focused = 0; focused < 2; ++focused) {
    SCOPED_TRACE(focused == 0 ? "first list focused" : "second list focused");
    lists[focused]->setFocus();
    platform_testing::Pump();
    for (int i = 0; i < 2; ++i) {
      const QImage image = lists[i]->grab().toImage();
      const QColor edge = image.pixelColor(0, image.height() / 2);
      EXPECT_EQ(edge == highlight, i == focused)
          << "list " << i << " edge " << edge.name().toStdString();
    }
  }
}

}  // namespace

namespace {

// A screen reader reads the items, which one is selected and which one the
// keys act on, and after a refill the new items, not the old ones.
TEST_F(ListBoxTest, AScreenReaderReadsTheItemsTheSelectionAndTheKeyboardPosition) {
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  view->window()->show();
  view->setFocus();
  for (const char* t : {"zero", "one", "two"}) Insert(LIT_END, t);
  Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  platform_testing::Pump();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->tableInterface(), nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("one"));
  EXPECT_TRUE(list->child(1)->state().selected);
  EXPECT_TRUE(list->child(1)->state().focused);
  EXPECT_FALSE(list->child(0)->state().selected);
  EXPECT_EQ(list->tableInterface()->selectedRows(), QList<int>{1});
  EXPECT_EQ(list->indexOfChild(list->child(2)), 2);

  Send(LM_DELETEALL, 0, 0);
  for (const char* t : {"alpha", "beta"}) Insert(LIT_END, t);
  platform_testing::Pump();
  ASSERT_EQ(list->childCount(), 2);
  EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("alpha"));
  EXPECT_FALSE(list->child(0)->state().selected);
  EXPECT_TRUE(list->child(0)->state().focused);
  EXPECT_TRUE(list->tableInterface()->selectedRows().isEmpty());
}

// The note after the last item is read as text after the items, and as the
// list's description, so that a reader tells it when the list has the
// keyboard; it is no row of the table, and cannot be selected.
TEST_F(ListBoxTest, AScreenReaderReadsTheEndNoteAfterTheItems) {
  QAbstractItemView* view = View();
  ASSERT_NE(view, nullptr);
  view->window()->show();
  for (const char* t : {"zero", "one"}) Insert(LIT_END, t);
  Send(LM_SETENDNOTE, 0, MPFROMP("and 5 more"));
  platform_testing::Pump();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("and 5 more"));
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->tableInterface()->rowCount(), 2);
  QAccessibleInterface* note = list->child(2);
  EXPECT_EQ(note->role(), QAccessible::StaticText);
  EXPECT_EQ(note->text(QAccessible::Name), QStringLiteral("and 5 more"));
  EXPECT_FALSE(note->state().selectable);
  EXPECT_EQ(note->actionInterface(), nullptr);
  EXPECT_FALSE(list->tableInterface()->selectRow(2));
  EXPECT_EQ(list->child(1)->role(), QAccessible::ListItem);
  EXPECT_TRUE(list->tableInterface()->selectRow(1));
  platform_testing::Pump();
  EXPECT_EQ(Selection(), 1);

  Send(LM_SETENDNOTE, 0, MPFROMP(""));
  platform_testing::Pump();
  EXPECT_EQ(list->childCount(), 2);
  EXPECT_TRUE(list->text(QAccessible::Description).isEmpty());
}

}  // namespace

// The file chooser driven by messages on a small tree: moving through
// drives and directories, the two ways of accepting a name, patterns,
// hidden entries and the error boxes.
#include "datestamp/file_chooser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "support/message_sequence.h"

namespace {

using Strings = std::vector<std::string>;

// Sends notifications and commands to the chooser without showing it, then compares its lists,
// name field, saved state and error boxes with what is expected. The tests open the dialog
// themselves, because several first set up drives, extra files or a saved setting that the opening
// reads. AppState and calendarSettings outlive a dialog, so reopening within a test shows what is
// remembered and what starts afresh. View() taken before and after an action is the usual proof
// that a refusal or an idle event changed nothing.
class FileChooserTest : public ChooserTest {
 protected:
  void SetUp() override {
    ChooserTest::SetUp();
    MakeSmallTree();
  }

  // A drive's root is shown with a trailing slash and directories below it without one, so
  // expectations for the root use this and not Path("").
  std::string Root() const { return Path("") + "/"; }
  // The drive list shows the last component of the mount path: for a tree at "/x/tree" this gives
  // "tree".
  std::string DriveName() const { return Path("").substr(Path("").rfind('/') + 1); }
};

TEST_F(FileChooserTest, OpensAtTheDriveRootWithNeitherRootEntryNorParent) {
  Open();
  EXPECT_EQ(View(),
            (ChooserView{{DriveName()}, {"sub", "zeta"}, kRootFiles, Root(), Root(), "*.*", 0}));
  // The tree is the one drive here, so its entry is at index 0.
  EXPECT_EQ(Selection(IDC_DRIVES), 0);
  EXPECT_FALSE(HiddenChecked());
}

TEST_F(FileChooserTest, EnterOnADirectoryMovesAndShowsTheBareDirectory) {
  struct Step {
    const char* entered;
    const char* at;  // below the tree; "" is the drive's root
    Strings directories;
    Strings files;
  };
  // The steps build on each other, each starting where the one before ended. "/" goes from
  // "sub/deeper" to the root in one move, while ".." climbs one level; both end in a listing
  // without "/" and "..", since the root has neither.
  const Step steps[] = {
      {"sub", "sub", {"/", "..", "deeper"}, {"inner.txt"}},
      {"deeper", "sub/deeper", {"/", ".."}, {}},
      {"..", "sub", {"/", "..", "deeper"}, {"inner.txt"}},
      {"deeper", "sub/deeper", {"/", ".."}, {}},
      {"/", "", {"sub", "zeta"}, kRootFiles},
      {"zeta", "zeta", {"/", ".."}, {}},
      {"..", "", {"sub", "zeta"}, kRootFiles},
  };
  Open();
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("entered ") + step.entered);
    Enter(IDC_DIRECTORIES, step.entered);
    // An empty `at` stands for the root, whose expected text needs the trailing slash that
    // Path("") lacks.
    const std::string at = *step.at ? Path(step.at) : Root();
    EXPECT_EQ(AppState.currentPath, at);
    EXPECT_EQ(FileName(), at);
    EXPECT_EQ(Items(IDC_DIRECTORIES), step.directories);
    EXPECT_EQ(Items(IDC_FILES), step.files);
  }
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Result(), kStillOpen);
}

TEST_F(FileChooserTest, APatternNeverClosesAndListsTheMatchesOfItsLastComponentHere) {
  Open();
  // Kept to show at the end that patterns naming other directories left this list alone.
  const Strings rootDirectories = Items(IDC_DIRECTORIES);
  Type("*.TXT");
  Press(DID_OK);
  EXPECT_EQ(Items(IDC_FILES), (Strings{"alpha.txt", "Beta.TXT"}));  // letters without case
  EXPECT_STREQ(AppState.filePattern, "*.TXT");
  EXPECT_EQ(FileName(), "*.TXT");

  // A move shows the new directory with the pattern, and lists its matches.
  Enter(IDC_DIRECTORIES, "sub");
  // The field joins directory and pattern with a slash. Back at the root no second slash is added,
  // because the root's path already ends in one.
  EXPECT_EQ(FileName(), Path("sub") + "/*.TXT");
  EXPECT_EQ(Items(IDC_FILES), Strings{"inner.txt"});
  Enter(IDC_DIRECTORIES, "..");
  EXPECT_EQ(FileName(), Root() + "*.TXT");

  // A pattern that names another directory lists the matches here, and
  // moves nothing.
  Type("sub/?nner.*");
  Press(DID_OK);
  // "sub" does hold a match for "?nner.*", namely "inner.txt", but the root has none. The empty
  // list therefore proves that the search ran in the current directory.
  EXPECT_TRUE(Items(IDC_FILES).empty());
  EXPECT_STREQ(AppState.filePattern, "?nner.*");
  Type(Path("zeta") + "/*.md");
  Press(DID_OK);
  // The reverse case: "zeta" is empty, so "notes.md" can only have come from the root.
  EXPECT_EQ(Items(IDC_FILES), Strings{"notes.md"});
  EXPECT_EQ(AppState.currentPath, Root());
  EXPECT_EQ(Items(IDC_DIRECTORIES), rootDirectories);
  EXPECT_EQ(FileName(), Path("zeta") + "/*.md");

  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Result(), kStillOpen);
}

TEST_F(FileChooserTest, OkChoosesAnExistingFileAndOtherwiseShowsABoxAndKeepsEverything) {
  struct Case {
    const char* typed;
    const char* chosen;  // below the tree, or nullptr: refused
    std::string boxText;
    const char* boxTitle;
  };
  // Names are resolved against the current directory, which stays the root in all these cases, so
  // "./sub/../alpha.txt" gives "alpha.txt" there. An empty name fails while being resolved, before
  // any search for a file, and so has another text and title than a name that is not found.
  const Case cases[] = {
      {"notes.md", "notes.md", "", ""},
      {"sub/inner.txt", "sub/inner.txt", "", ""},  // relative names are qualified
      {"./sub/../alpha.txt", "alpha.txt", "", ""},
      {"pipe", "pipe", "", ""},                         // system entries are always files to choose
      {"sub", nullptr, Path("sub"), "File not Found"},  // never a directory
      {"missing.txt", nullptr, Path("missing.txt"), "File not Found"},
      {"ALPHA.TXT", nullptr, Path("ALPHA.TXT"), "File not Found"},  // a name is no pattern
      {".secret", nullptr, Path(".secret"), "File not Found"},      // hidden, and the box clear
      {"", nullptr, "Error 123 retrieving path information", "Unrecognized path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // Both values survive from one case to the next: a path chosen earlier would spoil the check
    // that a refusal leaves chosenPath empty, and a set hidden flag would let ".secret" be found.
    AppState.chosenPath[0] = '\0';
    calendarSettings.includeHidden = 0;
    const HWND dlg = Open();
    Type(c.typed);
    // Taken after typing, so the comparison also requires the refused text to stay in the field.
    const ChooserView before = View();
    Press(DID_OK);
    if (c.chosen) {
      EXPECT_TRUE(TakeBoxes().empty());
      EXPECT_EQ(Result(), kFileChosen);
      EXPECT_EQ(AppState.chosenPath, Path(c.chosen));
      continue;
    }
    const auto boxes = TakeBoxes();
    // Stops the test on a wrong count, because the first box is read right after.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.boxText);
    EXPECT_EQ(boxes[0].caption, c.boxTitle);
    EXPECT_EQ(boxes[0].parent, HWND_DESKTOP);
    // The owner is the dialog although the parent is the desktop: the box is tied to the chooser
    // but not clipped to it.
    EXPECT_EQ(boxes[0].owner, dlg);
    EXPECT_EQ(boxes[0].id, 1);
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONHAND);
    EXPECT_EQ(View(), before);
    EXPECT_STREQ(AppState.chosenPath, "");
    EXPECT_EQ(Result(), kStillOpen);
    // Selecting a file afterwards names it in the current directory.
    Select(IDC_FILES, "Beta.TXT");
    EXPECT_EQ(FileName(), Path("Beta.TXT"));
  }
}

TEST_F(FileChooserTest, EnterInTheFileListTakesTheQualifiedFieldWhateverItHolds) {
  struct Case {
    const char* selected;  // nullptr: nothing selected, the field typed
    const char* typed;
    const char* chosen;  // nullptr: refused
  };
  // This way of accepting resolves the field and asks nothing more, so "*.md" is taken as a plain
  // name and "sub/../zeta" yields a directory. A name that cannot be resolved, such as the empty
  // one, is still refused.
  const Case cases[] = {
      {"alpha.txt", "", "alpha.txt"},
      {nullptr, "missing.txt", "missing.txt"},  // no existence test here
      {nullptr, "*.md", "*.md"},                // nor a pattern test
      {nullptr, "sub/../zeta", "zeta"},
      {nullptr, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected ? c.selected : c.typed);
    const HWND dlg = Open();
    if (c.selected)
      Select(IDC_FILES, c.selected);
    else
      Type(c.typed);
    const ChooserView before = View();
    // Sends the list's Enter while leaving the selection alone, so the result comes from the
    // field. In the first case the field was filled by selecting the file.
    EnterWithoutSelection(IDC_FILES);
    if (c.chosen) {
      EXPECT_EQ(Result(), kFileChosen);
      EXPECT_EQ(AppState.chosenPath, Path(c.chosen));
      continue;
    }
    const auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The same failure under OK has the longer text "Error 123 retrieving path information"; the
    // two ways of accepting keep separate messages.
    EXPECT_EQ(boxes[0].text, "Error 123");
    EXPECT_EQ(boxes[0].caption, "Unrecognized path");
    EXPECT_EQ(boxes[0].owner, dlg);
    EXPECT_EQ(boxes[0].id, 1);
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONHAND);
    EXPECT_EQ(View(), before);
    EXPECT_EQ(Result(), kStillOpen);
  }
}

TEST_F(FileChooserTest, HiddenEntriesAreListedAndChosenOnlyWithTheCheckBox) {
  Open();
  // The same name is tried twice with one click between, so the check box alone accounts for the
  // different outcome.
  Type(".secret");
  Press(DID_OK);
  ASSERT_EQ(TakeBoxes().size(), 1u);

  ClickHidden();
  EXPECT_EQ(AppState.listHidden, 1);
  EXPECT_EQ(Items(IDC_DIRECTORIES), (Strings{".cache", "sub", "zeta"}));
  // The order ignores case, which puts "Beta.TXT" between "alpha.txt" and "notes.md"; the leading
  // dot sorts before the letters.
  EXPECT_EQ(Items(IDC_FILES), (Strings{".secret", "alpha.txt", "Beta.TXT", "notes.md", "pipe"}));
  EXPECT_EQ(FileName(), ".secret");  // the field keeps its text
  Press(DID_OK);
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path(".secret"));
  // Choosing a file is what saves the state of the check box; cancelling does not, as the next
  // test shows.
  EXPECT_EQ(calendarSettings.includeHidden, 1);

  // The choice is where the next opening starts.
  Open();
  EXPECT_TRUE(HiddenChecked());
  Enter(IDC_DIRECTORIES, "sub");
  EXPECT_EQ(Items(IDC_FILES), (Strings{".inner", "inner.txt"}));
}

TEST_F(FileChooserTest, CancelLeavesTheSavedHiddenStateWhateverTheClicks) {
  struct Case {
    USHORT saved;
    int clicks;
    USHORT listHiddenAfterClicks;
  };
  // A click turns any non-zero value into 0, and 0 into 1. Starting from 7, one click gives 0 and
  // two give 1, never 7 again, while the saved setting keeps its 7.
  const Case cases[] = {{0, 1, 1}, {0, 2, 0}, {1, 1, 0}, {1, 3, 0}, {7, 1, 0}, {7, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "saved " << c.saved << ", " << c.clicks << " clicks");
    calendarSettings.includeHidden = c.saved;
    Open();
    EXPECT_EQ(AppState.listHidden, c.saved);  // any non-zero value lists hidden entries
    EXPECT_EQ(HiddenChecked(), c.saved != 0);
    for (int i = 0; i < c.clicks; ++i) ClickHidden();
    EXPECT_EQ(AppState.listHidden, c.listHiddenAfterClicks);
    EXPECT_EQ(HiddenChecked(), c.listHiddenAfterClicks != 0);
    Press(DID_CANCEL);
    EXPECT_EQ(Result(), kNoFileChosen);
    // The clicks changed AppState.listHidden alone, so the next opening starts from the saved
    // value again.
    EXPECT_EQ(calendarSettings.includeHidden, c.saved);
    Open();
    EXPECT_EQ(HiddenChecked(), c.saved != 0);
  }
}

TEST_F(FileChooserTest, ANameThatIsNotUtf8IsListedAndChosenWithItsExactBytes) {
  // The bytes E9 and FF are not valid UTF-8 here, so a conversion to text and back that replaced
  // them would give a name that is not on disk. The space and the dot also end the hex escapes; a
  // hex digit right after one would become part of it.
  const std::string file = "caf\xE9 \xFF.txt";
  const std::string dir = "d\xE8r";
  MakeFile(file);
  MakeDirectory(dir);
  // The same name exists in both directories, so the full path tells which file was chosen: the
  // inner one from the list, the outer one by typing.
  MakeFile(dir + "/" + file);
  Open();
  Enter(IDC_DIRECTORIES, dir);
  EXPECT_EQ(AppState.currentPath, Path(dir));
  EXPECT_EQ(Items(IDC_FILES), Strings{file});
  Select(IDC_FILES, file);
  EXPECT_EQ(FileName(), Path(dir + "/" + file));
  EnterWithoutSelection(IDC_FILES);
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path(dir + "/" + file));

  // And typed, through OK's search.
  Open();
  // The new dialog opens in the directory last entered, so "../" leads back to the root of the
  // tree.
  Type("../" + file);
  Press(DID_OK);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path(file));
}

TEST_F(FileChooserTest, NothingMovesWithoutASelectionOrOnASingleClick) {
  Open();
  const ChooserView before = View();
  EnterWithoutSelection(IDC_DIRECTORIES);
  // Opening selects the current drive, so that selection is removed first; otherwise the Enter
  // below would have a drive to go to.
  WinSendDlgItemMsg(dialog_, IDC_DRIVES, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
  EnterWithoutSelection(IDC_DRIVES);
  // A selection notice from the file list while no file is selected: the field has to keep its
  // text.
  WinSendMsg(dialog_, WM_CONTROL, MPFROM2SHORT(IDC_FILES, LN_SELECT),
             MPFROMHWND(WinWindowFromID(dialog_, IDC_FILES)));
  // Selecting a directory is what a single click does; moving there takes the Enter as well.
  Select(IDC_DIRECTORIES, "sub");
  EXPECT_EQ(View(), before);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Result(), kStillOpen);
}

TEST_F(FileChooserTest, TheNextOpeningStartsWhereTheLastOneLeftWithEveryName) {
  Open();
  Enter(IDC_DIRECTORIES, "sub");
  // The pattern is set so that the next opening can show it is dropped: the directory is kept
  // after a cancel, but the pattern is "*.*" again.
  Type("*.md");
  Press(DID_OK);
  Press(DID_CANCEL);
  EXPECT_EQ(Result(), kNoFileChosen);
  Close();
  char cwd[CCHMAXPATH] = {};
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The chooser keeps its current directory in its own state and resolves names against that, so
  // relative paths used elsewhere in the process keep their meaning.
  EXPECT_EQ(cwd, Path(""));  // the process's own directory never moves

  Open();
  EXPECT_EQ(View(), (ChooserView{{DriveName()},
                                 {"/", "..", "deeper"},
                                 {"inner.txt"},
                                 Path("sub"),
                                 Path("sub"),
                                 "*.*",
                                 0}));
  Enter(IDC_DIRECTORIES, "deeper");
  // Resolved from "sub/deeper", this names a file one level up. The next opening still starts in
  // "sub/deeper": the directory last entered is remembered, not that of the chosen file.
  Type("../inner.txt");
  Press(DID_OK);
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path("sub/inner.txt"));
  Open();
  EXPECT_EQ(AppState.currentPath, Path("sub/deeper"));
}

TEST_F(FileChooserTest, EachDriveHasItsEntryAndKeepsItsOwnDirectory) {
  for (const char* dir : {"a", "b", "b/work", "c", "c/docs"}) MakeDirectory(dir);
  MakeFile("c/docs/report.txt");
  // The root file system is drive 1; it is never entered here.
  const Strings roots = {"/", Path("a"), Path("b"), Path("c")};
  // "b/work" lies below both "/" and the drive at "b". The deeper mount has to win, which is index
  // 2 in the list, counted from 0.
  StartIn("b/work", roots);
  Open();
  EXPECT_EQ(Items(IDC_DRIVES), (Strings{"/", "a", "b", "c"}));
  EXPECT_EQ(Selection(IDC_DRIVES), 2);
  EXPECT_EQ(AppState.currentPath, Path("b/work"));
  // The whole mount path is each entry's tooltip and what a screen reader
  // reads.
  platform_testing::Pump();
  const auto* view = qobject_cast<QAbstractItemView*>(ControlWidget(IDC_DRIVES));
  ASSERT_NE(view, nullptr);
  // The rows are read by index below, so a wrong count stops the test here.
  ASSERT_EQ(view->model()->rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    const QModelIndex item = view->model()->index(row, 0);
    EXPECT_EQ(item.data(Qt::ToolTipRole).toString().toStdString(), roots[row]);
    EXPECT_EQ(item.data(Qt::AccessibleDescriptionRole).toString().toStdString(), roots[row]);
  }

  struct Step {
    USHORT list;
    const char* entered;
    std::string at;
    Strings directories;
  };
  // Drive "c" is entered twice: first at its root, with the trailing slash, and after the move to
  // "docs" and visits to "a" and "b" at "c/docs". Drive "b" likewise comes back at "b/work", where
  // the dialog was started, and not at its root.
  const Step steps[] = {
      {IDC_DRIVES, "c", Path("c") + "/", {"docs"}},
      {IDC_DIRECTORIES, "docs", Path("c/docs"), {"/", ".."}},
      {IDC_DRIVES, "a", Path("a") + "/", {}},
      {IDC_DRIVES, "b", Path("b/work"), {"/", ".."}},
      {IDC_DRIVES, "c", Path("c/docs"), {"/", ".."}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.entered);
    Enter(step.list, step.entered);
    EXPECT_EQ(AppState.currentPath, step.at);
    EXPECT_EQ(FileName(), step.at);
    EXPECT_EQ(Items(IDC_DIRECTORIES), step.directories);
  }
  EXPECT_EQ(Items(IDC_FILES), Strings{"report.txt"});
  Press(DID_CANCEL);
  EXPECT_EQ(Result(), kNoFileChosen);

  Open();
  // The drive is remembered together with its directory: index 3 is "c", the last one entered,
  // although the dialog was cancelled.
  EXPECT_EQ(Selection(IDC_DRIVES), 3);
  EXPECT_EQ(AppState.currentPath, Path("c/docs"));
}

TEST_F(FileChooserTest, ADriveThatCannotBeEnteredLeavesEverythingWhereItWas) {
  for (const char* dir : {"a", "b"}) MakeDirectory(dir);
  MakeFile("a/kept.txt");
  StartIn("a", {Path("a"), Path("b")});
  Open();
  // Removed after the opening, so the drive list still offers "b". The directory is empty, which
  // rmdir requires.
  ASSERT_EQ(rmdir(Path("b").c_str()), 0);  // unmounted under the open dialog
  const ChooserView before = View();
  Enter(IDC_DRIVES, "b");
  // The path still names the drive that is current, so a file chosen now
  // is the one the lists show.
  EXPECT_EQ(View(), before);
  // Accepting a file after the failed move shows that names are still resolved on drive "a"; a
  // half-made switch would have put "b" into the path.
  Select(IDC_FILES, "kept.txt");
  EnterWithoutSelection(IDC_FILES);
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path("a/kept.txt"));
}

// What reached the lists, the check box and the field, and the dialog's
// notifications, are `expected`: each list is emptied before it is filled,
// in the order of the steps. Then they are forgotten.
void ExpectRefills(const std::vector<message_sequence::Expected>& expected) {
  EXPECT_TRUE(message_sequence::SameMessages(
      expected, message_sequence::MessagesOf(
                    {WM_INITDLG, LM_DELETEALL, BM_SETCHECK, EM_SETTEXTLIMIT, WM_CONTROL})));
  platform_testing::RecordedMessages().clear();
}

TEST_F(FileChooserTest, EachStepRefillsItsListsInOrder) {
  using message_sequence::Notification;
  using message_sequence::Sent;
  platform_testing::RecordMessages(true);
  const HWND dlg = Open();
  auto emptied = [dlg](USHORT id) { return Sent(WinWindowFromID(dlg, id), LM_DELETEALL); };
  auto checked = [dlg] { return Sent(WinWindowFromID(dlg, IDC_INCLUDE_HIDDEN), BM_SETCHECK); };
  // The opening's selection of the drive raises one LN_SELECT, and does
  // nothing with it. The field holds as much as a field can: a text too
  // long for a path is refused whole when accepted, never cut to fit.
  ExpectRefills({Sent(dlg, WM_INITDLG), emptied(IDC_DRIVES),
                 Notification(dlg, IDC_DRIVES, LN_SELECT), emptied(IDC_DIRECTORIES),
                 emptied(IDC_FILES), checked(),
                 message_sequence::MessageRecord{WinWindowFromID(dlg, IDC_FILE_NAME),
                                                 EM_SETTEXTLIMIT, MPFROMUSHORT(0xFFFF), 0, false}});
  ClickHidden();
  ExpectRefills({checked(), Notification(dlg, IDC_INCLUDE_HIDDEN, BN_CLICKED),
                 emptied(IDC_DIRECTORIES), emptied(IDC_FILES)});
  // A pattern refills the file list alone.
  Type("*.md");
  Press(DID_OK);
  ExpectRefills({emptied(IDC_FILES)});
  Enter(IDC_DRIVES, DriveName());
  ExpectRefills({Notification(dlg, IDC_DRIVES, LN_SELECT), Notification(dlg, IDC_DRIVES, LN_ENTER),
                 emptied(IDC_DIRECTORIES), emptied(IDC_FILES)});
  Select(IDC_FILES, "notes.md");
  ExpectRefills({Notification(dlg, IDC_FILES, LN_SELECT)});
  platform_testing::RecordMessages(false);
}

}  // namespace

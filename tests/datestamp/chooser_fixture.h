// The file chooser loaded without running, on a tree of its own in a
// temporary directory that is the one drive and the working directory; its
// lists and field read back by messages, and the user's acts sent as the
// controls send them.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "platform/dos.h"
#include "support/guards.h"
#include "support/loaded_dialog.h"
#include "support/platform_testing.h"

// What the dialog shows and keeps, for checking that something left it as
// it was.
struct ChooserView {
  std::vector<std::string> drives;
  std::vector<std::string> directories;
  std::vector<std::string> files;
  std::string fileName;
  std::string currentPath;
  std::string filePattern;
  USHORT listHidden;
  bool operator==(const ChooserView&) const = default;
};
void PrintTo(const ChooserView& view, std::ostream* os);

class ChooserTest : public ProgramDialogTest {
 protected:
  // What Result() gives for a dialog that its procedure left open.
  static constexpr USHORT kStillOpen = 99;

  ChooserTest();
  void SetUp() override;
  void TearDown() override;

  // Paths of the tree: "" is its root, with no slash at the end.
  std::string Path(const std::string& relative) const;
  void MakeFile(const std::string& relative) const;
  void MakeDirectory(const std::string& relative) const;
  // sub/ (inner.txt, .inner, deeper/), zeta/, .cache/, alpha.txt, Beta.TXT,
  // notes.md, .secret and a FIFO "pipe" (a system entry).
  void MakeSmallTree() const;
  static inline const std::vector<std::string> kRootFiles = {"alpha.txt", "Beta.TXT", "notes.md",
                                                             "pipe"};
  // Makes the directory current and the drives these mount paths (none:
  // the tree's root alone), as when the program starts there.
  void StartIn(const std::string& relative, std::vector<std::string> roots = {});

  // The dismissal's result, or kStillOpen when the dialog was not dismissed.
  USHORT Result();

  std::vector<std::string> Items(USHORT idList) const;
  SHORT Selection(USHORT idList) const;
  std::string FileName() const;
  bool HiddenChecked() const;
  ChooserView View() const;
  // The widget of one of the dialog's controls.
  QWidget* ControlWidget(USHORT id) const;

  // The user's acts, as the controls report them: typing replaces the
  // field's text; Enter on an item selects it (LN_SELECT) and then reports
  // LN_ENTER; a click on the check box toggles it and reports BN_CLICKED.
  void Type(const std::string& text) const;
  void Select(USHORT idList, const std::string& item) const;
  void Enter(USHORT idList, const std::string& item) const;
  void EnterWithoutSelection(USHORT idList) const;
  void ClickHidden() const;
  void Press(USHORT idButton) const;

  // The boxes shown since the last look, then forgotten.
  std::vector<platform_testing::MessageBoxRecord> TakeBoxes() const;

  QTemporaryDir tree_;
  WorkingDirectoryGuard workingDirectory_;
};

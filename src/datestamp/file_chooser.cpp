#include "datestamp/file_chooser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace {

// Search masks: system entries are always listed, hidden ones only on
// request, and the file list never holds a directory.
constexpr USHORT kDirectoryMask = FILE_DIRECTORY | FILE_SYSTEM | FILE_READONLY;
constexpr USHORT kFileMask = FILE_SYSTEM | FILE_READONLY;
static_assert(kDirectoryMask == 0x15 && kFileMask == 0x05);

constexpr char kEveryName[] = "*.*";
constexpr char kSeparator = '/';
constexpr char kRootEntry[] = "/";  // heads the directory list below a drive's root
constexpr char kParentEntry[] = "..";
constexpr char kSelfEntry[] = ".";
constexpr char kWildcards[] = "*?";

// What a full list says after its last item: how many of the names that
// sort after it it leaves out, and how to reach them.
struct LeftOutNote {
  PCSZ one;
  PCSZ many;  // with the count
};
constexpr LeftOutNote kFilesLeftOut = {
    "1 more file after these: type its name or a pattern in File Name",
    "%lu more files after these: type a name or a pattern in File Name"};
constexpr LeftOutNote kDirectoriesLeftOut = {
    "1 more directory after these: type a path in File Name",
    "%lu more directories after these: type a path in File Name"};

constexpr USHORT kBoxId = 1;
constexpr USHORT kBoxStyle = MB_OK | MB_ICONHAND;
constexpr PCSZ kPathTitle = "Unrecognized path";
constexpr PCSZ kNotFoundTitle = "File not Found";

// The File Name field takes a text of any length the field can hold, so
// that a longer paste is not cut into another name there; what is too long
// for a path is refused when it is accepted.
constexpr USHORT kFieldTextLimit = 0xFFFF;

// One byte more than the longest path: a File Name that fills it is too long
// to name a file, and is refused whole rather than cut to a name that may
// be another file's.
constexpr USHORT kFieldBufferSize = CCHMAXPATH + 1;

USHORT MaskWithHidden(USHORT mask, USHORT hidden) {
  return hidden ? static_cast<USHORT>(mask | FILE_HIDDEN) : mask;
}

bool EndsInSeparator(PCSZ path) {
  const std::size_t length = std::strlen(path);
  return length > 0 && path[length - 1] == kSeparator;
}

bool AtDriveRoot(PCSZ currentPath) {
  return EndsInSeparator(currentPath);
}

// A name appended to a path, with a slash between them unless the path
// ends in one. The result may be longer than a path can be: the accept
// refuses it then.
std::string Join(PCSZ path, PCSZ name) {
  std::string joined(path);
  if (!EndsInSeparator(path)) joined += kSeparator;
  joined += name;
  return joined;
}

// The platform keeps the current drive and directory; a failed query
// leaves the text as it was.
void RefreshCurrentPath(char (&currentPath)[CCHMAXPATH]) {
  DosQCurPath(currentPath, CCHMAXPATH);
}

// "/" for the root file system, else the last part of the mount path: the
// list is narrow, and the whole path is the entry's description.
PCSZ DriveEntryText(PCSZ root) {
  PCSZ last = std::strrchr(root, kSeparator);
  return last != nullptr && last[1] != '\0' ? last + 1 : root;
}

// Hands each entry of a search to `take`.
template <typename Take>
void ForEachEntry(PCSZ spec, USHORT mask, Take take) {
  FILEFINDBUF found{};
  HDIR hdir = HDIR_SYSTEM;
  USHORT count = 1;
  USHORT rc = DosFindFirst2(spec, &hdir, mask, &found, sizeof found, &count, FIL_STANDARD, 0);
  while (rc == NO_ERROR && count == 1) {
    take(found);
    count = 1;
    rc = DosFindNext(HDIR_SYSTEM, &found, sizeof found, &count);
  }
}

// The names a search found for one list, kept together until the list
// takes them all at once.
class Names {
 public:
  void add(PCSZ name) {
    starts_.push_back(bytes_.size());
    bytes_.append(name).push_back('\0');
  }
  std::vector<PCSZ> texts() const {
    std::vector<PCSZ> texts;
    texts.reserve(starts_.size());
    for (const std::size_t start : starts_) texts.push_back(bytes_.data() + start);
    return texts;
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> starts_;
};

// Which lists take the entries of a search: the directory list its
// subdirectories, the file list every other entry.
struct ListsToFill {
  bool directories;
  bool files;
  bool atRoot;  // of the current drive: the directory list leaves out ".."
};

struct Found {
  Names directories;
  Names files;
};

bool IsListedDirectory(PCSZ name, bool atRoot) {
  return std::strcmp(name, kSelfEntry) != 0 && !(atRoot && std::strcmp(name, kParentEntry) == 0);
}

// Every entry of the search, for the list it belongs in.
Found Search(PCSZ spec, USHORT mask, ListsToFill lists) {
  Found found;
  ForEachEntry(spec, mask, [&](const FILEFINDBUF& entry) {
    if ((entry.attrFile & FILE_DIRECTORY) != 0) {
      if (lists.directories && IsListedDirectory(entry.achName, lists.atRoot))
        found.directories.add(entry.achName);
    } else if (lists.files) {
      found.files.add(entry.achName);
    }
  });
  return found;
}

// The names into the list in one go, sorted there; returns how many of
// them it had no room for (those that sort last).
ULONG InsertSorted(HWND hwndDlg, USHORT idList, const Names& names) {
  const std::vector<PCSZ> texts = names.texts();
  const LBOXINFO where = {LIT_SORTASCENDING, static_cast<ULONG>(texts.size())};
  const LONG inserted = LONGFROMMR(WinSendDlgItemMsg(hwndDlg, idList, LM_INSERTMULTITEMS,
                                                     MPFROMP(&where), MPFROMP(texts.data())));
  return static_cast<ULONG>(texts.size()) - static_cast<ULONG>(std::max(inserted, LONG{0}));
}

// A list that left names out says so after its last item.
void NoteLeftOut(HWND hwndDlg, USHORT idList, ULONG leftOut, const LeftOutNote& note) {
  if (leftOut == 0) return;
  char text[128];
  std::snprintf(text, sizeof text, leftOut == 1 ? note.one : note.many,
                static_cast<unsigned long>(leftOut));
  WinSendDlgItemMsg(hwndDlg, idList, LM_SETENDNOTE, MPVOID, MPFROMP(text));
}

void FillFiles(HWND hwndDlg, const Names& files) {
  NoteLeftOut(hwndDlg, IDC_FILES, InsertSorted(hwndDlg, IDC_FILES, files), kFilesLeftOut);
}

void EmptyList(HWND hwndDlg, USHORT idList) {
  WinSendDlgItemMsg(hwndDlg, idList, LM_DELETEALL, MPVOID, MPVOID);
}

// The directory list; with `withFiles` the file list of every name too,
// from the same search, which meets every file anyway.
void FillDirectories(HWND hwndDlg, char (&currentPath)[CCHMAXPATH], USHORT hidden, bool withFiles) {
  EmptyList(hwndDlg, IDC_DIRECTORIES);
  if (withFiles) EmptyList(hwndDlg, IDC_FILES);
  RefreshCurrentPath(currentPath);
  const bool atRoot = AtDriveRoot(currentPath);
  const Found found =
      Search(kEveryName, MaskWithHidden(kDirectoryMask, hidden), {true, withFiles, atRoot});
  ULONG leftOut = InsertSorted(hwndDlg, IDC_DIRECTORIES, found.directories);
  if (!atRoot) {
    // "/" heads even a full list: the last directory makes room for it.
    if (leftOut > 0) {
      const LONG count = LONGFROMMR(
          WinSendDlgItemMsg(hwndDlg, IDC_DIRECTORIES, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
      WinSendDlgItemMsg(hwndDlg, IDC_DIRECTORIES, LM_DELETEITEM,
                        MPFROMSHORT(static_cast<SHORT>(count - 1)), MPVOID);
      ++leftOut;
    }
    WinSendDlgItemMsg(hwndDlg, IDC_DIRECTORIES, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP(kRootEntry));
  }
  NoteLeftOut(hwndDlg, IDC_DIRECTORIES, leftOut, kDirectoriesLeftOut);
  if (withFiles) FillFiles(hwndDlg, found.files);
}

// The directory list and the file list of the current directory: while
// every name is listed, the directory is read once for both.
void FillBothLists(HWND hwndDlg) {
  if (std::strcmp(AppState.filePattern, kEveryName) == 0) {
    FillDirectories(hwndDlg, AppState.currentPath, AppState.listHidden, true);
    return;
  }
  FillDirectoryList(hwndDlg, AppState.currentPath, AppState.listHidden);
  FillFileList(hwndDlg, AppState.filePattern, AppState.listHidden);
}

bool FileExists(PCSZ fullName, USHORT hidden) {
  FILEFINDBUF found{};
  HDIR hdir = HDIR_SYSTEM;
  USHORT count = 1;
  const USHORT rc = DosFindFirst2(fullName, &hdir, MaskWithHidden(kFileMask, hidden), &found,
                                  sizeof found, &count, FIL_STANDARD, 0);
  return rc == NO_ERROR && count == 1;
}

void SetFileName(HWND hwndDlg, const std::string& text) {
  WinSetDlgItemText(hwndDlg, IDC_FILE_NAME, text.c_str());
}

// After a move: the directory alone while every name is listed, else the
// directory with the pattern.
void ShowNavigationText(HWND hwndDlg) {
  if (std::strcmp(AppState.filePattern, kEveryName) == 0)
    SetFileName(hwndDlg, AppState.currentPath);
  else
    SetFileName(hwndDlg, Join(AppState.currentPath, AppState.filePattern));
}

void ShowError(HWND hwndDlg, PCSZ text, PCSZ title) {
  WinMessageBox(HWND_DESKTOP, hwndDlg, text, title, kBoxId, kBoxStyle);
}

void ShowPathError(HWND hwndDlg, PCSZ format, USHORT code) {
  char text[64];
  std::snprintf(text, sizeof text, format, code);
  ShowError(hwndDlg, text, kPathTitle);
}

// The File Name field's text, fully qualified; false once a box worded by
// `errorFormat` has shown the failure.
bool QualifyFileName(HWND hwndDlg, char (&fullName)[CCHMAXPATH], PCSZ errorFormat) {
  char typed[kFieldBufferSize] = {};
  USHORT rc = ERROR_FILENAME_EXCED_RANGE;
  if (WinQueryDlgItemText(hwndDlg, IDC_FILE_NAME, kFieldBufferSize, typed) < CCHMAXPATH)
    rc = DosQPathInfo(typed, FIL_QUERYFULLNAME, fullName, CCHMAXPATH, 0);
  if (rc != NO_ERROR) ShowPathError(hwndDlg, errorFormat, rc);
  return rc == NO_ERROR;
}

void Choose(HWND hwndDlg, const char (&fullName)[CCHMAXPATH]) {
  std::memcpy(AppState.chosenPath, fullName, sizeof AppState.chosenPath);
  calendarSettings.includeHidden = AppState.listHidden;
  WinDismissDlg(hwndDlg, kFileChosen);
}

// Enter in the file list takes the field's name as it stands: no pattern
// test, no search.
void AcceptOnEnter(HWND hwndDlg) {
  char fullName[CCHMAXPATH] = {};
  if (QualifyFileName(hwndDlg, fullName, "Error %d")) Choose(hwndDlg, fullName);
}

// OK takes an existing file; a pattern lists its matches in the current
// directory instead, and the dialog stays.
void AcceptOnOk(HWND hwndDlg) {
  char fullName[CCHMAXPATH] = {};
  if (!QualifyFileName(hwndDlg, fullName, "Error %d retrieving path information")) return;
  if (std::strpbrk(fullName, kWildcards) != nullptr) {
    PCSZ last = std::strrchr(fullName, kSeparator);
    std::strcpy(AppState.filePattern, last != nullptr ? last + 1 : fullName);
    FillFileList(hwndDlg, AppState.filePattern, AppState.listHidden);
    return;
  }
  if (FileExists(fullName, AppState.listHidden))
    Choose(hwndDlg, fullName);
  else
    ShowError(hwndDlg, fullName, kNotFoundTitle);
}

void RefillAfterMove(HWND hwndDlg) {
  FillBothLists(hwndDlg);
  ShowNavigationText(hwndDlg);
}

// Drives are numbered from 1 without gaps, in the list's order.
void ChangeDrive(HWND hwndDlg, SHORT position) {
  DosSelectDisk(static_cast<USHORT>(position + 1));
  RefillAfterMove(hwndDlg);
}

void ChangeDirectory(HWND hwndDlg, PCSZ entry) {
  DosChDir(entry, 0);
  RefillAfterMove(hwndDlg);
}

void ShowSelectedFile(HWND hwndDlg, PCSZ entry) {
  RefreshCurrentPath(AppState.currentPath);
  SetFileName(hwndDlg, Join(AppState.currentPath, entry));
}

void ToggleHidden(HWND hwndDlg) {
  AppState.listHidden = AppState.listHidden == 0 ? 1 : 0;
  FillBothLists(hwndDlg);
}

MRESULT InitDialog(HWND hwndDlg) {
  AppState.listHidden = calendarSettings.includeHidden;
  std::strcpy(AppState.filePattern, kEveryName);
  FillDriveList(hwndDlg, AppState.currentPath);
  FillBothLists(hwndDlg);
  WinSendDlgItemMsg(hwndDlg, IDC_INCLUDE_HIDDEN, BM_SETCHECK, MPFROMUSHORT(AppState.listHidden),
                    MPVOID);
  WinSendDlgItemMsg(hwndDlg, IDC_FILE_NAME, EM_SETTEXTLIMIT, MPFROMUSHORT(kFieldTextLimit), MPVOID);
  WinSetDlgItemText(hwndDlg, IDC_FILE_NAME, AppState.currentPath);
  return FALSE;  // the dialog manager places the focus
}

// Every notification of a list first reads its selected item; only these
// use it. A single click moves nothing: Enter (or a double click) does.
bool ActOnList(HWND hwndDlg, USHORT id, USHORT code) {
  const SHORT selected =
      SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, id, LM_QUERYSELECTION, MPVOID, MPVOID));
  char entry[CCHMAXPATH] = {};
  WinSendDlgItemMsg(hwndDlg, id, LM_QUERYITEMTEXT, MPFROM2SHORT(selected, CCHMAXPATH),
                    MPFROMP(entry));
  const bool hasEntry = selected >= 0;
  switch (id) {
    case IDC_DRIVES:
      if (code != LN_ENTER) return false;
      if (hasEntry) ChangeDrive(hwndDlg, selected);
      return true;
    case IDC_DIRECTORIES:
      if (code != LN_ENTER) return false;
      if (hasEntry) ChangeDirectory(hwndDlg, entry);
      return true;
    case IDC_FILES:
      if (code == LN_SELECT) {
        if (hasEntry) ShowSelectedFile(hwndDlg, entry);
        return true;
      }
      if (code != LN_ENTER) return false;
      AcceptOnEnter(hwndDlg);
      return true;
    default:
      return false;
  }
}

MRESULT ControlNotification(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  const USHORT id = USHORT1FROMMP(mp1);
  const USHORT code = USHORT2FROMMP(mp1);
  switch (id) {
    case IDC_DRIVES:
    case IDC_DIRECTORIES:
    case IDC_FILES:
      if (ActOnList(hwndDlg, id, code)) return 0;
      break;
    case IDC_INCLUDE_HIDDEN:
      if (code != BN_CLICKED) break;
      ToggleHidden(hwndDlg);
      return 0;
    default:
      break;
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

MRESULT Command(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (USHORT1FROMMP(mp1)) {
    case DID_OK:
      AcceptOnOk(hwndDlg);
      return 0;
    case DID_CANCEL:
      // includeHidden keeps its value, whatever the check box shows.
      WinDismissDlg(hwndDlg, kNoFileChosen);
      return 0;
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

}  // namespace

void FillDriveList(HWND hwndDlg, char (&currentPath)[CCHMAXPATH]) {
  USHORT current = 0;
  ULONG map = 0;
  DosQCurDisk(&current, &map);
  RefreshCurrentPath(currentPath);
  EmptyList(hwndDlg, IDC_DRIVES);
  SHORT currentPosition = LIT_NONE;
  for (USHORT bit = 0; bit < MAX_DRIVES; ++bit) {
    if ((map & (ULONG{1} << bit)) == 0) continue;
    const auto drive = static_cast<USHORT>(bit + 1);
    char root[CCHMAXPATH] = {};
    DosQDriveRoot(drive, root, sizeof root);
    const SHORT at = SHORT1FROMMR(WinSendDlgItemMsg(
        hwndDlg, IDC_DRIVES, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(DriveEntryText(root))));
    WinSendDlgItemMsg(hwndDlg, IDC_DRIVES, LM_SETITEMDESCRIPTION, MPFROMSHORT(at), MPFROMP(root));
    if (drive == current) currentPosition = at;
  }
  // Only marks the drive: its LN_SELECT does nothing.
  if (currentPosition >= 0)
    WinSendDlgItemMsg(hwndDlg, IDC_DRIVES, LM_SELECTITEM, MPFROMSHORT(currentPosition),
                      MPFROMSHORT(TRUE));
}

void FillDirectoryList(HWND hwndDlg, char (&currentPath)[CCHMAXPATH], USHORT hidden) {
  FillDirectories(hwndDlg, currentPath, hidden, false);
}

void FillFileList(HWND hwndDlg, PCSZ pattern, USHORT hidden) {
  EmptyList(hwndDlg, IDC_FILES);
  // The file mask never finds a directory.
  FillFiles(hwndDlg,
            Search(pattern, MaskWithHidden(kFileMask, hidden), {false, true, false}).files);
}

MRESULT FILEDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return InitDialog(hwndDlg);
    case WM_CONTROL:
      return ControlNotification(hwndDlg, msg, mp1, mp2);
    case WM_COMMAND:
      return Command(hwndDlg, msg, mp1, mp2);
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

// The file chooser, "Choose File to Datestamp": drives, directories and
// files in three lists, a File Name field that takes a name or a pattern,
// and whether hidden entries are listed. It walks the file system by
// changing the platform's current drive and directory, which stay as the
// user left them.
#pragma once

#include "platform/dos.h"
#include "platform/win.h"

// The dialog's result when a file was chosen: its fully qualified name is
// then in AppState.chosenPath. Cancelled, it ends with 0.
inline constexpr USHORT kFileChosen = 1;
inline constexpr USHORT kNoFileChosen = 0;

MRESULT FILEDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);

// The three lists, each emptied first. The drive list marks the current
// drive; the directory list lists the subdirectories, headed by "/" below a
// drive's root; both first refresh `currentPath` from the current drive
// and directory. The file list lists the files that match `pattern` in the
// current directory. A non-zero `hidden` lists hidden entries too. A list
// too short for every name holds those that sort first and says after its
// last item how many more there are and how to reach them.
void FillDriveList(HWND hwndDlg, char (&currentPath)[CCHMAXPATH]);
void FillDirectoryList(HWND hwndDlg, char (&currentPath)[CCHMAXPATH], USHORT hidden);
void FillFileList(HWND hwndDlg, PCSZ pattern, USHORT hidden);

// The templates of the file tool: the file chooser, the Change File Date
// dialog and its help page.
#include "platform/dlg.h"
#include "resources/ids.h"
#include "resources/templates.h"

namespace {

// Plain caption text. With neither WS_TABSTOP nor WS_GROUP, it is skipped by the Tab key and stays
// in the group of the control before it.
constexpr ULONG kLabel = SS_TEXT | DT_LEFT | WS_VISIBLE;
// WS_GROUP makes each heading start a group of its own, so a list box that follows the headings
// belongs to the group of the last of them.
constexpr ULONG kHeading = SS_TEXT | DT_CENTER | WS_GROUP | WS_VISIBLE;
// Each list is a tab stop; the chooser adds LS_HORZSCROLL for the two lists whose names can be
// wider than the box.
constexpr ULONG kList = WS_TABSTOP | WS_VISIBLE;
// An automatic check box flips its own mark when clicked, so the dialog's code has only to read or
// preset the state.
constexpr ULONG kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// Carries no WS_GROUP. The chooser adds it to each of its buttons, which keeps the arrow keys from
// moving between them; the Change File Date dialog uses the style as it stands.
constexpr ULONG kButton = BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE;

// Coordinates are dialog units with y counted up from the bottom edge: the buttons at y 5 are the
// lowest row and the headings at y 121 the highest. The Drives list starts at 55 and is 64 high,
// so it ends at 119, two units under its heading. The order of the rows is also the order in which
// Tab visits the controls, so moving a row changes the keyboard path even when its place on the
// screen stays the same.
constexpr DlgItemTemplate kChooserItems[] = {
    {WC_STATIC, ID_NONE, "Drives", 6, 121, 28, 8, kHeading},
    {WC_STATIC, ID_NONE, "Directories", 42, 121, 80, 8, kHeading},
    {WC_STATIC, ID_NONE, "Files", 126, 121, 122, 8, kHeading},
    {WC_LISTBOX, IDC_DRIVES, "", 6, 55, 28, 64, kList},
    {WC_LISTBOX, IDC_DIRECTORIES, "", 38, 55, 100, 68, kList | LS_HORZSCROLL},
    {WC_LISTBOX, IDC_FILES, "", 142, 55, 142, 68, kList | LS_HORZSCROLL},
    {WC_BUTTON, IDC_INCLUDE_HIDDEN, "Include Hidden Files", 6, 40, 120, 10, kCheck | WS_GROUP},
    {WC_STATIC, ID_NONE, "File Name", 6, 25, 44, 8, kLabel | WS_GROUP},
    {WC_ENTRYFIELD, IDC_FILE_NAME, "", 60, 25, 222, 8,
     ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | WS_VISIBLE},
    {WC_BUTTON, DID_OK, "~OK", 71, 5, 50, 12, kButton | WS_GROUP},
    {WC_BUTTON, DID_CANCEL, "~CANCEL", 164, 5, 50, 12, kButton | WS_GROUP},
};

// Statics with an id start empty and can be given their text while the dialog runs; the captions
// carry ID_NONE and stay fixed. The three date values stand at x 5, 100 and 190, the same as the
// captions above them, so a column has to be moved in both rows. The check box label ends in a
// dash because IDC_CURRENT_DATE, at x 173 on the same row, reads on from it. No row sets WS_GROUP,
// so all the controls form one group.
constexpr DlgItemTemplate kChangeDateItems[] = {
    {WC_STATIC, IDC_FILE_PATH, "", 5, 125, 275, 10, kLabel},
    {WC_STATIC, ID_NONE, "Creation", 5, 114, 95, 10, kLabel},
    {WC_STATIC, ID_NONE, "Last Written", 100, 114, 90, 10, kLabel},
    {WC_STATIC, ID_NONE, "Last Accessed", 190, 114, 90, 10, kLabel},
    {WC_STATIC, IDC_CREATION, "", 5, 105, 95, 10, kLabel},
    {WC_STATIC, IDC_LAST_WRITE, "", 100, 105, 90, 10, kLabel},
    {WC_STATIC, IDC_LAST_ACCESS, "", 190, 105, 90, 10, kLabel},
    {WC_STATIC, IDC_SIZES, "", 5, 93, 275, 10, kLabel},
    {WC_STATIC, IDC_ATTRIBUTE, "", 5, 85, 275, 10, kLabel},
    {WC_STATIC, ID_NONE, "Year", 15, 75, 70, 8, kLabel},
    {WC_STATIC, ID_NONE, "Month", 65, 75, 80, 8, kLabel},
    {WC_STATIC, ID_NONE, "Day", 140, 75, 70, 8, kLabel},
    {WC_STATIC, ID_NONE, "Hour ", 190, 75, 70, 8, kLabel},
    {WC_STATIC, ID_NONE, "Minute", 236, 75, 44, 8, kLabel},
    {WC_LISTBOX, IDC_YEAR, "", 15, 33, 40, 45, kList},
    {WC_LISTBOX, IDC_MONTH, "", 65, 33, 65, 45, kList},
    {WC_LISTBOX, IDC_DAY, "", 140, 33, 35, 45, kList},
    {WC_LISTBOX, IDC_HOUR, "", 190, 33, 35, 45, kList},
    {WC_LISTBOX, IDC_MINUTE, "", 236, 33, 35, 45, kList},
    {WC_BUTTON, IDC_USE_CURRENT_DATE, "Datestamp file with Current Date - ", 10, 20, 165, 10,
     kCheck},
    {WC_STATIC, IDC_CURRENT_DATE, "", 173, 20, 90, 10, kLabel},
    {WC_BUTTON, DID_OK, "~OK", 55, 4, 40, 12, kButton},
    {WC_BUTTON, DID_CANCEL, "~CANCEL", 125, 4, 40, 12, kButton},
    {WC_BUTTON, IDC_HELP, "~HELP", 195, 4, 40, 12, kButton},
};

// The same bits as kLabel. The help page is one static per line of text, placed ten units apart
// for most of its length, so rewording a paragraph means breaking the lines again by hand.
constexpr ULONG kHelpLine = SS_TEXT | DT_LEFT | WS_VISIBLE;

// The lines keep their trailing blanks.
constexpr DlgItemTemplate kHelpItems[] = {
    {WC_STATIC, ID_NONE, "Datestamp File", 5, 189, 200, 8, SS_TEXT | DT_CENTER | WS_VISIBLE},
    {WC_STATIC, ID_NONE, "                                          ", 5, 180, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "   Select  OKAY  to change the file's date", 5, 170, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "and time to the date and time indicated   ", 5, 160, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "by the scrollable list boxes.   If the    ", 5, 150, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "'Datestamp File with Current Date' box is ", 5, 140, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "checked, the file will be datestamped with", 5, 130, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "the current system date and time.         ", 5, 120, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "                                          ", 5, 110, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "   File information shown includes the    ", 5, 100, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "current date and time stamp, the numeric  ", 5, 90, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "value of the attribute, the file size, the", 5, 80, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "amount of disk space actually allocated to the", 5, 70, 200, 8,
     kHelpLine},
    {WC_STATIC, ID_NONE, "file, and the percent of wasted space (slack).", 5, 60, 200, 8,
     kHelpLine},
    {WC_STATIC, ID_NONE, "                                         ", 5, 50, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "   The 'Creation' and 'Last Access' dates ", 5, 40, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "and times will only be valued for disks   ", 5, 30, 200, 8, kHelpLine},
    {WC_STATIC, ID_NONE, "formatted with HPFS.                      ", 5, 20, 200, 8, kHelpLine},
    {WC_BUTTON, DID_OK, "Okay", 85, 3, 40, 12,
     BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE},
};

}  // namespace

// A const object is private to its file unless it was declared extern first; the declaration in
// templates.h is what lets directory.cpp take the address. The size must hold every item: the file
// list ends at 142 + 142 = 284 of 285 units, the headings at 121 + 8 = 129 of 135. The item table
// is passed without a count, so a new row needs no other change here.
const DlgTemplate ChooseFileDialogTemplate = {DLG_CHOOSE_FILE,
                                              437,
                                              "Choose File to Datestamp",
                                              8,
                                              8,
                                              285,
                                              135,
                                              WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
                                              FCF_TITLEBAR | FCF_DLGBORDER,
                                              kChooserItems};

// The path, size and attribute lines run from 5 to 5 + 275 = 280, the full width, so widening them
// means widening the dialog too. The path line ends at 125 + 10 = 135 of 140 units.
const DlgTemplate ChangeDateDialogTemplate = {DLG_CHANGE_DATE,
                                              437,
                                              "Change File Date",
                                              10,
                                              30,
                                              280,
                                              140,
                                              FS_DLGBORDER,
                                              FCF_TITLEBAR | FCF_DLGBORDER,
                                              kChangeDateItems};

// The title bar is left without text, the heading being the first item instead. That item ends at
// 189 + 8 = 197 of 200 units, and the lines at 5 + 200 = 205, the full width.
const DlgTemplate DatestampHelpDialogTemplate = {
    DLG_DATESTAMP_HELP, 437, "", 32, 32, 205, 200, FS_DLGBORDER, FCF_TITLEBAR, kHelpItems};

/*
 * Lays out the About box and the configuration dialog as constant tables, with no code that runs.
 * Each item gives a window class, an id, a text, a position, a size and style flags, and each
 * template ties an item array to the dialog's own frame. Positions count upwards from the bottom
 * left corner, so the item with the largest y stands at the top.
 */
#include "platform/dlg.h"
#include "resources/ids.h"
#include "resources/templates.h"

namespace {

constexpr ULONG kText = SS_TEXT | DT_LEFT | DT_TOP | WS_VISIBLE;

// The text "#1" makes the static control show the icon whose resource id is 1, the value of
// ID_RESOURCES.
constexpr DlgItemTemplate kAboutItems[] = {
    {WC_STATIC, ID_NONE, "Dayloom", 10, 50, 180, 8, kText},
    {WC_STATIC, ID_NONE, "#1", 8, 65, 0, 0, SS_ICON | WS_VISIBLE},
    {WC_STATIC, ID_NONE, "A desktop calendar with a clock,", 10, 38, 180, 8, kText},
    {WC_STATIC, ID_NONE, "the next holiday, the shopping days", 10, 28, 180, 8, kText},
    {WC_STATIC, ID_NONE, "to Christmas and a file datestamp tool.", 10, 18, 180, 8, kText},
    {WC_BUTTON, DID_OK, "Okay", 80, 2, 40, 12,
     BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE},
};
// The build stops if the flags no longer combine to exactly this value.
static_assert((SS_ICON | WS_VISIBLE) == 0x80000003);
static_assert((BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE) == 0x80030400);

constexpr ULONG kList = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG kCheck = BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP;
// Without WS_GROUP, which OK adds for itself; CANCEL does not, and so stays in the group OK
// begins.
constexpr ULONG kButton = BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE | WS_TABSTOP;

// y is an item's lower edge: the month list at 22, 40 high, ends at 62, just under its heading at
// 65.
constexpr DlgItemTemplate kConfigItems[] = {
    {WC_STATIC, ID_NONE, "Colors", 58, 130, 30, 8, kText},
    {WC_STATIC, ID_NONE, "Foreground", 10, 122, 50, 8, kText},
    {WC_STATIC, ID_NONE, "Backgound", 90, 122, 50, 8, kText},
    {WC_STATIC, ID_NONE, "Font Size", 170, 122, 50, 8, kText},
    {WC_LISTBOX, IDC_FOREGROUND, "", 10, 80, 70, 40, kList},
    {WC_LISTBOX, IDC_BACKGROUND, "", 90, 80, 70, 40, kList},
    {WC_LISTBOX, IDC_CELL_SIZE, "", 170, 80, 70, 40, kList},
    {WC_STATIC, ID_NONE, "Enter Your Birthday", 151, 65, 90, 8, kText},
    // No list shows its text: it tells the two under one heading apart to a
    // screen reader.
    {WC_LISTBOX, IDC_BIRTH_MONTH, "Month", 130, 22, 70, 40, kList},
    {WC_LISTBOX, IDC_BIRTH_DAY, "Day", 210, 22, 45, 40, kList},
    {WC_BUTTON, IDC_SAVE_POSITION, "Save Window Position", 5, 43, 120, 10, kCheck},
    {WC_BUTTON, IDC_SAVE_TO_DISK, "Save values to disk", 5, 30, 112, 10, kCheck},
    {WC_BUTTON, DID_OK, "OK", 70, 5, 40, 12, kButton | WS_GROUP},
    {WC_BUTTON, DID_CANCEL, "CANCEL", 150, 5, 40, 12, kButton},
};

}  // namespace

const DlgTemplate AboutDialogTemplate = {
    DLG_ABOUT,     437,        "", 32, 32, 200, 88, WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
    FCF_DLGBORDER, kAboutItems};
static_assert((WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER) == 0x14000080);

// Unlike the About box it has a title bar, so its title is given.
const DlgTemplate ConfigDialogTemplate = {
    DLG_CONFIG,  437, "Configuration", 10, 30, 280, 140, FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER,
    kConfigItems};

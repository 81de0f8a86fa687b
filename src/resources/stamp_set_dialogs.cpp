// The templates for a set of files stamped at once: the decision after the
// first was stamped, and the set's progress and account.
#include "platform/dlg.h"
#include "resources/ids.h"
#include "resources/templates.h"

namespace {

// Without WS_TABSTOP, Tab passes over the labels and stops only at the buttons and the list box.
constexpr ULONG kLabel = SS_TEXT | DT_LEFT | WS_VISIBLE;
constexpr ULONG kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// BS_DEFAULT lets Enter press this button while no other push button has the focus, so a dialog
// gives it to a single button.
constexpr ULONG kDefaultButton = kButton | BS_DEFAULT;

// Coordinates are dialog units from the lower left corner, so the item with the highest y stands
// at the top. The three buttons, 76 wide with gaps of 12, end at 182 + 76 = 258, the labels' right
// edge. Stop has the id DID_CANCEL, which Esc sends too.
constexpr DlgItemTemplate kSameStampItems[] = {
    {WC_STATIC, IDC_SAME_FILE, "", 6, 50, 252, 8, kLabel},
    {WC_STATIC, IDC_SAME_CHANGED, "", 6, 40, 252, 8, kLabel},
    {WC_STATIC, IDC_SAME_QUESTION, "", 6, 26, 252, 8, kLabel},
    {WC_BUTTON, IDC_SAME_FOR_ALL, "~Same for All", 6, 6, 76, 12, kDefaultButton},
    {WC_BUTTON, IDC_ONE_AT_A_TIME, "~One at a Time", 94, 6, 76, 12, kButton},
    {WC_BUTTON, DID_CANCEL, "S~top", 182, 6, 76, 12, kButton},
};

// The button stops the run, and once it is over ("~OK") closes the account.
constexpr DlgItemTemplate kStampSetItems[] = {
    {WC_STATIC, IDC_SET_SUMMARY, "", 6, 134, 288, 8, kLabel},
    {WC_STATIC, IDC_SET_LEFT, "", 6, 124, 288, 8, kLabel},
    {WC_BUTTON, DID_CANCEL, "~Stop", 125, 5, 50, 12, kDefaultButton},
    {WC_STATIC, ID_NONE, "Not stamped", 6, 110, 288, 8, kLabel},
    {WC_LISTBOX, IDC_SET_NOT_STAMPED, "", 6, 24, 288, 84, WS_TABSTOP | WS_VISIBLE | LS_HORZSCROLL},
};

}  // namespace

const DlgTemplate SameStampDialogTemplate = {DLG_SAME_STAMP,
                                             437,
                                             "Datestamp File",
                                             20,
                                             40,
                                             264,
                                             64,
                                             FS_DLGBORDER,
                                             FCF_TITLEBAR | FCF_DLGBORDER,
                                             kSameStampItems};

// The size must hold the items: labels and list end at 6 + 288 = 294 of 300, and the button is
// centred at (300 - 50) / 2 = 125. The list's top, 24 + 84 = 108, stays 2 units below its label.
const DlgTemplate StampSetDialogTemplate = {DLG_STAMP_SET,
                                            437,
                                            "Datestamp Files",
                                            10,
                                            20,
                                            300,
                                            150,
                                            FS_DLGBORDER,
                                            FCF_TITLEBAR | FCF_DLGBORDER,
                                            kStampSetItems};

// Helpers shared by the configuration tests: the one queue of the process,
// and reading list boxes and check boxes of a dialog back by messages.
#pragma once

#include <string>
#include <vector>

#include "platform/dlg.h"
#include "platform/win.h"

namespace config_test {

std::vector<std::string> ListItems(HWND hwndDlg, USHORT idList);
SHORT Selection(HWND hwndDlg, USHORT idList);
std::string SelectedText(HWND hwndDlg, USHORT idList);  // "" when nothing is selected
void Select(HWND hwndDlg, USHORT idList, SHORT position);
bool Checked(HWND hwndDlg, USHORT idButton);
// A click on the control's widget, as the user's mouse does it.
void Click(HWND hwndDlg, USHORT idControl);
// A push button's command, as pressing it sends it.
void Press(HWND hwndDlg, USHORT idButton);

}  // namespace config_test

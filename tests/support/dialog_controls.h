// Reading a dialog's list boxes and check boxes back by messages, and
// acting on its controls as the user and the buttons do.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "platform/win.h"

namespace dialog_controls {

std::vector<std::string> ListItems(HWND hwndDlg, USHORT idList);
SHORT Selection(HWND hwndDlg, USHORT idList);
std::string SelectedText(HWND hwndDlg, USHORT idList);  // "" when nothing is selected
void Select(HWND hwndDlg, USHORT idList, SHORT position);
bool Checked(HWND hwndDlg, USHORT idButton);
std::string ItemText(HWND hwndDlg, USHORT idItem);
// The widgets a user sees: a dialog's by its template id, a control's by its
// dialog and id; nullptr when there is none.
QWidget* DialogWidget(USHORT idDlg);
QWidget* ControlWidget(HWND hwndDlg, USHORT idControl);
// A click on the control's widget, as the user's mouse does it.
void Click(HWND hwndDlg, USHORT idControl);
// A push button's command, as pressing it sends it.
void Press(HWND hwndDlg, USHORT idButton);

}  // namespace dialog_controls

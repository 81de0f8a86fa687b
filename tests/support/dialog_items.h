// Reading a dialog's controls back by their messages, and reaching their
// widgets as a user's mouse and keys do.
#pragma once

#include <QMessageBox>
#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "platform/win.h"

namespace dialog_items {

std::vector<std::string> ListItems(HWND hwndDlg, USHORT idList);
SHORT Selection(HWND hwndDlg, USHORT idList);
std::string SelectedText(HWND hwndDlg, USHORT idList);  // "" when nothing is selected
void Select(HWND hwndDlg, USHORT idList, SHORT position);
bool Checked(HWND hwndDlg, USHORT idButton);
// The text of a control, as WinQueryDlgItemText gives it.
std::string ItemText(HWND hwndDlg, USHORT idItem);

// The widget of a dialog loaded from template `id` ("dialog-<id>"), and of
// control `idControl` of a dialog ("control-<id>"); nullptr when there is none.
QWidget* DialogWidget(USHORT id);
QWidget* ControlWidget(HWND hwndDlg, USHORT idControl);

// Where a list's item shows in its view's viewport, once the view has
// caught up with the list.
QRect ItemRect(HWND hwndDlg, USHORT idList, SHORT position);
// The message box on the screen, or nullptr.
QMessageBox* ShownMessageBox();

// A click on the control's widget, as the user's mouse does it, and the
// turn of the loop that follows it.
void Click(HWND hwndDlg, USHORT idControl);
// A push button's command, as pressing it sends it.
void Press(HWND hwndDlg, USHORT idButton);

}  // namespace dialog_items

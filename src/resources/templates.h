// The dialog templates and the other resources of the program.
#pragma once

#include "platform/resource.h"

// A const object at namespace scope is local to its file unless declared extern first, so a file
// that defines one of these must include this header.
extern const MenuTemplate MainMenu;
extern const AccelTable MainAccelerators;
extern const IconResource MainIcon;
extern const DlgTemplate AboutDialogTemplate;
extern const DlgTemplate ConfigDialogTemplate;
extern const DlgTemplate ChooseFileDialogTemplate;
extern const DlgTemplate ChangeDateDialogTemplate;
extern const DlgTemplate DatestampHelpDialogTemplate;
extern const DlgTemplate SameStampDialogTemplate;
extern const DlgTemplate StampSetDialogTemplate;

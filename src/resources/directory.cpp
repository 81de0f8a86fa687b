/*
 * Gathers the program's menus, accelerator tables, icons and dialogs into the one directory object
 * the platform receives.
 */
#include "resources/directory.h"

#include "resources/templates.h"

namespace {

const MenuTemplate kMenus[] = {MainMenu};
const AccelTable kAccelTables[] = {MainAccelerators};
const IconResource kIcons[] = {MainIcon};
// Held by address, unlike the other kinds; a new dialog must be added here to be in the directory.
const DlgTemplate* const kDialogs[] = {&AboutDialogTemplate,         &ConfigDialogTemplate,
                                       &ChooseFileDialogTemplate,    &ChangeDateDialogTemplate,
                                       &DatestampHelpDialogTemplate, &SameStampDialogTemplate,
                                       &StampSetDialogTemplate};

}  // namespace

const ResourceDirectory ProgramResources = {kMenus, kAccelTables, kIcons, kDialogs};

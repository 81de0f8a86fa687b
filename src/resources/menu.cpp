/*
 * Builds the menu bar with its two pull-downs, and the accelerator table, as constants. An item
 * and its key carry the same command id, so the window handles both in one place. The key named
 * after the tab in an item's text is only a label: the entry in kAccelerators makes it work, and
 * the two must be changed together.
 */
#include "resources/ids.h"
#include "resources/templates.h"

namespace {

constexpr MenuItem Item(PCSZ text, USHORT cmd) {
  return {MIS_TEXT, 0, cmd, text, {}};
}
// Disabled, so that it can't be chosen.
constexpr MenuItem Separator() {
  return {MIS_SEPARATOR, MIA_DISABLED, MIT_SEPARATOR_ID, "", {}};
}

constexpr MenuItem kActions[] = {
    Item("~Configure ...\tCtrl+C", CMD_CONFIGURE),
    Item("~Datestamp File...\tCtrl+D", CMD_DATESTAMP),
    Separator(),
    Item("A~bout ...\tCtrl+B", CMD_ABOUT),
    Item("E~xit\tCtrl+X", CMD_EXIT),
};

constexpr MenuItem kDateActions[] = {
    Item("~Next Month\tCtrl+N", CMD_NEXT_MONTH),
    Item("~Previous Month\tCtrl+P", CMD_PREVIOUS_MONTH),
    Separator(),
    Item("Next ~Year\tCtrl+Y", CMD_NEXT_YEAR),
    Item("Pre~vious Year\tCtrl+V", CMD_PREVIOUS_YEAR),
    Separator(),
    Item("~Return to Current Date\tCtrl+R", CMD_CURRENT_DATE),
    Separator(),
};

constexpr MenuItem kBar[] = {
    {MIS_TEXT | MIS_SUBMENU, 0, IDM_ACTIONS, "~Actions", kActions},
    {MIS_TEXT | MIS_SUBMENU, 0, IDM_DATE_ACTIONS, "~Date Actions", kDateActions},
};

// AF_CHAR 0x01, AF_VIRTUALKEY 0x02 and AF_CONTROL 0x10.
constexpr USHORT kCtrlChar = AF_CHAR | AF_VIRTUALKEY | AF_CONTROL;
static_assert(kCtrlChar == 0x0013);

// CMD_EXIT has two keys, F3 and Ctrl+X; the menu shows the second.
constexpr AccelEntry kAccelerators[] = {
    {AF_VIRTUALKEY, VK_F3, CMD_EXIT},     {kCtrlChar, 'n', CMD_NEXT_MONTH},
    {kCtrlChar, 'p', CMD_PREVIOUS_MONTH}, {kCtrlChar, 'y', CMD_NEXT_YEAR},
    {kCtrlChar, 'v', CMD_PREVIOUS_YEAR},  {kCtrlChar, 'r', CMD_CURRENT_DATE},
    {kCtrlChar, 'c', CMD_CONFIGURE},      {kCtrlChar, 'd', CMD_DATESTAMP},
    {kCtrlChar, 'b', CMD_ABOUT},          {kCtrlChar, 'x', CMD_EXIT},
};

}  // namespace

const MenuTemplate MainMenu = {ID_RESOURCES, kBar};
const AccelTable MainAccelerators = {ID_RESOURCES, 437, kAccelerators};

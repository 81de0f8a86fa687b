// Resource, dialog, control and command ids.
#pragma once

#include "platform/os2def.h"

// One number serves three kinds of resource, since the directory keeps each kind in a list of its
// own.
inline constexpr USHORT ID_RESOURCES = 1;  // menu, accelerator table and icon

// Equal to ID_RESOURCES without conflict: this one names an entry within the menu, not a resource.
inline constexpr USHORT IDM_ACTIONS = 1;
inline constexpr USHORT IDM_DATE_ACTIONS = 2;

// Commands start at 10, clear of the two menu ids above and of the standard DID_OK (1) and
// DID_CANCEL (2).
inline constexpr USHORT CMD_NEXT_MONTH = 10;
inline constexpr USHORT CMD_PREVIOUS_MONTH = 11;
inline constexpr USHORT CMD_NEXT_YEAR = 12;
inline constexpr USHORT CMD_PREVIOUS_YEAR = 13;
inline constexpr USHORT CMD_CURRENT_DATE = 14;
inline constexpr USHORT CMD_DATESTAMP = 15;
inline constexpr USHORT CMD_CONFIGURE = 16;
inline constexpr USHORT CMD_ABOUT = 17;
inline constexpr USHORT CMD_EXIT = 18;

// Dialogs from 200 up take round hundreds, and their controls count on from there: DLG_CONFIG is
// 300, its controls 301 to 307.
inline constexpr USHORT DLG_ABOUT = 100;
inline constexpr USHORT DLG_DATESTAMP_HELP = 102;
inline constexpr USHORT DLG_CHOOSE_FILE = 200;
inline constexpr USHORT DLG_CONFIG = 300;
inline constexpr USHORT DLG_CHANGE_DATE = 400;
inline constexpr USHORT DLG_SAME_STAMP = 500;
inline constexpr USHORT DLG_STAMP_SET = 600;

// The file chooser.
inline constexpr USHORT IDC_DRIVES = 201;
inline constexpr USHORT IDC_DIRECTORIES = 202;
inline constexpr USHORT IDC_FILES = 203;
inline constexpr USHORT IDC_FILE_NAME = 204;
inline constexpr USHORT IDC_INCLUDE_HIDDEN = 205;

// The configuration dialog. The numbers do not follow its layout: the birthday lists, 305 and 306,
// fall between the two check boxes, 304 and 307.
inline constexpr USHORT IDC_FOREGROUND = 301;
inline constexpr USHORT IDC_BACKGROUND = 302;
inline constexpr USHORT IDC_CELL_SIZE = 303;
inline constexpr USHORT IDC_SAVE_POSITION = 304;
inline constexpr USHORT IDC_BIRTH_MONTH = 305;
inline constexpr USHORT IDC_BIRTH_DAY = 306;
inline constexpr USHORT IDC_SAVE_TO_DISK = 307;

// The Change File Date dialog.
inline constexpr USHORT IDC_HELP = 101;
// The dialog's other controls follow its own id, 400; only the help button above stands outside
// that range.
inline constexpr USHORT IDC_YEAR = 401;
inline constexpr USHORT IDC_MONTH = 402;
inline constexpr USHORT IDC_DAY = 403;
inline constexpr USHORT IDC_HOUR = 404;
inline constexpr USHORT IDC_MINUTE = 405;
inline constexpr USHORT IDC_USE_CURRENT_DATE = 406;
inline constexpr USHORT IDC_CURRENT_DATE = 407;
inline constexpr USHORT IDC_FILE_PATH = 408;
inline constexpr USHORT IDC_CREATION = 409;
inline constexpr USHORT IDC_LAST_WRITE = 410;
inline constexpr USHORT IDC_LAST_ACCESS = 411;
inline constexpr USHORT IDC_SIZES = 412;
inline constexpr USHORT IDC_ATTRIBUTE = 413;

// The decision for a set of files, after the first was stamped.
inline constexpr USHORT IDC_SAME_FILE = 501;
inline constexpr USHORT IDC_SAME_CHANGED = 502;
inline constexpr USHORT IDC_SAME_QUESTION = 503;
inline constexpr USHORT IDC_SAME_FOR_ALL = 504;
inline constexpr USHORT IDC_ONE_AT_A_TIME = 505;

// The set's progress and its account.
inline constexpr USHORT IDC_SET_SUMMARY = 601;
inline constexpr USHORT IDC_SET_LEFT = 602;
inline constexpr USHORT IDC_SET_NOT_STAMPED = 603;

// The largest USHORT, shared by many labels. Looking it up with WinWindowFromID would give just
// the first of them created, so a control the program must reach needs an id of its own.
inline constexpr USHORT ID_NONE = 0xFFFF;  // controls that are never addressed

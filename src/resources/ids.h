// Resource, dialog, control and command ids.
#pragma once

#include "platform/os2def.h"

inline constexpr USHORT ID_RESOURCES = 1;  // menu, accelerator table and icon

inline constexpr USHORT IDM_ACTIONS = 1;
inline constexpr USHORT IDM_DATE_ACTIONS = 2;

inline constexpr USHORT CMD_NEXT_MONTH = 10;
inline constexpr USHORT CMD_PREVIOUS_MONTH = 11;
inline constexpr USHORT CMD_NEXT_YEAR = 12;
inline constexpr USHORT CMD_PREVIOUS_YEAR = 13;
inline constexpr USHORT CMD_CURRENT_DATE = 14;
inline constexpr USHORT CMD_DATESTAMP = 15;
inline constexpr USHORT CMD_CONFIGURE = 16;
inline constexpr USHORT CMD_ABOUT = 17;
inline constexpr USHORT CMD_EXIT = 18;

inline constexpr USHORT DLG_ABOUT = 100;
inline constexpr USHORT DLG_CONFIG = 300;

inline constexpr USHORT IDC_FOREGROUND = 301;
inline constexpr USHORT IDC_BACKGROUND = 302;
inline constexpr USHORT IDC_CELL_SIZE = 303;
inline constexpr USHORT IDC_SAVE_POSITION = 304;
inline constexpr USHORT IDC_BIRTH_MONTH = 305;
inline constexpr USHORT IDC_BIRTH_DAY = 306;
inline constexpr USHORT IDC_SAVE_TO_DISK = 307;

inline constexpr USHORT ID_NONE = 0xFFFF;  // controls that are never addressed

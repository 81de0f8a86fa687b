// Resources as constant data: menus, accelerator tables, icons and dialog
// templates. The program hands its own set to the platform at start-up.
#pragma once

#include <span>

#include "platform/os2def.h"

// Menu item styles and attributes.
inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIA_DISABLED = 0x4000;
inline constexpr USHORT MIT_SEPARATOR_ID = 0xFFFF;

struct MenuItem {
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  PCSZ text;  // "~" marks the mnemonic, a tab starts the key hint
  std::span<const MenuItem> submenu;
};

struct MenuTemplate {
  USHORT id;
  std::span<const MenuItem> items;
};

// Accelerator flags and the virtual keys the program binds.
inline constexpr USHORT AF_CHAR = 0x0001;
inline constexpr USHORT AF_VIRTUALKEY = 0x0002;
inline constexpr USHORT AF_SHIFT = 0x0008;
inline constexpr USHORT AF_CONTROL = 0x0010;
inline constexpr USHORT AF_ALT = 0x0020;
inline constexpr USHORT VK_ENTER = 0x1E;
inline constexpr USHORT VK_F1 = 0x20;
inline constexpr USHORT VK_F3 = 0x22;

struct AccelEntry {
  USHORT fs;
  USHORT key;
  USHORT cmd;
};

struct AccelTable {
  USHORT id;
  USHORT codepage;
  std::span<const AccelEntry> entries;
};

// A 16-colour icon: 4 bits a pel, rows top first, high nibble the left pel;
// the AND mask (transparency) and XOR mask stacked in one monochrome bitmap
// of twice the height, AND half first, 1 bit a pel, high bit the left pel.
struct IconResource {
  USHORT id;
  USHORT cx;
  USHORT cy;
  USHORT xHotspot;
  USHORT yHotspot;
  std::span<const ULONG> palette;  // 16 entries, 0xRRGGBB
  std::span<const BYTE> colourBits;
  std::span<const BYTE> maskBits;
};

// Window classes of dialog controls.
inline constexpr ULONG WC_BUTTON = 0xFFFF0003;
inline constexpr ULONG WC_STATIC = 0xFFFF0005;
inline constexpr ULONG WC_ENTRYFIELD = 0xFFFF0006;
inline constexpr ULONG WC_LISTBOX = 0xFFFF0007;

// One control of a dialog; position and size in dialog units from the lower
// left of the dialog.
struct DlgItemTemplate {
  ULONG windowClass;
  USHORT id;
  PCSZ text;
  SHORT x;
  SHORT y;
  SHORT cx;
  SHORT cy;
  ULONG style;
};

struct DlgTemplate {
  USHORT id;
  USHORT codepage;
  PCSZ title;
  SHORT x;
  SHORT y;
  SHORT cx;
  SHORT cy;
  ULONG style;
  ULONG fcf;
  std::span<const DlgItemTemplate> items;
};

struct ResourceDirectory {
  std::span<const MenuTemplate> menus;
  std::span<const AccelTable> accelTables;
  std::span<const IconResource> icons;
  std::span<const DlgTemplate* const> dialogs;
};

// The program's own resources, module NULLHANDLE from now on.
void PlatformUseResources(const ResourceDirectory& resources);

// The character surface: a grid of cells (character, attribute) shown in a
// window. Characters are code page 437; an attribute holds the foreground
// colour in its low nibble and the background colour in its high nibble.
#pragma once

#include "platform/os2def.h"

struct VIOCONFIGINFO {
  USHORT cb;
  USHORT adapter;
  USHORT display;
  ULONG cbMemory;
};

inline constexpr USHORT DISPLAY_MONOCHROME = 0;
inline constexpr USHORT DISPLAY_CGA = 1;
inline constexpr USHORT DISPLAY_EGA = 2;
inline constexpr USHORT DISPLAY_VGA = 3;
inline constexpr USHORT DISPLAY_8514A = 7;

// The 16 colours an attribute's nibble names, as 0xRRGGBB.
inline constexpr ULONG VIO_COLOURS[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

USHORT VioCreatePS(HVPS* phvps, SHORT sDepth, SHORT sWidth, SHORT sFormat, SHORT sAttrs,
                   HVPS hvpsReserved);
USHORT VioAssociate(HDC hdc, HVPS hvps);
USHORT VioDestroyPS(HVPS hvps);
USHORT VioGetConfig(USHORT usConfigId, VIOCONFIGINFO* pvioin, HVPS hvps);
USHORT VioSetDeviceCellSize(SHORT sHeight, SHORT sWidth, HVPS hvps);
USHORT VioGetDeviceCellSize(SHORT* psHeight, SHORT* psWidth, HVPS hvps);
// Fills the rectangle with the cell; a line count at or past its height
// clears it all.
USHORT VioScrollUp(USHORT usTopRow, USHORT usLeftCol, USHORT usBotRow, USHORT usRightCol,
                   USHORT cbLines, const BYTE* pbCell, HVPS hvps);
USHORT VioWrtCharStr(PCH pchStr, USHORT cb, USHORT usRow, USHORT usColumn, HVPS hvps);
// Read back along the row; *pcb is the buffer size on entry and the count
// read on return.
USHORT VioReadCharStr(PSZ pchStr, USHORT* pcb, USHORT usRow, USHORT usColumn, HVPS hvps);
USHORT VioReadCellStr(PSZ pchCellStr, USHORT* pcb, USHORT usRow, USHORT usColumn, HVPS hvps);

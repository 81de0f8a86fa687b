// Dialogs built from templates, and the messages of their controls.
#pragma once

#include "platform/resource.h"
#include "platform/win.h"

inline constexpr USHORT DID_OK = 1;
inline constexpr USHORT DID_CANCEL = 2;
inline constexpr USHORT DID_ERROR = 0xFFFF;

// Static styles.
inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_ICON = 0x0003;
inline constexpr ULONG SS_PRIMARYSTYLES = 0x000F;
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_WORDBREAK = 0x4000;

// Button styles, messages and notifications.
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_CHECKBOX = 0x0001;
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
inline constexpr ULONG BS_DEFAULT = 0x0400;
inline constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
inline constexpr USHORT BM_CLICK = 0x0120;
inline constexpr USHORT BM_QUERYCHECK = 0x0124;
inline constexpr USHORT BM_SETCHECK = 0x0125;
inline constexpr USHORT BN_CLICKED = 1;

// Entry field styles, messages and notifications.
inline constexpr ULONG ES_AUTOSCROLL = 0x0004;
inline constexpr ULONG ES_MARGIN = 0x0008;
inline constexpr USHORT EM_SETTEXTLIMIT = 0x0143;
inline constexpr USHORT EN_CHANGE = 0x0004;

// List box styles, messages, item positions and notifications.
inline constexpr ULONG LS_HORZSCROLL = 0x0004;
inline constexpr USHORT LM_QUERYITEMCOUNT = 0x0160;
inline constexpr USHORT LM_INSERTITEM = 0x0161;
inline constexpr USHORT LM_SETTOPINDEX = 0x0162;
inline constexpr USHORT LM_DELETEITEM = 0x0163;
inline constexpr USHORT LM_SELECTITEM = 0x0164;
inline constexpr USHORT LM_QUERYSELECTION = 0x0165;
inline constexpr USHORT LM_SETITEMTEXT = 0x0166;
inline constexpr USHORT LM_QUERYITEMTEXTLENGTH = 0x0167;
inline constexpr USHORT LM_QUERYITEMTEXT = 0x0168;
inline constexpr USHORT LM_QUERYTOPINDEX = 0x016D;
inline constexpr USHORT LM_DELETEALL = 0x016E;
// Our own: gives an item a description (mp1 the position, mp2 the text; an
// empty text removes it), shown as the item's tooltip and read out by
// screen readers. It moves with its item.
inline constexpr USHORT LM_SETITEMDESCRIPTION = 0x0180;
// Our own: inserts many items at once. mp1 points to an LBOXINFO, mp2 to
// its count of texts. Where LIT_SORTASCENDING or LIT_SORTDESCENDING says,
// the texts are sorted once and merged into the list; only as many as the
// list has room for go in, those that sort first. Elsewhere they go in one
// after the other from that place, as many of the first as there is room
// for. Returns how many went in, or LIT_ERROR.
inline constexpr USHORT LM_INSERTMULTITEMS = 0x0181;
// Our own: a line shown after the last item that is no item (it cannot be
// selected, LM_QUERYITEMCOUNT does not count it, screen readers read it),
// e.g. to say what the list leaves out. mp2 the text; an empty text removes
// it, and so does LM_DELETEALL.
inline constexpr USHORT LM_SETENDNOTE = 0x0182;
inline constexpr SHORT LIT_END = -1;
inline constexpr SHORT LIT_SORTASCENDING = -2;
inline constexpr SHORT LIT_SORTDESCENDING = -3;
inline constexpr SHORT LIT_FIRST = -1;
inline constexpr SHORT LIT_NONE = -1;
inline constexpr SHORT LIT_MEMERROR = -2;
inline constexpr SHORT LIT_ERROR = -3;

inline constexpr USHORT LN_SELECT = 1;
inline constexpr USHORT LN_ENTER = 5;

// Where LM_INSERTMULTITEMS inserts (as LM_INSERTITEM's mp1) and how many.
struct LBOXINFO {
  LONG lItemIndex;
  ULONG ulItemCount;
};

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                void* pCreateParams);
USHORT WinProcessDlg(HWND hwndDlg);
USHORT WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                 void* pCreateParams);
BOOL WinDismissDlg(HWND hwndDlg, USHORT usResult);
MRESULT WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
BOOL WinSetDlgItemText(HWND hwndDlg, USHORT idItem, PCSZ pszText);
USHORT WinQueryDlgItemText(HWND hwndDlg, USHORT idItem, SHORT cchBufferMax, PSZ pchBuffer);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2);

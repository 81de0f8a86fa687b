// The window system: queue, windows, frame, painting, timer, message boxes
// and alarms.
#pragma once

#include "platform/os2def.h"

using PFNWP = MRESULT (*)(HWND, USHORT, MPARAM, MPARAM);

struct QMSG {
  HWND hwnd;
  USHORT msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
};

// Position and size of a window, in pels from the lower left of its parent.
struct SWP {
  USHORT fs;
  SHORT cy;
  SHORT cx;
  SHORT y;
  SHORT x;
  HWND hwndInsertBehind;
  HWND hwnd;
};

// Messages.
inline constexpr USHORT WM_NULL = 0x0000;
inline constexpr USHORT WM_CREATE = 0x0001;
inline constexpr USHORT WM_DESTROY = 0x0002;
inline constexpr USHORT WM_SIZE = 0x0007;
inline constexpr USHORT WM_COMMAND = 0x0020;
inline constexpr USHORT WM_PAINT = 0x0023;
inline constexpr USHORT WM_TIMER = 0x0024;
inline constexpr USHORT WM_CLOSE = 0x0029;
inline constexpr USHORT WM_QUIT = 0x002A;
inline constexpr USHORT WM_CONTROL = 0x0030;
inline constexpr USHORT WM_INITDLG = 0x003B;
// Files dropped on a frame, sent to its client. This platform's own: the old
// system had no drag and drop. mp1 is the number of files, mp2 a const PCSZ*
// with their paths (the bytes of local file: URIs, which alone are passed),
// valid while the message is handled. It is sent from the loop once the drop
// is over; no drop is taken while a modal window is up or one is pending.
inline constexpr USHORT WM_DROPFILES = 0x0090;
inline constexpr USHORT WM_USER = 0x1000;

// Sources of WM_COMMAND, in the low word of the second parameter.
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;
inline constexpr USHORT CMDSRC_OTHER = 0;

// Special window handles.
inline constexpr HWND HWND_DESKTOP = 1;
inline constexpr HWND HWND_TOP = 3;

// The id of a frame's client window.
inline constexpr USHORT FID_CLIENT = 0x8008;

// WinQueryWindow relations.
inline constexpr SHORT QW_OWNER = 4;
inline constexpr SHORT QW_PARENT = 5;

// Window styles.
inline constexpr ULONG WS_VISIBLE = 0x80000000;
inline constexpr ULONG WS_DISABLED = 0x40000000;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG WS_SAVEBITS = 0x04000000;
inline constexpr ULONG WS_TABSTOP = 0x00020000;
inline constexpr ULONG WS_GROUP = 0x00010000;

// Frame styles and creation flags.
inline constexpr ULONG FS_DLGBORDER = 0x00000080;
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MENU = 0x00000004;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;
inline constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
inline constexpr ULONG FCF_TASKLIST = 0x00000800;
inline constexpr ULONG FCF_ICON = 0x00004000;
inline constexpr ULONG FCF_ACCELTABLE = 0x00008000;
inline constexpr ULONG FCF_STANDARD = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER |
                                      FCF_MINBUTTON | FCF_MAXBUTTON | FCF_SHELLPOSITION |
                                      FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
static_assert(FCF_STANDARD == 0x0000CC3F);

// WinSetWindowPos flags.
inline constexpr USHORT SWP_SIZE = 0x0001;
inline constexpr USHORT SWP_MOVE = 0x0002;
inline constexpr USHORT SWP_ZORDER = 0x0004;
inline constexpr USHORT SWP_SHOW = 0x0008;
inline constexpr USHORT SWP_HIDE = 0x0010;
inline constexpr USHORT SWP_ACTIVATE = 0x0080;
inline constexpr USHORT SWP_MINIMIZE = 0x0400;
inline constexpr USHORT SWP_MAXIMIZE = 0x0800;
inline constexpr USHORT SWP_RESTORE = 0x1000;

// Message box styles and answers.
inline constexpr USHORT MB_OK = 0x0000;
inline constexpr USHORT MB_ICONQUESTION = 0x0010;
inline constexpr USHORT MB_ICONEXCLAMATION = 0x0020;
inline constexpr USHORT MB_ICONASTERISK = 0x0030;
inline constexpr USHORT MB_ICONHAND = 0x0040;
inline constexpr USHORT MB_ICONMASK = 0x00F0;
inline constexpr USHORT MBID_OK = 1;

// Alarm kinds.
inline constexpr USHORT WA_WARNING = 0;
inline constexpr USHORT WA_NOTE = 1;

// Thread, queue and loop.
HAB WinInitialize(USHORT fsOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, SHORT cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
BOOL WinGetMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast);
MRESULT WinDispatchMsg(HAB hab, const QMSG* pqmsg);
BOOL WinPostMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Milliseconds since the queue was made, as QMSG.time counts them: a clock
// that only goes forward, for how long something has taken.
ULONG WinGetCurrentTime(HAB hab);

// Hooks: procedures that a program sets to watch its windows' messages and
// the moments its loops would wait, after the old system's WinSetHook. The
// hooks of a kind are called in turn, the one set last first; a hook that
// returns TRUE ends the turn. A procedure set again for its kind is not
// called twice.
struct SMHSTRUCT {
  MPARAM mp2;
  MPARAM mp1;
  USHORT msg;
  HWND hwnd;
};
using PFN = void (*)();
// A message sent to a window procedure (WinSendMsg, or one the loop sends
// in its turn), before the procedure has it.
inline constexpr SHORT HK_SENDMSG = 0;
using PFNSENDMSGHOOK = void (*)(HAB hab, const SMHSTRUCT* psmh);
// A message the queue hands out (WinGetMsg, a modal loop: posted messages
// and WM_PAINT), before it is returned or dispatched; TRUE drops it.
inline constexpr SHORT HK_INPUT = 1;
using PFNINPUTHOOK = BOOL (*)(HAB hab, QMSG* pqmsg);
// This platform's own: a loop has nothing to hand out and would wait for
// input. hwndModal is the dialog whose loop it is (WinProcessDlg), else
// NULLHANDLE (WinGetMsg, a message box); fFirst is TRUE the first time this
// run of the loop would wait (for WinGetMsg, since its queue was made).
// TRUE: the hook did something, so the loop looks again before it waits.
inline constexpr SHORT HK_IDLE = 32;
using PFNIDLEHOOK = BOOL (*)(HAB hab, HWND hwndModal, BOOL fFirst);
// pfnHook is a procedure of its kind's type; hmq NULLHANDLE is the queue of
// the thread, the one queue there is; hmod is NULLHANDLE.
BOOL WinSetHook(HAB hab, HMQ hmq, SHORT iHook, PFN pfnHook, HMODULE hmod);
BOOL WinReleaseHook(HAB hab, HMQ hmq, SHORT iHook, PFN pfnHook, HMODULE hmod);

// Windows.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      USHORT cbWindowData);
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, ULONG* pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE hmod, USHORT idResources,
                        HWND* phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinQueryWindow(HWND hwnd, SHORT cmd, BOOL fLock);
HWND WinWindowFromID(HWND hwndParent, USHORT id);
USHORT WinQueryWindowUShort(HWND hwnd, SHORT index);  // QWS_ID only
inline constexpr SHORT QWS_ID = -1;
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
SHORT WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PSZ pchBuffer);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy,
                     USHORT fs);
BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp);
MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// Painting.
HDC WinOpenWindowDC(HWND hwnd);
inline constexpr ULONG PU_PELS = 0x0008;
inline constexpr ULONG GPIT_MICRO = 0x1000;
inline constexpr ULONG GPIA_ASSOC = 0x4000;
HPS GpiCreatePS(HAB hab, HDC hdc, SIZEL* psizlSize, ULONG flOptions);
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* prclPaint);
BOOL WinEndPaint(HPS hps);
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);

// Timer. A timeout of 0 posts WM_TIMER at every turn of the loop, so that
// work done in its slices goes on while input, paints and the other timers
// still have their turn between them.
USHORT WinStartTimer(HAB hab, HWND hwnd, USHORT idTimer, USHORT dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, USHORT idTimer);

// Message boxes and sounds.
USHORT WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                     USHORT idWindow, USHORT flStyle);
BOOL WinAlarm(HWND hwndDesktop, USHORT rgfType);

// Default processing for a window that shows a character surface.
MRESULT WinDefAVioWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

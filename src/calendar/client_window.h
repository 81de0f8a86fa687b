// The calendar's client window.
#pragma once

#include "platform/win.h"

inline constexpr PCSZ kClientClass = "Dayloom";

MRESULT CLIENTWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

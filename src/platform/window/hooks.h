// The hooks set with WinSetHook, as the loop and WinSendMsg call them.
#pragma once

#include "platform/win.h"

namespace platform {

void CallSendMsgHooks(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// TRUE: a hook dropped the message.
bool CallInputHooks(QMSG& qmsg);
// TRUE: a hook did something, and the loop looks again.
bool CallIdleHooks(HWND hwndModal, bool first);

}  // namespace platform

// The hooks of each kind, the one set last first. A hook may set or release
// hooks while it runs: each turn calls those that were set when it began.
#include "platform/window/hooks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/window/queue.h"

namespace platform {
namespace {

enum Kind { kSendMsg, kInput, kIdle, kKinds };

std::array<std::vector<PFN>, kKinds>& hooks() {
  static std::array<std::vector<PFN>, kKinds> h;
  return h;
}

int KindOf(SHORT iHook) {
  switch (iHook) {
    case HK_SENDMSG:
      return kSendMsg;
    case HK_INPUT:
      return kInput;
    case HK_IDLE:
      return kIdle;
    default:
      return -1;
  }
}

// Calls each hook of a kind, the last set first, until one says TRUE.
template <typename Hook, typename Call>
bool CallEach(Kind kind, Call call) {
  if (hooks()[kind].empty()) return false;
  const std::vector<PFN> chain = hooks()[kind];
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (call(reinterpret_cast<Hook>(*it))) return true;
  return false;
}

}  // namespace

void CallSendMsgHooks(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  const SMHSTRUCT smh{mp2, mp1, msg, hwnd};
  CallEach<PFNSENDMSGHOOK>(kSendMsg, [&](PFNSENDMSGHOOK hook) {
    hook(kAnchorBlock, &smh);
    return false;
  });
}

bool CallInputHooks(QMSG& qmsg) {
  return CallEach<PFNINPUTHOOK>(
      kInput, [&](PFNINPUTHOOK hook) { return hook(kAnchorBlock, &qmsg) != FALSE; });
}

bool CallIdleHooks(HWND hwndModal, bool first) {
  return CallEach<PFNIDLEHOOK>(kIdle, [&](PFNIDLEHOOK hook) {
    return hook(kAnchorBlock, hwndModal, first ? TRUE : FALSE) != FALSE;
  });
}

}  // namespace platform

BOOL WinSetHook(HAB, HMQ, SHORT iHook, PFN pfnHook, HMODULE) {
  const int kind = platform::KindOf(iHook);
  if (kind < 0 || pfnHook == nullptr) return FALSE;
  auto& chain = platform::hooks()[kind];
  chain.erase(std::remove(chain.begin(), chain.end(), pfnHook), chain.end());
  chain.push_back(pfnHook);
  return TRUE;
}

BOOL WinReleaseHook(HAB, HMQ, SHORT iHook, PFN pfnHook, HMODULE) {
  const int kind = platform::KindOf(iHook);
  if (kind < 0) return FALSE;
  auto& chain = platform::hooks()[kind];
  const auto end = std::remove(chain.begin(), chain.end(), pfnHook);
  if (end == chain.end()) return FALSE;
  chain.erase(end, chain.end());
  return TRUE;
}

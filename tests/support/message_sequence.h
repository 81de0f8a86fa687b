// Message-sequence checks: what a window procedure received, in order,
// against what it should have received; on a difference both are printed.
// As in Wine's ok_sequence, an expected message may leave a parameter open
// or be optional.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/win.h"
#include "support/platform_testing.h"

namespace message_sequence {

using platform_testing::MessageRecord;

// What of an expected message may differ from the one recorded.
enum Leeway : unsigned {
  kExact = 0,
  kAnyMp1 = 1u << 0,
  kAnyMp2 = 1u << 1,
  kAnyParameter = kAnyMp1 | kAnyMp2,
  kSentOrPosted = 1u << 2,
  kOptional = 1u << 3,  // it may be missing
};

struct Expected {
  Expected(const MessageRecord& m, unsigned what = kExact) : message(m), leeway(what) {}
  MessageRecord message;
  unsigned leeway;
};

// One line per message: window, message, parameters, sent or posted, and
// what may differ.
std::string Describe(const std::vector<MessageRecord>& messages);
std::string Describe(const std::vector<Expected>& expected);

// Success when `actual` is `expected`, message for message; an optional
// message that does not come next is passed over.
::testing::AssertionResult SameMessages(const std::vector<Expected>& expected,
                                        const std::vector<MessageRecord>& actual);

// What reached `hwnd` since recording began, in order (WM_CREATE left out),
// or only the messages `only`.
std::vector<MessageRecord> MessagesTo(HWND hwnd, std::initializer_list<USHORT> only = {});
// The messages `only`, whichever window they reached.
std::vector<MessageRecord> MessagesOf(std::initializer_list<USHORT> only);

// The WM_CONTROL that control `id` of `dialog` sends with `code`.
MessageRecord Notification(HWND dialog, USHORT id, USHORT code);
// The WM_COMMAND posted to `hwnd` with the command `id` from `source`.
MessageRecord Command(HWND hwnd, USHORT id, USHORT source);
// The WM_COMMAND posted to `hwnd` with the command `id`, from any source.
Expected AnyCommand(HWND hwnd, USHORT id);
// `msg` sent to `hwnd` (or posted), whatever its parameters.
Expected Sent(HWND hwnd, USHORT msg);
Expected Posted(HWND hwnd, USHORT msg);

}  // namespace message_sequence

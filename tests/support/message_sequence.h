// Message-sequence checks: what a window procedure received, in order,
// against what it should have received; on a difference both are printed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win.h"
#include "support/platform_testing.h"

namespace message_sequence {

using platform_testing::MessageRecord;

// One line per message: window, message, parameters, sent or posted.
std::string Describe(const std::vector<MessageRecord>& messages);
bool Same(const MessageRecord& a, const MessageRecord& b);

// Success when the two sequences are the same, message for message.
::testing::AssertionResult SameMessages(const std::vector<MessageRecord>& expected,
                                        const std::vector<MessageRecord>& actual);

// What reached `hwnd` since recording began, in order (WM_CREATE left out).
std::vector<MessageRecord> MessagesTo(HWND hwnd);

// The WM_CONTROL that control `id` of `dialog` sends with `code`.
MessageRecord Notification(HWND dialog, USHORT id, USHORT code);
// The WM_COMMAND posted to `hwnd` with the command `id` from `source`.
MessageRecord Command(HWND hwnd, USHORT id, USHORT source);

}  // namespace message_sequence

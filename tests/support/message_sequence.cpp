/*
 * Compares recorded window messages with an expected sequence and builds the records tests expect.
 * MessagesTo picks one window's messages from the host's recording, and SameMessages prints both
 * lists through Describe when they differ.
 */
#include "support/message_sequence.h"

#include <algorithm>
#include <sstream>

#include "platform/dlg.h"

namespace message_sequence {

std::string Describe(const std::vector<MessageRecord>& messages) {
  if (messages.empty()) return "  (none)\n";
  std::ostringstream out;
  for (const MessageRecord& m : messages) {
    // The hex setting sticks to the stream, so it is switched back for the next handle, which
    // prints in decimal.
    out << "  hwnd " << m.hwnd << " msg 0x" << std::hex << m.msg << " mp1 0x" << m.mp1 << " mp2 0x"
        << m.mp2 << std::dec << (m.posted ? " posted" : " sent") << "\n";
  }
  return out.str();
}

bool Same(const MessageRecord& a, const MessageRecord& b) {
  return a.hwnd == b.hwnd && a.msg == b.msg && a.mp1 == b.mp1 && a.mp2 == b.mp2 &&
         a.posted == b.posted;
}

::testing::AssertionResult SameMessages(const std::vector<MessageRecord>& expected,
                                        const std::vector<MessageRecord>& actual) {
  // Passing both ends makes lists of unequal length differ instead of reading past the shorter
  // one.
  if (std::equal(expected.begin(), expected.end(), actual.begin(), actual.end(), Same))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected:\n"
                                       << Describe(expected) << "actual:\n"
                                       << Describe(actual);
}

std::vector<MessageRecord> MessagesTo(HWND hwnd) {
  std::vector<MessageRecord> out;
  // WM_CREATE is left out, so expected lists begin after the window's creation.
  for (const MessageRecord& m : platform_testing::RecordedMessages())
    if (m.hwnd == hwnd && m.msg != WM_CREATE) out.push_back(m);
  return out;
}

MessageRecord Notification(HWND dialog, USHORT id, USHORT code) {
  // The id is the low half and the code the high half: id 100 with code 1 gives 0x00010064.
  // Notifications are expected as sent, commands below as posted.
  return {dialog, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(id), code),
          MPFROMHWND(WinWindowFromID(dialog, id)), false};
}

MessageRecord Command(HWND hwnd, USHORT id, USHORT source) {
  return {hwnd, WM_COMMAND, MPFROMUSHORT(id), MPFROM2SHORT(static_cast<SHORT>(source), FALSE),
          true};
}

}  // namespace message_sequence

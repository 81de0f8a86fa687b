/*
 * Filters the test host's recorded messages by window and kind, and compares them in order with
 * expected ones built by the small factories at the end. Each expected message carries leeway bits
 * that both the comparison and the printed lines consult, so a failure shows what was left open.
 * Recording must be on before the messages of interest arrive.
 */
#include "support/message_sequence.h"

#include <algorithm>
#include <sstream>

#include "platform/dlg.h"

namespace message_sequence {
namespace {

void Line(std::ostringstream& out, const MessageRecord& m, unsigned leeway) {
  out << "  hwnd " << m.hwnd << " msg 0x" << std::hex << m.msg;
  if (leeway & kAnyMp1)
    out << " mp1 any";
  else
    out << " mp1 0x" << m.mp1;
  if (leeway & kAnyMp2)
    out << " mp2 any";
  else
    out << " mp2 0x" << m.mp2;
  // All lines share one stream, so without this the next window handle would print in hex.
  out << std::dec;
  if (leeway & kSentOrPosted)
    out << " sent or posted";
  else
    out << (m.posted ? " posted" : " sent");
  if (leeway & kOptional) out << " (optional)";
  out << "\n";
}

bool Matches(const Expected& e, const MessageRecord& m) {
  const MessageRecord& x = e.message;
  return x.hwnd == m.hwnd && x.msg == m.msg && ((e.leeway & kAnyMp1) || x.mp1 == m.mp1) &&
         ((e.leeway & kAnyMp2) || x.mp2 == m.mp2) &&
         ((e.leeway & kSentOrPosted) || x.posted == m.posted);
}

std::vector<MessageRecord> Recorded(HWND hwnd, bool anyWindow, std::initializer_list<USHORT> only) {
  std::vector<MessageRecord> out;
  for (const MessageRecord& m : platform_testing::RecordedMessages()) {
    // WM_CREATE is dropped only when one window is asked for; a search over all windows can still
    // find it.
    if (!anyWindow && (m.hwnd != hwnd || m.msg == WM_CREATE)) continue;
    // An empty list means no filter by message.
    if (only.size() != 0 && std::find(only.begin(), only.end(), m.msg) == only.end()) continue;
    out.push_back(m);
  }
  return out;
}

}  // namespace

std::string Describe(const std::vector<MessageRecord>& messages) {
  if (messages.empty()) return "  (none)\n";
  std::ostringstream out;
  for (const MessageRecord& m : messages) Line(out, m, kExact);
  return out.str();
}

std::string Describe(const std::vector<Expected>& expected) {
  if (expected.empty()) return "  (none)\n";
  std::ostringstream out;
  for (const Expected& e : expected) Line(out, e.message, e.leeway);
  return out.str();
}

::testing::AssertionResult SameMessages(const std::vector<Expected>& expected,
                                        const std::vector<MessageRecord>& actual) {
  std::size_t a = 0;
  bool same = true;
  // Expected A, optional B, C against actual A, C: B does not match C and is passed over, C
  // matches, and `a` ends at 2. A match is taken at once with no backtracking, so an optional X
  // followed by a required X needs two.
  for (const Expected& e : expected) {
    if (a < actual.size() && Matches(e, actual[a])) {
      ++a;
    } else if (!(e.leeway & kOptional)) {
      same = false;
      break;
    }
  }
  // Messages left over after the last expected one also make the sequences differ.
  if (same && a == actual.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected:\n"
                                       << Describe(expected) << "actual:\n"
                                       << Describe(actual);
}

std::vector<MessageRecord> MessagesTo(HWND hwnd, std::initializer_list<USHORT> only) {
  return Recorded(hwnd, false, only);
}

std::vector<MessageRecord> MessagesOf(std::initializer_list<USHORT> only) {
  return Recorded(NULLHANDLE, true, only);
}

MessageRecord Notification(HWND dialog, USHORT id, USHORT code) {
  // The control's handle is looked up here, so the control must exist when this is called.
  return {dialog, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(id), code),
          MPFROMHWND(WinWindowFromID(dialog, id)), false};
}

MessageRecord Command(HWND hwnd, USHORT id, USHORT source) {
  return {hwnd, WM_COMMAND, MPFROMUSHORT(id), MPFROM2SHORT(static_cast<SHORT>(source), FALSE),
          true};
}

Expected AnyCommand(HWND hwnd, USHORT id) {
  // The source only fills the slot, since kAnyMp2 skips its comparison.
  return {Command(hwnd, id, CMDSRC_OTHER), kAnyMp2};
}

Expected Sent(HWND hwnd, USHORT msg) {
  return {{hwnd, msg, 0, 0, false}, kAnyParameter};
}

Expected Posted(HWND hwnd, USHORT msg) {
  return {{hwnd, msg, 0, 0, true}, kAnyParameter};
}

}  // namespace message_sequence

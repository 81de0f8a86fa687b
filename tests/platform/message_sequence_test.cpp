// The tests' own check of message sequences: what it lets pass and what it
// refuses, since every sequence test relies on it.
#include <gtest/gtest.h>

#include <vector>

#include "support/message_sequence.h"

namespace {

using message_sequence::Expected;
using message_sequence::kAnyMp1;
using message_sequence::kAnyMp2;
using message_sequence::kOptional;
using message_sequence::kSentOrPosted;
using message_sequence::SameMessages;
using platform_testing::MessageRecord;

// Each row sets a list of expected messages against a recorded one and says whether they match. A
// bare record as Expected must agree in window, message, both parameters and the sent or posted
// mark; a flag beside it opens just one of these, or lets the message be absent. Order and number
// count too: in "an optional one in another place", b comes after c, so c matches with b skipped
// and b is then left over.
TEST(MessageSequence, LetsPassWhatIsLeftOpenAndNothingElse) {
  const MessageRecord a{0x100, WM_USER, 1, 2, false};
  const MessageRecord b{0x100, WM_USER + 1, 3, 4, true};
  // Differs from a in its window alone, so the "another window" row can fail for no other reason.
  const MessageRecord c{0x101, WM_USER, 1, 2, false};
  struct Case {
    const char* what;
    std::vector<Expected> expected;
    std::vector<MessageRecord> actual;
    bool same;
  };
  const Case cases[] = {
      {"the same", {a, b}, {a, b}, true},
      {"another order", {a, b}, {b, a}, false},
      {"one more", {a}, {a, b}, false},
      {"one fewer", {a, b}, {a}, false},
      {"another window", {a}, {c}, false},
      {"another first parameter", {a}, {{0x100, WM_USER, 9, 2, false}}, false},
      {"any first parameter", {{a, kAnyMp1}}, {{0x100, WM_USER, 9, 2, false}}, true},
      {"any first parameter, not any second",
       {{a, kAnyMp1}},
       {{0x100, WM_USER, 9, 9, false}},
       false},
      {"any second parameter", {{a, kAnyMp2}}, {{0x100, WM_USER, 1, 9, false}}, true},
      {"posted for sent", {a}, {{0x100, WM_USER, 1, 2, true}}, false},
      {"sent or posted", {{a, kSentOrPosted}}, {{0x100, WM_USER, 1, 2, true}}, true},
      {"an optional one there", {a, {b, kOptional}, c}, {a, b, c}, true},
      {"an optional one missing", {a, {b, kOptional}, c}, {a, c}, true},
      {"an optional one last, missing", {a, {b, kOptional}}, {a}, true},
      {"an optional one in another place", {a, {b, kOptional}, c}, {a, c, b}, false},
      {"nothing for nothing", {}, {}, true},
  };
  // Turned into a plain bool, a refusal can itself be the wanted result instead of failing the
  // test.
  for (const Case& each : cases)
    EXPECT_EQ(bool(SameMessages(each.expected, each.actual)), each.same) << each.what;
}

}  // namespace

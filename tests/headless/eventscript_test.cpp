/*
 * Checks the parser that turns script text into a list of steps. A bad script must make parse
 * return false, leave no steps and give one message with the line number; a good one yields one
 * step per command, each remembering its source line. Bad scripts run as a parameterised suite,
 * one named test per row, while good input, comments, wait limits and key names have tests of
 * their own.
 */
#include "eventscript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using eventscript::parse;
using eventscript::Step;
using eventscript::StepKind;

namespace {

using namespace std::string_literals;

struct BadScript {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    std::string text;  // may hold NUL bytes
    const char* message;
};

const BadScript kBadScripts[] = {
    {"UnknownStep", "wait 1\nclik 1 2\n", "line 2: unknown step \"clik\""},
    {"MissingY", "click 1\n", "line 1: click needs X and Y"},
    {"WordForX", "move left 2\n", "line 1: move needs numbers for X and Y"},
    {"NegativeWait", "wait -5\n", "line 1: wait needs a number of milliseconds that is not negative"},
    {"WaitWithoutTime", "wait\n", "line 1: wait needs a number of milliseconds"},
    {"InfiniteWait", "wait inf\n", "line 1: wait needs a number of milliseconds"},
    {"UnknownKey", "key ctrl\n", "line 1: unknown key \"ctrl\""},
    {"TwoKeys", "key a b\n", "line 1: key needs one key name"},
    {"SnapshotPath", "snapshot ../up\n", "line 1: snapshot needs one name of letters, digits, '-', '_' and '.'"},
    {"SnapshotWithoutName", "\n\n snapshot\n", "line 3: snapshot needs one name of letters, digits, '-', '_' and '.'"},
    {"NulInsideANumber", "wait 1\nclick 1\0\x30\x31 1\n"s, "line 2: a NUL byte in the line"},
    {"NulAlone", "\0\n"s, "line 1: a NUL byte in the line"},
    {"CommentLeavesTooFew", "click 1 # 2\n", "line 1: click needs X and Y"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScript. Without it, failures would print the row as raw bytes.
void PrintTo(const BadScript& script, std::ostream* out) { *out << script.name; }

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, NamesTheLineAndTheFault) {
    std::vector<Step> steps;
    std::string message;
    EXPECT_FALSE(parse(GetParam().text, steps, message));
    EXPECT_EQ(message, GetParam().message);
    // Even steps read before the bad line must not be handed out.
    EXPECT_TRUE(steps.empty());
}

INSTANTIATE_TEST_SUITE_P(EventScript, BadScriptTest, ::testing::ValuesIn(kBadScripts),
                         [](const ::testing::TestParamInfo<BadScript>& param) {
                             return std::string(param.param.name);
                         });

// Covers case-blind commands, leading spaces, a carriage return before the newline, and '#' as a
// key name instead of a comment.
TEST(EventScript, ReadsEveryStepSkippingCommentsAndBlankLines) {
    const char* text =
        "# a comment\n"
        "click 10 20.5\r\n"
        "\n"
        "  PRESS 1 2\n"
        "release 3 4\n"
        "move -1 0\n"
        "key a\n"
        "key Escape\n"
        "key #\n"
        "wait 12.5\n"
        "snapshot after-click_1.x\n";
    std::vector<Step> steps;
    std::string message;
    ASSERT_TRUE(parse(text, steps, message)) << message;
    // Must stop the test on a mismatch, since the lines below index up to steps[8].
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].kind, StepKind::Click);
    EXPECT_EQ(steps[0].x, 10);
    EXPECT_EQ(steps[0].y, 20.5);
    // The comment on the first line is counted even though it makes no step.
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].kind, StepKind::Press);
    EXPECT_EQ(steps[2].kind, StepKind::Release);
    EXPECT_EQ(steps[3].kind, StepKind::Move);
    EXPECT_EQ(steps[3].x, -1);
    EXPECT_EQ(steps[4].key, 'a');
    EXPECT_TRUE(steps[4].typed);
    EXPECT_EQ(steps[5].key, 256);
    // Named keys such as Escape carry a code above the character range and are not marked as
    // typed.
    EXPECT_FALSE(steps[5].typed);
    EXPECT_EQ(steps[6].key, '#');
    EXPECT_EQ(steps[7].kind, StepKind::Wait);
    EXPECT_EQ(steps[7].milliseconds, 12.5);
    EXPECT_EQ(steps[8].kind, StepKind::Snapshot);
    EXPECT_EQ(steps[8].name, "after-click_1.x");
    EXPECT_EQ(steps[8].line, 11);
}

// A '#' opens a comment only at the start of a word, so "500#not" stays one word and is no number.
// Right after key, the first '#' is the key and a second one opens the comment.
TEST(EventScript, CommentsMayFollowAStep) {
    const std::string text =
        "click 120 80        # press and release\n"
        "key #   # the hash key itself\n"
        "wait 500#not a comment inside a word\n"
        "snapshot after-move #\n";
    std::vector<Step> steps;
    std::string message;
    EXPECT_FALSE(parse(text, steps, message));
    EXPECT_EQ(message, "line 3: wait needs a number of milliseconds");
    ASSERT_TRUE(parse("click 120 80 # a click\nkey # # hash\nsnapshot after-move #\n", steps, message)) << message;
    // steps was already used by the failed call; exactly three shows that nothing is left over.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].x, 120);
    EXPECT_EQ(steps[0].y, 80);
    EXPECT_EQ(steps[1].key, '#');
    EXPECT_EQ(steps[2].name, "after-move");
}

// The cap is 1e12 ms, which is 1e9 seconds or nearly 32 years. Small waits pass unchanged.
TEST(EventScript, HugeWaitsAreCutToThirtyYears) {
    std::vector<Step> steps;
    std::string message;
    ASSERT_TRUE(parse("wait 1e25\nwait 1e300\nwait 5\n", steps, message)) << message;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].milliseconds, 1e12);
    EXPECT_EQ(steps[1].milliseconds, 1e12);
    EXPECT_EQ(steps[2].milliseconds, 5);
}

// Special names ignore case, but a single character keeps its own: "Z" gives 'Z'. Function keys
// count up from f1 at 272, so f15 is 272 + 14 = 286. Anything else gives -1, including a two-byte
// UTF-8 letter, which is not a single char.
TEST(EventScript, KeyNamesFollowTheSpecialKeyNumbers) {
    const std::pair<const char*, int> keys[] = {
        {"escape", 256}, {"BACKSPACE", 257}, {"tab", 258},   {"return", 259}, {"enter", 261},  {"up", 262},
        {"down", 263},   {"left", 264},      {"right", 265}, {"home", 267},   {"pageup", 268}, {"pagedown", 269},
        {"delete", 270}, {"end", 271},       {"f1", 272},    {"F12", 283},    {"f15", 286},    {"space", ' '},
        {"Z", 'Z'},      {"7", '7'},         {"", -1},       {"f16", -1},     {"ab", -1},      {"\xc3\xa9", -1},
    };
    for (const auto& [name, code] : keys) EXPECT_EQ(eventscript::keyCode(name), code) << name;
}

}  // namespace

// Report lines from the program's side: only keyed, well-formed lines within
// what the run allows count; everything else is dropped and noted.
#include "reportchannel.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <vector>

namespace {

// A channel as the library sees it: the key from its first packet, then lines sent back.
class ReportChannelTest : public ::testing::Test {
protected:
    // Sets small limits so that a test can pass one by a single step, then takes the run's key
    // from the first packet. MSG_DONTWAIT makes a missing packet fail the test instead of blocking
    // it.
    void SetUp() override {
        bounds.inputLines = 3;
        bounds.eventSteps = 2;
        bounds.snapshots = {"after-click"};
        bounds.snapshotSteps = 1;
        ASSERT_TRUE(channel.open(bounds));
        char packet[128];
        const ssize_t n = recv(channel.programEnd(), packet, sizeof packet, MSG_DONTWAIT);
        // At least one key character must come before the newline.
        ASSERT_GT(n, 1);
        ASSERT_EQ(packet[n - 1], '\n');
        key = std::string(packet, static_cast<size_t>(n - 1));
    }
    // Sends the bytes exactly as given, for packets that need a wrong key or a wrong ending.
    void sendRaw(const std::string& packet) {
        ASSERT_EQ(send(channel.programEnd(), packet.data(), packet.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(packet.size()));
    }
    // Each line travels in a packet of its own, after the key and one space.
    void sendLine(const std::string& line) { sendRaw(key + " " + line + "\n"); }
    RunResult readAll() {
        RunResult result;
        // The program's end is closed first so that reading can come to an end. Nothing more can
        // be sent after this, so a test calls readAll() once, after its last line.
        channel.closeProgramEnd();
        while (channel.readSome(result)) {}
        channel.finish(result);
        return result;
    }

    ReportBounds bounds;
    ReportChannel channel;
    std::string key;
};

// One line or more of each accepted kind, with counts that lie exactly on the limits: 3 lines and
// 2 events are still allowed.
TEST_F(ReportChannelTest, KeyedLinesCount) {
    sendLine("reads 2");
    // A later count replaces the earlier one: 2 and then 4 give 4, not 6.
    sendLine("reads 4");
    sendLine("lines 3");
    sendLine("events 2");
    sendLine("frames 7");
    sendLine("clock 130.000000");
    sendLine("message Error: caf\xc3\xa9 is closed");
    sendLine("window window.png");
    sendLine("snapshot after-click frames/0001.png");
    sendLine("recorded");
    // Tabs separate the three parts, so a function's name may contain spaces. Places keep the
    // order in which they were sent.
    sendLine("place total(Vector<int>&)\toob.cpp\t8");
    sendLine("place Main()\toob.cpp\t18");
    const RunResult result = readAll();
    EXPECT_EQ(result.reads, 4);
    EXPECT_EQ(result.linesEntered, 3);
    EXPECT_EQ(result.events, 2);
    EXPECT_EQ(result.frames, 7);
    EXPECT_EQ(result.virtualMilliseconds, 130);
    EXPECT_EQ(result.message, "Error: caf\xc3\xa9 is closed");
    EXPECT_TRUE(result.window);
    ASSERT_EQ(result.snapshots.size(), 1u);
    EXPECT_EQ(result.snapshots[0].first, "after-click");
    EXPECT_EQ(result.snapshots[0].second, "frames/0001.png");
    ASSERT_EQ(result.where.size(), 2u);
    EXPECT_EQ(result.where[0].function, "total(Vector<int>&)");
    EXPECT_EQ(result.where[0].file, "oob.cpp");
    EXPECT_EQ(result.where[0].line, 8);
    EXPECT_EQ(result.where[1].line, 18);
    EXPECT_TRUE(result.reportErrors.empty());
}

// One packet to refuse and the exact note it must leave.
struct BadLine {
    // Used as the end of the test's name, so it must be unique and hold only characters GoogleTest
    // accepts there.
    const char* name;
    std::string packet;  // "KEY" stands for the run's key
    const char* error;
};

// The limits come from SetUp: 4 lines are one past 3, and 3 events one past 2. The huge count is
// above 9223372036854775807, the largest signed 64-bit number, and 1e400 is beyond the range of a
// double. "TooLong" starts like a proper error message, so only its length is at fault.
const BadLine kBadLines[] = {
    {"NoKey", "reads 99\n", "a report line without the run's key"},
    {"WrongKey", "0123456789abcdef0123456789abcdef reads 99\n", "a report line without the run's key"},
    {"NoNewline", "KEY reads 99", "a report line not ended by one newline"},
    {"TwoLines", "KEY reads 99\nKEY reads 98\n", "a report line not ended by one newline"},
    {"CountNotANumber", "KEY reads 9x\n", "a \"reads\" line without a count"},
    {"NegativeCount", "KEY reads -1\n", "a \"reads\" line without a count"},
    {"HugeCount", "KEY reads 12345678901234567890\n", "a \"reads\" line without a count"},
    {"MoreLinesThanTheInput", "KEY lines 4\n", "a \"lines\" count past what the run gave"},
    {"MoreEventsThanTheScript", "KEY events 3\n", "a \"events\" count past what the run gave"},
    {"ClockNotATime", "KEY clock 1e400\n", "a \"clock\" line without a time"},
    {"MessageNotUtf8", "KEY message Error: \xff\xfe\n", "a \"message\" line that is not a UTF-8 error line"},
    {"MessageSurrogate", "KEY message Error: \xed\xa0\x80\n", "a \"message\" line that is not a UTF-8 error line"},
    {"MessageNotAnError", "KEY message all is well\n", "a \"message\" line that is not a UTF-8 error line"},
    {"OtherWindowFile", "KEY window ../window.png\n", "a \"window\" line naming another file"},
    {"SnapshotOutside", "KEY snapshot x ../../../../etc/passwd\n",
     "a \"snapshot\" line without a name and a frame file"},
    {"SnapshotNotAsked", "KEY snapshot other frames/0001.png\n",
     "a \"snapshot\" line the event script did not ask for"},
    {"UnknownKind", "KEY exec-failed 2\n", "a report line of an unknown kind"},
    {"PlaceWithoutLine", "KEY place f\tfile.cpp\n", "a \"place\" line without a function, a file and a line"},
    {"PlaceNotUtf8", "KEY place f\xff\tfile.cpp\t3\n", "a \"place\" line without a function, a file and a line"},
    {"TooLong", "KEY message Error: " + std::string(5000, 'x') + "\n", "a report line longer than 4096 bytes"},
};

// Takes the open channel and key from the fixture and adds one table row as the parameter.
class BadLineTest : public ReportChannelTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadLineTest, IsDroppedAndNoted) {
    std::string packet = GetParam().packet;
    // The key is known only once the channel is open, so it is filled in here. Only a leading
    // "KEY" is replaced; the second one in "TwoLines" stays as it is.
    if (packet.compare(0, 3, "KEY") == 0) packet.replace(0, 3, key);
    sendRaw(packet);
    const RunResult result = readAll();
    EXPECT_EQ(result.reads, 0);
    EXPECT_EQ(result.linesEntered, 0);
    EXPECT_EQ(result.events, 0);
    // A negative time means that no clock line was accepted, since 0 could be a real time.
    EXPECT_LT(result.virtualMilliseconds, 0);
    EXPECT_EQ(result.message, "");
    EXPECT_FALSE(result.window);
    EXPECT_TRUE(result.snapshots.empty());
    EXPECT_TRUE(result.where.empty());
    // Comparing the whole list also shows that one bad packet leaves exactly one note.
    EXPECT_EQ(result.reportErrors, std::vector<std::string>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(ReportChannel, BadLineTest, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<BadLine>& param) { return std::string(param.param.name); });

// The name is one the script asked for, but snapshotSteps is 1, so the second line is refused with
// the same note as an unknown name.
TEST_F(ReportChannelTest, OneSnapshotStepGivesOneSnapshot) {
    sendLine("snapshot after-click frames/0001.png");
    sendLine("snapshot after-click frames/0002.png");
    const RunResult result = readAll();
    EXPECT_EQ(result.snapshots.size(), 1u);
    EXPECT_EQ(result.reportErrors, std::vector<std::string>{"a \"snapshot\" line the event script did not ask for"});
}

TEST_F(ReportChannelTest, RepeatedDropsAreCountedOnce) {
    // Three equal drops share one note that ends in "(3 times)"; a single drop, as in BadLineTest,
    // has no such ending. The valid line after them must still count.
    for (int i = 0; i < 3; i++) sendRaw("forged\n");
    sendLine("reads 1");
    const RunResult result = readAll();
    EXPECT_EQ(result.reads, 1);
    EXPECT_EQ(result.reportErrors, std::vector<std::string>{"a report line without the run's key (3 times)"});
}

// The valid non-ASCII row has characters of two, three and four bytes. Among the invalid ones, ed
// a0 80 would decode to U+D800, the first surrogate, and f4 90 80 80 to U+110000, one past the
// last code point.
TEST(ValidUtf8, TellsWellFormedText) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"\xc0\xaf", false},          // overlong '/'
        {"\xe0\x80\xaf", false},      // overlong, three bytes
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xc3", false},              // cut short
        {"\x80", false},              // a lone continuation byte
        {"\xff", false},
    };
    // PrintToString escapes the bytes, so a failure stays readable for text that is not valid
    // UTF-8.
    for (const auto& [text, valid] : cases) EXPECT_EQ(validUtf8(text), valid) << testing::PrintToString(text);
}

}  // namespace

// Output bytes to text: UTF-8 in slices of any size, and error frames on the
// output pipe split from the output around them, as are typed input frames.
#include "qt/ConsoleDecoding-qt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The cuts are ascending offsets into the bytes. One decoder takes the slices in turn, so a
// character cut in two must be carried over in its state, and finish() gives what is still held
// back at the end.
std::u16string decodeInSlices(const std::string& bytes, const std::vector<size_t>& cuts) {
    Utf8Decoder decoder;
    QString text;
    size_t from = 0;
    for (size_t cut : cuts) {
        text += decoder.decode(bytes.data() + from, static_cast<int>(cut - from));
        from = cut;
    }
    text += decoder.decode(bytes.data() + from, static_cast<int>(bytes.size() - from));
    text += decoder.finish();
    return text.toStdU16String();
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// gtest finds this overload through the argument's type and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8DecoderTest : public ::testing::TestWithParam<DecodeCase> {};

// Every way of cutting the bytes in two, and byte by byte, gives the text of one whole read.
TEST_P(Utf8DecoderTest, GivesTheSameTextHoweverTheBytesAreSliced) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decodeInSlices(c.bytes, {}), c.text);
    // The cuts at 0 and at the full size hand the decoder an empty slice, which must change
    // nothing.
    for (size_t cut = 0; cut <= c.bytes.size(); cut++) EXPECT_EQ(decodeInSlices(c.bytes, {cut}), c.text) << cut;
    std::vector<size_t> everyByte;
    for (size_t i = 1; i < c.bytes.size(); i++) everyByte.push_back(i);
    EXPECT_EQ(decodeInSlices(c.bytes, everyByte), c.text);
}

// Malformed input gives one U+FFFD per byte, not per sequence: E2 82 before "A" becomes two
// replacements and then the A. The literal there is split because A is a hex digit and would
// otherwise be read as part of the escape. The case with a NUL passes its length, or the string
// would end at the NUL.
const DecodeCase kDecodeCases[] = {
    {"ascii", "plain text\n", u"plain text\n"},
    {"twoThreeAndFourByteCharacters", "caf\xc3\xa9, 3 \xe2\x82\xac \xf0\x9f\x98\x80", u"café, 3 € \U0001F600"},
    {"nulByteIsKept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"loneContinuationByte", "a\x80z", u"a\ufffdz"},
    {"invalidLeadBytes", "\xc0\xc1\xf5\xff", u"\ufffd\ufffd\ufffd\ufffd"},
    {"overlongTwoByteForm", "\xc0\xaf", u"\ufffd\ufffd"},
    {"overlongThreeByteForm", "\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},
    {"encodedSurrogate", "\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
    {"beyondTheLastCodePoint", "\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
    {"lastCodePoint", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
    {"truncatedSequenceBeforeAscii",
     "\xe2\x82"
     "A",
     u"\ufffd\ufffdA"},
    {"truncatedSequenceAtTheEnd", "ok\xf0\x9f\x98", u"ok\ufffd\ufffd\ufffd"},
    {"latin1TextIsReplacedByteByByte", "caf\xe9!", u"caf\ufffd!"},
};

// The case names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf8DecoderTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Utf8DecoderStreamTest, ACharacterSplitBetweenReadsWaitsForItsRest) {
    Utf8Decoder decoder;
    // E2 82 is a valid start, so it is held back and not replaced; AC in the next read completes
    // U+20AC.
    EXPECT_EQ(decoder.decode("x\xe2\x82", 3), QStringLiteral("x"));
    EXPECT_EQ(decoder.decode("\xac"
                             "y",
                             2),
              QStringLiteral("\u20acy"));
    EXPECT_EQ(decoder.finish(), QString());
}

// Builds a frame as mark, two length bytes with the low one first, then the text. 5000 is 0x1388,
// so its length bytes are 88 and 13. Two bytes can hold at most 65535, which is the longest text
// this helper can frame. Both marks are taken to have the same size.
std::string frame(const std::string& text, const char* mark = kErrorFrameMark) {
    std::string bytes(mark, kErrorFrameMarkSize);
    bytes += static_cast<char>(text.size() & 0xff);
    bytes += static_cast<char>(text.size() >> 8);
    return bytes + text;
}

std::string typed(const std::string& text) { return frame(text, kInputFrameMark); }

// Runs of the split as "o:", "e:" or "i:" and the bytes, adjacent runs of one kind joined.
std::string splitInSlices(const std::string& bytes, size_t slice) {
    OutputPipeSplitter splitter;
    std::string result;
    char kind = 0;
    // Joins adjacent runs of one kind, since the slicing decides how many runs one stretch of text
    // arrives in. Without this the expected strings would depend on the slice size.
    auto sink = [&](const char* run, int count, ConsoleStyle style) {
        const char now = style == ConsoleStyle::Error ? 'e' : style == ConsoleStyle::Input ? 'i' : 'o';
        if (now != kind) result += std::string(result.empty() ? "" : "|") + now + ":";
        kind = now;
        result.append(run, static_cast<size_t>(count));
    };
    // The last slice may be shorter than the rest. The slice size must not be 0, or the loop would
    // never advance.
    for (size_t from = 0; from < bytes.size(); from += slice) {
        const size_t count = std::min(slice, bytes.size() - from);
        splitter.split(bytes.data() + from, static_cast<int>(count), sink);
    }
    // Bytes held back as the possible start of a mark come out here as plain output, as the case
    // ending in half a mark needs.
    splitter.finish(sink);
    return result;
}

TEST(OutputPipeSplitterTest, FramedErrorAndInputKeepTheirPlaceAmongTheOutputInSlicesOfAnySize) {
    const std::string markStart(kErrorFrameMark, 2);
    // The cases include frames back to back, an empty frame that leaves no run, texts of 5000
    // bytes that need both length bytes, and beginnings of a mark that go on differently and so
    // must come out unchanged as output.
    const struct {
        std::string bytes;
        std::string split;
    } cases[] = {
        {"o1\n" + frame("e1\n") + "o2\n", "o:o1\n|e:e1\n|o:o2\n"},
        {frame("a") + frame("b"), "e:ab"},
        {frame("") + "out", "o:out"},
        {"\x1b[1mbold\x1b" + markStart + "x", "o:\x1b[1mbold\x1b" + markStart + "x"},
        {frame(std::string(5000, 'e')) + "z", "e:" + std::string(5000, 'e') + "|o:z"},
        {"tail" + markStart, "o:tail" + markStart},
        {"n? " + typed("5\n") + "got 5\n", "o:n? |i:5\n|o:got 5\n"},
        {frame("e") + typed("t") + frame("f"), "e:e|i:t|e:f"},
        {typed(std::string(5000, 't')) + "z", "i:" + std::string(5000, 't') + "|o:z"},
        {std::string(kInputFrameMark, 3) + "\xfcx", "o:" + std::string(kInputFrameMark, 3) + "\xfcx"},
    };
    for (const auto& c : cases) {
        // One byte at a time cuts inside the mark, the length and the text; the other sizes move
        // the cuts to different places.
        for (size_t slice : {c.bytes.size(), size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
            EXPECT_EQ(splitInSlices(c.bytes, slice), c.split) << "slices of " << slice;
        }
    }
}

}  // namespace

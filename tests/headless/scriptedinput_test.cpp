/*
 * Checks how a block of text is cut into input lines, with one named test per row that compares
 * the whole resulting list.
 */
#include "scriptedinput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using headless::splitInputLines;

namespace {

struct InputText {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// A newline ends a line rather than separating two, so "Ann\n\n" gives "Ann" and "" while empty
// text gives nothing. Just one return directly before a newline is dropped: "Ann\r\r\n" keeps the
// other. The NUL row passes explicit lengths because a C string would stop at the NUL.
const InputText kInputTexts[] = {
    {"FinalNewline", "Ann\nBob\n", {"Ann", "Bob"}},
    {"NoFinalNewline", "Ann\nBob", {"Ann", "Bob"}},
    {"Empty", "", {}},
    {"OnlyNewline", "\n", {""}},
    {"EmptyLineBeforeTheEnd", "Ann\n\n", {"Ann", ""}},
    {"WindowsLineEnds", "Ann\r\nBob\r\n", {"Ann", "Bob"}},
    {"MixedLineEnds", "Ann\r\nBob\nCy", {"Ann", "Bob", "Cy"}},
    {"EmptyWindowsLines", "\r\n\r\n", {"", ""}},
    {"LoneReturnAtTheEndKept", "Ann\r", {"Ann\r"}},
    {"OneReturnTakenBeforeNewline", "Ann\r\r\n", {"Ann\r"}},
    {"ReturnInsideKept", "A\rB\n", {"A\rB"}},
    {"Utf8Unchanged", "\xc3\xa9t\xc3\xa9\n\xe2\x82\xac", {"\xc3\xa9t\xc3\xa9", "\xe2\x82\xac"}},
    {"NulKept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
};

// Makes failures show the row's name instead of its bytes.
void PrintTo(const InputText& input, std::ostream* out) { *out << input.name; }

class InputLinesTest : public ::testing::TestWithParam<InputText> {};

TEST_P(InputLinesTest, SplitAsTyped) { EXPECT_EQ(splitInputLines(GetParam().text), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(Texts, InputLinesTest, ::testing::ValuesIn(kInputTexts),
                         [](const ::testing::TestParamInfo<InputText>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

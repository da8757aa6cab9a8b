/*
 * Checks two TokenScanner calls that work on a token passed in as a string, so no scanner here is
 * given input to read. Two tables drive the value and type checks, one test per row, each with a
 * fresh scanner. Separate tests cover added word characters and the enumerators' numbers.
 */
#include "tokenscanner.h"
#include <gtest/gtest.h>
#include <string>

namespace {

struct ValueCase {
    std::string token;
    std::string value;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << testing::PrintToString(c.token); }

// Appends one byte per code, so a zero code stays in the string; a string built from a plain
// literal would end at its first zero byte.
std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}

// Numeric escapes take all the octal or hex digits that follow and keep the low eight bits: \x4F6a
// gives 0x6a, and octal 1234 is 0x29c, giving 0x9c. With no digit the value is 0, so \8 yields a
// zero byte and then the 8. In '\5 the last character counts as the closing quote, which leaves no
// digit and yields one zero byte.
const ValueCase kValueCases[] = {
    {"'a\\tb'", "a\tb"},
    {"\"\\a\\b\\f\\n\\r\\t\\v\"", "\a\b\f\n\r\t\v"},
    {"'\\\"\\'\\\\'", "\"'\\"},
    {"'\\101'", "A"},
    {"'\\x41'", "A"},
    {"'\\x4g'", bytes({4, 'g'})},
    {"'\\x4F6a'", bytes({0x6a})},
    {"'\\xFF'", bytes({0xff})},
    {"'\\777'", bytes({0xff})},
    {"'\\0'", bytes({0})},
    {"'\\1234'", bytes({01234 & 0xff})},
    {"'\\18'", bytes({1, '8'})},
    {"'\\8'", bytes({0, '8'})},
    {"'\\9x'", bytes({0, '9', 'x'})},
    {"'\\xg'", bytes({0, 'g'})},
    {"'\\x'", bytes({0})},
    {"'\\q'", "q"},
    {"'\\X41'", "X41"},
    {"'\\" + std::string(40, '7') + "'", bytes({0xff})},
    {"'\\x" + std::string(40, 'f') + "1'", bytes({0xf1})},
    {"'\\'", "'"},
    {"\"ab\\\"", "ab\""},
    {"'\\5", bytes({0})},
    {"'ab\"", "ab"},
    {"\"\"", ""},
    {"abc", "abc"},
    {"a\\nb", "a\nb"},
    {"abc\\", bytes({'a', 'b', 'c', 0})},
    {"\\x41", "A"},
    {"'", "'"},
    {"\"", "\""},
    {"", ""},
    {"'\xC3\xA9\\\xC3'", "\xC3\xA9\xC3"},
};

class StringValue : public testing::TestWithParam<ValueCase> {};

TEST_P(StringValue, WorksOutEscapes) {
    TokenScanner scanner;
    EXPECT_EQ(scanner.getStringValue(GetParam().token), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringValue, testing::ValuesIn(kValueCases));

struct TypeCase {
    std::string token;
    TokenType type;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << testing::PrintToString(c.token); }

// The first character decides, except that a lone apostrophe is an operator while a lone double
// quote is a string. A missing closing quote makes no difference.
const TypeCase kTypeCases[] = {
    {"", TT_END},       {" ", TT_SPACE},           {"\n", TT_SPACE},
    {"\t x", TT_SPACE}, {"'", TT_OPERATOR},        {"\"", TT_STRING},
    {"'a'", TT_STRING}, {"'a", TT_STRING},         {"\"x\"", TT_STRING},
    {"3x", TT_NUMBER},  {"0", TT_NUMBER},          {"abc", TT_WORD},
    {"Z9", TT_WORD},    {"_x", TT_OPERATOR},       {"<=", TT_OPERATOR},
    {"+", TT_OPERATOR}, {"\xC3\xA9", TT_OPERATOR}, {std::string(1, '\0'), TT_OPERATOR},
};

class TokenKind : public testing::TestWithParam<TypeCase> {};

TEST_P(TokenKind, FollowsFirstCharacter) {
    TokenScanner scanner;
    EXPECT_EQ(scanner.getTokenType(GetParam().token), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenKind, testing::ValuesIn(kTypeCases));

TEST(TokenKindWordChars, AddedWordCharactersMakeWordsButDigitsStayNumbers) {
    TokenScanner scanner;
    scanner.addWordCharacters("_\xC3");
    EXPECT_EQ(scanner.getTokenType("_x"), TT_WORD);
    EXPECT_EQ(scanner.getTokenType("\xC3\xA9"), TT_WORD);
    EXPECT_EQ(scanner.getTokenType("1_"), TT_NUMBER);
}

TEST(TokenKindValues, EnumeratorsHaveFixedValues) {
    EXPECT_EQ(int(TT_END), -1);
    EXPECT_EQ(int(TT_SPACE), 0);
    EXPECT_EQ(int(TT_WORD), 1);
    EXPECT_EQ(int(TT_NUMBER), 2);
    EXPECT_EQ(int(TT_STRING), 3);
    EXPECT_EQ(int(TT_OPERATOR), 4);
}

}  // namespace

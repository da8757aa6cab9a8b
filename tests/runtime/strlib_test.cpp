/*
 * Pins down the edge cases of the string helpers: parsing and formatting numbers, trimming, prefix
 * and suffix tests, and case handling. The fixture makes errors catchable before each test, so a
 * rejected text arrives as an exception whose message can be compared.
 */
#include "strlib.h"
#include "error.h"
#include "errorexpect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StrlibTest : public ::testing::Test {
protected:
    void SetUp() override { _errorsAreCatchable = true; }
};

TEST_F(StrlibTest, StringToIntegerAcceptsWhatAStreamExtractionAccepts) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // its negation would not be an int literal.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {"  42 \n", 42},
        {"0123", 123},
        {"+7", 7},
        {"-7", -7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"\t\v\f\r9", 9},
    };
    for (const auto& c : cases) EXPECT_EQ(stringToInteger(c.text), c.value) << c.text;
}

TEST_F(StrlibTest, StringToIntegerRejectsWithTheTextQuoted) {
    // 2147483648 and -2147483649 lie just past the two ends of int. Whitespace is accepted around
    // a number but not inside it, as "- 5" and "4 2" show.
    const char* cases[] = {"12.5",
                           "",
                           "99999999999",
                           "2147483648",
                           "-2147483649",
                           "0x10",
                           "+",
                           "-",
                           "- 5",
                           "4 2",
                           "abc",
                           "1e3",
                           "000000000000000000000000000000001x"};
    for (const char* text : cases) {
        EXPECT_EQ(errorMessageOf([&] { stringToInteger(text); }),
                  "stringToInteger: Illegal integer format (" + std::string(text) + ")");
    }
    // The explicit length keeps the NUL in the string, where it counts as trailing text and must
    // also appear in the message.
    std::string withNul("4\0", 2);
    EXPECT_EQ(errorMessageOf([&] { stringToInteger(withNul); }),
              "stringToInteger: Illegal integer format (" + withNul + ")");
}

TEST_F(StrlibTest, StringToIntegerAcceptsManyLeadingZeros) {
    EXPECT_EQ(stringToInteger("00000000000000000000000000000000000000042"), 42);
}

TEST_F(StrlibTest, StringToRealConvertsAndRejects) {
    EXPECT_DOUBLE_EQ(stringToReal("2.5e3"), 2500.0);
    EXPECT_DOUBLE_EQ(stringToReal(" -0.25 "), -0.25);
    // C's strtod would accept the two hexadecimal forms; here they are refused, as is an exponent
    // mark without digits.
    for (const char* text : {"abc", "", "1e", "1.5x", "0x10", "0x1p3"}) {
        EXPECT_EQ(errorMessageOf([&] { stringToReal(text); }),
                  "stringToReal: Illegal floating-point format (" + std::string(text) + ")");
    }
}

TEST_F(StrlibTest, NumbersToText) {
    EXPECT_EQ(integerToString(-15), "-15");
    EXPECT_EQ(integerToString(0), "0");
    // Six significant digits are kept and trailing zeros dropped. 100000 still fits in six digits,
    // while 1000000 needs seven and turns into 1E+06.
    const struct {
        double value;
        const char* text;
    } reals[] = {
        {0.5, "0.5"},       {1e10, "1E+10"}, {3.14159265, "3.14159"}, {100000, "100000"},
        {1000000, "1E+06"}, {-2.0, "-2"},    {1e-5, "1E-05"},
    };
    for (const auto& c : reals) EXPECT_EQ(realToString(c.value), c.text);
}

TEST_F(StrlibTest, TrimRemovesOnlyOuterWhitespace) {
    EXPECT_EQ(trim("  a b \n"), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim("\xa0x\xa0"), "\xa0x\xa0");
}

TEST_F(StrlibTest, PrefixAndSuffixTests) {
    EXPECT_TRUE(startsWith("hello", ""));
    EXPECT_TRUE(startsWith("hello", "he"));
    EXPECT_FALSE(startsWith("he", "hello"));
    EXPECT_FALSE(startsWith("", 'h'));
    EXPECT_TRUE(startsWith("hello", 'h'));
    EXPECT_TRUE(endsWith("hello", ""));
    EXPECT_TRUE(endsWith("hello", "llo"));
    EXPECT_FALSE(endsWith("lo", "hello"));
    EXPECT_FALSE(endsWith("", 'o'));
    EXPECT_TRUE(endsWith("hello", 'o'));
    EXPECT_FALSE(startsWith("Hello", "he"));
}

TEST_F(StrlibTest, CaseConversionTouchesOnlyAscii) {
    EXPECT_TRUE(equalsIgnoreCase("Hello", "hELLO"));
    EXPECT_FALSE(equalsIgnoreCase("Hello", "Hell"));
    // In Latin-1 the bytes E9 and C9 are one letter in lower and upper case. They must stay
    // unchanged and compare as different.
    EXPECT_EQ(toUpperCase("abc\xe9Z1"), "ABC\xe9Z1");
    EXPECT_EQ(toLowerCase("ABC\xc9z1"), "abc\xc9z1");
    EXPECT_FALSE(equalsIgnoreCase("\xe9", "\xc9"));
}

}  // namespace

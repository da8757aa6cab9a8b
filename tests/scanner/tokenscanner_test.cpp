/*
 * Checks how TokenScanner splits input into tokens under each mix of options. A table of inputs
 * and expected tokens is run against every kind of source, once by reading straight through and
 * once with hasMoreTokens called before each read. Further tests cover strings that never close,
 * the constructors, the default options and the set of word characters. Scanners taken from the
 * table are configured first and attached to their input afterwards.
 */
#include "tokenscanner.h"
#include "error.h"
#include "scannersources.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each option is a separate bit, so a case can combine them with | and configure can test them one
// by one.
enum Option {
    kWhitespace = 1,
    kComments = 2,
    kNumbers = 4,
    kStrings = 8
};

struct TokenCase {
    // Becomes part of the generated test name, so it must be unique in the table and hold only
    // characters that googletest accepts there.
    const char* name;
    int options;
    // Empty means that no word characters are added.
    std::string wordChars;
    std::string input;
    std::vector<std::string> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

void configure(TokenScanner& scanner, const TokenCase& c) {
    if (c.options & kWhitespace) scanner.ignoreWhitespace();
    if (c.options & kComments) scanner.ignoreComments();
    if (c.options & kNumbers) scanner.scanNumbers();
    if (c.options & kStrings) scanner.scanStrings();
    if (!c.wordChars.empty()) scanner.addWordCharacters(c.wordChars);
}

// Turns on the four switches only; added word characters still come from each case.
const int kAll = kWhitespace | kComments | kNumbers | kStrings;

const std::vector<TokenCase> kTokenCases = {
    {"Empty", 0, "", "", {}},
    {"BlanksAreTokensWithoutSkipping", 0, "", "a  b", {"a", " ", " ", "b"}},
    {"EverySpaceKindIsOneToken", 0, "", "a\t\n\v\f\rb", {"a", "\t", "\n", "\v", "\f", "\r", "b"}},
    {"DigitsAreWordCharsWithoutNumbers", kWhitespace, "", "x = 10;", {"x", "=", "10", ";"}},
    {"WordWithDigitsWithoutNumbers", 0, "", "12ab", {"12ab"}},
    {"NumberThenWord", kNumbers, "", "12ab", {"12", "ab"}},
    {"FractionAndSignedExponent", kNumbers, "", "3.14e-2x", {"3.14e-2", "x"}},
    {"PlusExponent", kNumbers, "", "7e+5", {"7e+5"}},
    {"CapitalExponent", kNumbers, "", "6E7", {"6E7"}},
    {"NumberEndsInDot", kNumbers, "", "12.", {"12."}},
    {"NumberEndsInDotBeforeWord", kNumbers, "", "12.x", {"12.", "x"}},
    {"NumberEndsInExponentLetter", kNumbers, "", "7ez", {"7e", "z"}},
    {"ExponentLetterAtEnd", kNumbers, "", "7e", {"7e"}},
    {"SecondDotEndsNumber", kNumbers, "", "1.2.3", {"1.2", ".", "3"}},
    {"DotAfterExponentEndsNumber", kNumbers, "", "1e5.5", {"1e5", ".", "5"}},
    {"SignNeverStartsNumber", kNumbers, "", "-5", {"-", "5"}},
    {"SignWithoutDigitGoesBack", kNumbers, "", "12e+x", {"12e", "+", "x"}},
    {"MinusWithoutDigitGoesBack", kNumbers | kWhitespace, "", "4E- 1", {"4E", "-", "1"}},
    {"SignAtEndGoesBack", kNumbers, "", "12e-", {"12e", "-"}},
    {"SignThenQuoteGoesBack", kNumbers | kStrings, "", "1e+'s'", {"1e", "+", "'s'"}},
    {"NumberSeparators", kAll, "", "[1,22 , 333]", {"[", "1", ",", "22", ",", "333", "]"}},
    {"DoubleQuotedString", kStrings, "", "\"ab c\"d", {"\"ab c\"", "d"}},
    {"ApostropheHoldsDoubleQuote", kStrings, "", "'say \"hi\"'", {"'say \"hi\"'"}},
    {"DoubleQuoteHoldsApostrophe", kStrings, "", "\"it's\"", {"\"it's\""}},
    {"EscapedQuoteStaysInside", kStrings, "", "'a\\'b'", {"'a\\'b'"}},
    {"EscapedBackslashThenClose", kStrings, "", "'a\\\\'b", {"'a\\\\'", "b"}},
    {"LineBreakInsideString", kStrings, "", "\"a\nb\"", {"\"a\nb\""}},
    {"EmptyString", kStrings, "", "''\"\"", {"''", "\"\""}},
    {"QuoteIsTokenWithoutStrings", 0, "", "'a'", {"'", "a", "'"}},
    {"StringBeatsNumberAndWord", kAll, "", "\"12\" 'ab'", {"\"12\"", "'ab'"}},
    {"LineComment", kComments, "", "a//x\nb", {"a", "b"}},
    {"LineCommentEndsAtReturn", kComments, "", "a//x\rb", {"a", "b"}},
    {"LineCommentAtEnd", kComments, "", "a//x", {"a"}},
    {"BlockComment", kComments, "", "a/*x*/b", {"a", "b"}},
    {"SlashStarSlashDoesNotClose", kComments | kWhitespace, "", "/*/ x */y", {"y"}},
    {"EmptyBlockComment", kComments, "", "/**/z", {"z"}},
    {"StarsBeforeClose", kComments, "", "/* a **/z", {"z"}},
    {"BlockCommentOpenAtEnd", kComments, "", "a/* never closed", {"a"}},
    {"LoneSlashIsToken", kComments, "", "a/b", {"a", "/", "b"}},
    {"SlashAtEnd", kComments, "", "/", {"/"}},
    {"CommentsBetweenSkippedSpaces", kAll, "", "  // one\n  /* two */  x", {"x"}},
    {"CommentsOnlyWhereTokensBegin", kAll, "", "ab//c \"x//y\"", {"ab"}},
    {"SlashesWithoutCommentSkipping", 0, "", "//", {"/", "/"}},
    {"CommentBeforeSlashWordChar", kComments | kWhitespace, "/", "a /* note */ b", {"a", "b"}},
    {"LineCommentBeforeSlashWordChar", kComments, "/", "a\n//x\nb", {"a", "\n", "b"}},
    {"CommentBeforeStarSlashWordChars", kComments | kWhitespace, "*/", "/**/z /*x*/", {"z"}},
    {"SlashWordCharInsideWord", kComments, "/", "a/*x*/b", {"a/", "*", "x", "*", "/b"}},
    {"NewlineSwallowedByComment", kComments, "", "a//x\n\nb", {"a", "\n", "b"}},
    {"UnderscoreSplitsWords", 0, "", "my_var", {"my", "_", "var"}},
    {"UnderscoreAddedAsWordChar", 0, "_", "my_var", {"my_var"}},
    {"AddedWordCharStartsWord", kNumbers, "$_", "$x_1 _", {"$x_1", " ", "_"}},
    {"HighByteIsOneCharToken", 0, "", "a\xC3\xA9z", {"a", "\xC3", "\xA9", "z"}},
    {"HighByteAddedAsWordChar", 0, "\xC3\xA9", "a\xC3\xA9z \xC3", {"a\xC3\xA9z", " ", "\xC3"}},
    {"HighBytesAreNotSpaces", kWhitespace, "", "\xA0x\x85", {"\xA0", "x", "\x85"}},
    {"NulByteIsToken", kAll, "", std::string("a\0b", 3), {"a", std::string(1, '\0'), "b"}},
    {"NulByteInsideString", kStrings, "", std::string("'\0'", 3), {std::string("'\0'", 3)}},
    {"ByteFFInsideWordAndString", kStrings, "\xFF", "x\xFFy '\xFF'", {"x\xFFy", " ", "'\xFF'"}},
};

class TokenSequence : public testing::TestWithParam<std::tuple<TokenCase, Source>> {};

TEST_P(TokenSequence, ProducesExpectedTokensThenStaysAtEnd) {
    const TokenCase& c = std::get<0>(GetParam());
    // Declared before the scanner, so it is destroyed after it and the source lasts as long as the
    // scanner reading from it.
    SourceHolder holder(std::get<1>(GetParam()), c.input);
    TokenScanner scanner;
    configure(scanner, c);
    holder.attach(scanner);
    EXPECT_EQ(readAllTokens(scanner), c.tokens);
    // Asking again after the end must keep giving the empty string. A zero byte in the input is
    // different: it comes back as a token of length one.
    EXPECT_EQ(scanner.nextToken(), "");
    EXPECT_FALSE(scanner.hasMoreTokens());
}

TEST_P(TokenSequence, HasMoreTokensLooksAheadWithoutConsuming) {
    const TokenCase& c = std::get<0>(GetParam());
    SourceHolder holder(std::get<1>(GetParam()), c.input);
    TokenScanner scanner;
    configure(scanner, c);
    holder.attach(scanner);
    for (const std::string& expected : c.tokens) {
        ASSERT_TRUE(scanner.hasMoreTokens());
        // The second call would fail or shift the tokens if the first one had consumed what it
        // looked at.
        ASSERT_TRUE(scanner.hasMoreTokens());
        // An ASSERT stops at the first wrong token, since every later one would then be out of
        // step.
        ASSERT_EQ(scanner.nextToken(), expected);
    }
    EXPECT_FALSE(scanner.hasMoreTokens());
}

// Combine pairs every case with every source, so a new row is tested against all of them.
INSTANTIATE_TEST_SUITE_P(AllSources, TokenSequence,
                         testing::Combine(testing::ValuesIn(kTokenCases), testing::ValuesIn(allSources())),
                         [](const testing::TestParamInfo<std::tuple<TokenCase, Source>>& test) {
                             // The source is added to the name because each case runs once per
                             // source and googletest needs distinct names.
                             return std::string(std::get<0>(test.param).name) + "_" +
                                    sourceName(std::get<1>(test.param));
                         });

class UnterminatedString : public testing::TestWithParam<std::tuple<std::string, Source>> {};

TEST_P(UnterminatedString, ReportsAndLeavesInputAtEnd) {
    // The catch below relies on the error arriving as an ErrorException.
    _errorsAreCatchable = true;
    SourceHolder holder(std::get<1>(GetParam()), std::get<0>(GetParam()));
    TokenScanner scanner;
    scanner.scanStrings();
    holder.attach(scanner);
    // Reading two good tokens first shows that the error comes only when the scanner reaches the
    // string. The space is a token because whitespace is not being ignored.
    EXPECT_EQ(scanner.nextToken(), "ok");
    EXPECT_EQ(scanner.nextToken(), " ");
    try {
        scanner.nextToken();
        // Reached only if nextToken returned normally, which must count as a failure.
        ADD_FAILURE() << "no error reported";
    } catch (const ErrorException& e) {
        EXPECT_EQ(e.getMessage(), "TokenScanner found unterminated string");
    }
    // The failed read has used up the rest of the input, so a caller that catches the error gets
    // the end and not the same error again.
    EXPECT_EQ(scanner.nextToken(), "");
}

// The inputs cover no closing quote, an escaped quote that does not close, a backslash as the last
// character, and a closing quote of the other kind.
INSTANTIATE_TEST_SUITE_P(AllSources, UnterminatedString,
                         testing::Combine(testing::Values("ok 'abc", "ok \"abc\\\"", "ok 'ends in backslash\\",
                                                          "ok \"mixed quotes'"),
                                          testing::ValuesIn(allSources())));

TEST(TokenScannerConstruction, DefaultScannerIsAtEnd) {
    TokenScanner scanner;
    EXPECT_FALSE(scanner.hasMoreTokens());
    EXPECT_EQ(scanner.nextToken(), "");
}

TEST(TokenScannerConstruction, StringAndStreamConstructorsRead) {
    TokenScanner fromString("ab cd");
    EXPECT_EQ(readAllTokens(fromString), (std::vector<std::string>{"ab", " ", "cd"}));
    std::istringstream source("x+y");
    TokenScanner fromStream(source);
    EXPECT_EQ(readAllTokens(fromStream), (std::vector<std::string>{"x", "+", "y"}));
}

TEST(TokenScannerConstruction, OptionsStartOff) {
    TokenScanner scanner(" 1 'a' //c");
    // Each option would change this list: the spaces would vanish, 'a' would be one token, and //c
    // would be skipped. The 1 is a token either way.
    EXPECT_EQ(readAllTokens(scanner), (std::vector<std::string>{" ", "1", " ", "'", "a", "'", " ", "/", "/", "c"}));
}

TEST(TokenScannerWordChars, OnlyLettersDigitsAndAddedCharacters) {
    TokenScanner scanner;
    EXPECT_TRUE(scanner.isWordCharacter('a'));
    EXPECT_TRUE(scanner.isWordCharacter('Z'));
    EXPECT_TRUE(scanner.isWordCharacter('0'));
    EXPECT_FALSE(scanner.isWordCharacter('_'));
    EXPECT_FALSE(scanner.isWordCharacter('\0'));
    // The cast gives the byte its char value, which is negative where char is signed; such values
    // must work as well.
    EXPECT_FALSE(scanner.isWordCharacter(static_cast<char>(0xE9)));
    scanner.addWordCharacters("_");
    // This call adds to the earlier one, as '_' is still accepted below. The explicit length keeps
    // the zero byte in the set.
    scanner.addWordCharacters(std::string("\xE9\0", 2));
    EXPECT_TRUE(scanner.isWordCharacter('_'));
    EXPECT_TRUE(scanner.isWordCharacter(static_cast<char>(0xE9)));
    EXPECT_TRUE(scanner.isWordCharacter('\0'));
    // Adding 0xE9 must not let in the neighbouring byte.
    EXPECT_FALSE(scanner.isWordCharacter(static_cast<char>(0xEA)));
}

}  // namespace

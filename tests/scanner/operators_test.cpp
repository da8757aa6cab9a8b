/*
 * Checks how a scanner groups characters into registered operators and how verifyToken() treats
 * the next token. The table of cases is crossed with the list of sources, because giving up on a
 * longer operator means handing back characters already read, whatever kind of buffer they came
 * from. The single tests after it cover new input, the end of the text and verification.
 */
#include "error.h"
#include "errorexpect.h"
#include "scannersources.h"
#include "tokenscanner.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

struct OperatorCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    Tokens operators;
    std::string input;
    Tokens tokens;
};

void PrintTo(const OperatorCase& c, std::ostream* os) { *os << c.name; }

// The longest registered operator wins, and an unfinished one falls apart into single characters.
// With < and <<= registered, <<x gives < twice, since << only begins an operator. With ...
// registered, ..5 gives two dots and then 5, not .5. The literal with the byte B1 is split before
// the 2, which would otherwise be read as part of the hex escape.
const std::vector<OperatorCase> kOperatorCases = {
    {"NoneRegistered", {}, "<=", {"<", "="}},
    {"LongestMatch", {"<", "<=", "=="}, "a<=b==c", {"a", "<=", "b", "==", "c"}},
    {"UnregisteredPairSplits", {"<", "<=", "=="}, "<>", {"<", ">"}},
    {"PrefixOfOperatorBacksOff", {"<", "<=", "=="}, "=x", {"=", "x"}},
    {"ThreeCharOperator", {"..."}, "...x", {"...", "x"}},
    {"BackOffRereadsInOrder", {"..."}, "..x", {".", ".", "x"}},
    {"BackOffBeforeNumber", {"..."}, "..5", {".", ".", "5"}},
    {"ShorterOperatorInsideLonger", {"-", "->", "->>"}, "->x->>y-", {"->", "x", "->>", "y", "-"}},
    {"RepeatedOperators", {"=="}, "====", {"==", "=="}},
    {"OddRepeat", {"=="}, "===", {"==", "="}},
    {"GrowthStopsAtEnd", {"<="}, "<", {"<"}},
    {"GapInChain", {"<", "<<="}, "<<x", {"<", "<", "x"}},
    {"OperatorBeforeSpaceSkipped", {"!="}, "a != b", {"a", "!=", "b"}},
    {"OperatorsWithLettersIgnoreCase", {"<is"}, "<IS x <iS", {"<IS", "x", "<iS"}},
    {"OperatorNeverStartsAtWordChar", {"a+"}, "a+", {"a", "+"}},
    {"HighByteOperator",
     {"\xC2\xB1"},
     "1\xC2\xB1"
     "2",
     {"1", "\xC2\xB1", "2"}},
    {"HighByteBackOff", {"\xC2\xB1\xB1"}, "\xC2\xB1x", {"\xC2", "\xB1", "x"}},
    {"OperatorBeforeString", {"=>"}, "='s'", {"=", "'s'"}},
    {"CommentSlashWithOperator", {"/="}, "a/=b/", {"a", "/=", "b", "/"}},
};

class OperatorSequence : public testing::TestWithParam<std::tuple<OperatorCase, Source>> {};

TEST_P(OperatorSequence, ReadsLongestRegisteredOperator) {
    const OperatorCase& c = std::get<0>(GetParam());
    SourceHolder holder(std::get<1>(GetParam()), c.input);
    TokenScanner scanner;
    // All four options are on, so operators compete with comments, numbers and strings for the
    // same first characters.
    scanner.ignoreWhitespace();
    scanner.ignoreComments();
    scanner.scanNumbers();
    scanner.scanStrings();
    for (const std::string& op : c.operators) scanner.addOperator(op);
    holder.attach(scanner);
    EXPECT_EQ(readAllTokens(scanner), c.tokens);
    // readAllTokens() has already met the end once; asking again must give the same answer.
    EXPECT_EQ(scanner.nextToken(), "");
}

INSTANTIATE_TEST_SUITE_P(AllSources, OperatorSequence,
                         testing::Combine(testing::ValuesIn(kOperatorCases), testing::ValuesIn(allSources())),
                         [](const testing::TestParamInfo<std::tuple<OperatorCase, Source>>& test) {
                             return std::string(std::get<0>(test.param).name) + "_" +
                                    sourceName(std::get<1>(test.param));
                         });

TEST(TokenScannerOperators, OperatorsSurviveSetInput) {
    TokenScanner scanner("x");
    scanner.addOperator("::");
    scanner.setInput("a::b");
    EXPECT_EQ(readAllTokens(scanner), (Tokens{"a", "::", "b"}));
}

// The slash is the last character, so neither a comment nor /= can be completed, and it must still
// come out as a token.
TEST(TokenScannerOperators, OperatorAtEndAfterCommentCheck) {
    TokenScanner scanner("x /");
    scanner.ignoreWhitespace();
    scanner.ignoreComments();
    scanner.addOperator("/=");
    EXPECT_EQ(readAllTokens(scanner), (Tokens{"x", "/"}));
}

// Gives the message of a failed verification, or an empty string when the token matches.
std::string verifyError(TokenScanner& scanner, const std::string& expected) {
    return errorMessageOf([&] { scanner.verifyToken(expected); });
}

TEST(TokenScannerVerify, MatchingTokenIsConsumed) {
    TokenScanner scanner("x=1");
    EXPECT_EQ(verifyError(scanner, "x"), "");
    EXPECT_EQ(scanner.nextToken(), "=");
}

TEST(TokenScannerVerify, WrongTokenIsReportedAndConsumed) {
    TokenScanner scanner("x y");
    scanner.ignoreWhitespace();
    // The unexpected x is used up despite the error, so the next token is y.
    EXPECT_EQ(verifyError(scanner, "y"), "Found \"x\" when expecting \"y\"");
    EXPECT_EQ(scanner.nextToken(), "y");
}

TEST(TokenScannerVerify, EndOfInputIsReportedAsEmptyToken) {
    TokenScanner scanner;
    EXPECT_EQ(verifyError(scanner, ";"), "Found \"\" when expecting \";\"");
}

TEST(TokenScannerVerify, SavedTokenIsVerifiedFirst) {
    TokenScanner scanner("b");
    scanner.saveToken("a");
    EXPECT_EQ(verifyError(scanner, "a"), "");
    // The saved token is gone after the first check, so this one reaches b in the input.
    EXPECT_EQ(verifyError(scanner, "a"), "Found \"b\" when expecting \"a\"");
}

}  // namespace

/*
 * Fixes what a scanner carries from one call to the next: saved tokens, characters it read too
 * far, and the position and state in which it leaves the stream. The StreamState tests run over
 * the list of sources, since reading in blocks must leave a stream where single reads would. The
 * others cover replaced input, streams that cannot be read from the start, and getPosition() while
 * tokens are saved.
 */
#include "error.h"
#include "errorexpect.h"
#include "scannersources.h"
#include "tokenscanner.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

TEST(TokenScannerSaveToken, SavedTokensComeBackLastFirstBeforeInput) {
    TokenScanner scanner("a b");
    EXPECT_EQ(scanner.nextToken(), "a");
    scanner.saveToken("p");
    scanner.saveToken("q");
    // Saved tokens form a stack, so q comes before p. The blank is a token too, because whitespace
    // is not being ignored.
    EXPECT_EQ(readAllTokens(scanner), (Tokens{"q", "p", " ", "b"}));
}

TEST(TokenScannerSaveToken, SavedEmptyStringReadsAsEndOnce) {
    TokenScanner scanner("x");
    scanner.saveToken("");
    // Looking ahead must not use up the saved empty string, which nextToken() still returns once
    // before x.
    EXPECT_FALSE(scanner.hasMoreTokens());
    EXPECT_EQ(scanner.nextToken(), "");
    EXPECT_EQ(scanner.nextToken(), "x");
}

TEST(TokenScannerSetInput, DropsSavedTokensAndCharactersButKeepsOptions) {
    TokenScanner scanner("ab cd");
    scanner.scanNumbers();
    scanner.addWordCharacters("_");
    EXPECT_EQ(scanner.nextToken(), "ab");  // the blank after it waits as a handed-back character
    scanner.saveToken("zz");
    scanner.setInput("12a_b");
    // Neither zz nor the old blank turns up, while both settings still hold: 12 is split off as a
    // number, and the underscore joins a_b into one word.
    EXPECT_EQ(readAllTokens(scanner), (Tokens{"12", "a_b"}));
    std::istringstream source("7e");
    scanner.saveToken("zz");
    scanner.setInput(source);
    EXPECT_EQ(readAllTokens(scanner), (Tokens{"7e"}));
    scanner.setInput("again");
    EXPECT_EQ(readAllTokens(scanner), (Tokens{"again"}));
}

TEST(TokenScannerSetInput, ReplacingInputRepeatedlyLeavesNoStreamBehind) {
    std::istringstream source("s");
    TokenScanner scanner;
    // Each round replaces an input that was read to its end, and the new text must start afresh.
    for (int i = 0; i < 50; i++) {
        scanner.setInput("t" + std::to_string(i));
        EXPECT_EQ(scanner.nextToken(), "t" + std::to_string(i));
    }
    scanner.setInput(source);
    EXPECT_EQ(scanner.nextToken(), "s");
}

TEST(TokenScannerSetInput, CallersStreamOutlivesScanner) {
    std::istringstream source("one two");
    {
        TokenScanner scanner(source);
        scanner.ignoreWhitespace();
        EXPECT_EQ(scanner.nextToken(), "one");
    }
    std::string rest;
    source >> rest;
    EXPECT_EQ(rest, "two");
}

class StreamState : public testing::TestWithParam<Source> {};

TEST_P(StreamState, StreamStandsWhereCharacterReadsLeaveIt) {
    SourceHolder holder(GetParam(), "ab cd");
    TokenScanner scanner;
    holder.attach(scanner);
    EXPECT_EQ(scanner.nextToken(), "ab");
    // A word ends only when the character after it has been read: a, b and the blank make 3. The
    // blank waits inside the scanner, and the stream stands at c.
    EXPECT_EQ(scanner.getPosition(), 3);
    if (std::istream* stream = holder.stream()) {
        EXPECT_TRUE(stream->good());
        EXPECT_EQ(stream->peek(), 'c');
    }
}

TEST_P(StreamState, ShortTokensConsumeTheirTerminator) {
    SourceHolder holder(GetParam(), "a,7]\"s\"x y");
    TokenScanner scanner;
    scanner.scanNumbers();
    scanner.scanStrings();
    holder.attach(scanner);
    // The a is ended by reading the comma, so the position is 2 and stays there when the waiting
    // comma is returned. 7 and ] do the same at 4. The closing quote ends a string by itself, so
    // nothing beyond it is read and the position is 7; x again takes the blank after it, giving 9.
    const std::pair<const char*, int> expected[] = {{"a", 2}, {",", 2}, {"7", 4}, {"]", 4}, {"\"s\"", 7}, {"x", 9}};
    for (const auto& step : expected) {
        EXPECT_EQ(scanner.nextToken(), step.first);
        EXPECT_EQ(scanner.getPosition(), step.second) << "after " << step.first;
    }
}

TEST_P(StreamState, EndOfInputSetsEofAndFailAndPositionMinusOne) {
    SourceHolder holder(GetParam(), "ab");
    TokenScanner scanner;
    holder.attach(scanner);
    EXPECT_EQ(scanner.nextToken(), "ab");
    // Finding the end of ab takes one read past the text, which sets eofbit and failbit, and a
    // failed stream reports its position as -1.
    EXPECT_EQ(scanner.getPosition(), -1);
    if (std::istream* stream = holder.stream()) {
        EXPECT_TRUE(stream->eof());
        EXPECT_TRUE(stream->fail());
        EXPECT_FALSE(stream->bad());
    }
    EXPECT_EQ(scanner.nextToken(), "");
}

TEST_P(StreamState, LookAheadSubtractsTheSavedToken) {
    SourceHolder holder(GetParam(), "word rest");
    TokenScanner scanner;
    holder.attach(scanner);
    EXPECT_EQ(scanner.getPosition(), 0);
    EXPECT_TRUE(scanner.hasMoreTokens());
    // The look-ahead has read the word and the blank, five characters, and saved the word: 5 - 4 =
    // 1. Once the token is taken nothing is subtracted, and the position is 5.
    EXPECT_EQ(scanner.getPosition(), 1);
    EXPECT_EQ(scanner.nextToken(), "word");
    EXPECT_EQ(scanner.getPosition(), 5);
}

TEST_P(StreamState, LongTokensCrossBufferRefills) {
    std::string word(50000, 'w');
    std::string body;
    // Each seventh piece is an escaped quote, which must not end the string even when a refill
    // falls between the backslash and the quote.
    for (int i = 0; i < 20000; i++) body += (i % 7 == 0) ? "\\\"" : "xy";
    std::string number = std::string(30000, '9') + "." + std::string(100, '1') + "e-" + std::string(50, '2');
    std::string spaces(40000, ' ');
    SourceHolder holder(GetParam(), word + spaces + "\"" + body + "\"" + spaces + number + "\n");
    TokenScanner scanner;
    scanner.ignoreWhitespace();
    scanner.scanStrings();
    scanner.scanNumbers();
    holder.attach(scanner);
    EXPECT_EQ(readAllTokens(scanner), (Tokens{word, "\"" + body + "\"", number}));
}

INSTANTIATE_TEST_SUITE_P(AllSources, StreamState, testing::ValuesIn(allSources()),
                         [](const testing::TestParamInfo<Source>& test) { return sourceName(test.param); });

TEST(TokenScannerBrokenStreams, StreamWithoutBufferReadsAsEnd) {
    // A stream constructed with a null buffer starts with badbit set, so reads fail at once.
    std::istream source(nullptr);
    TokenScanner scanner(source);
    EXPECT_FALSE(scanner.hasMoreTokens());
    EXPECT_EQ(scanner.nextToken(), "");
    EXPECT_EQ(scanner.getPosition(), -1);
}

TEST(TokenScannerBrokenStreams, MissingFileReadsAsEnd) {
    std::ifstream source("/nonexistent/quillet-data.txt");
    TokenScanner scanner(source);
    scanner.ignoreWhitespace();
    EXPECT_EQ(scanner.nextToken(), "");
}

TEST(TokenScannerBrokenStreams, DirectoryReadsAsEndWithoutThrowing) {
    // On some systems a directory can be opened and only reading it fails; in both cases the
    // scanner must report the end.
    std::ifstream source(testing::TempDir());
    TokenScanner scanner;
    scanner.ignoreWhitespace();
    scanner.setInput(source);
    EXPECT_NO_THROW(EXPECT_EQ(scanner.nextToken(), ""));
}

TEST(TokenScannerBrokenStreams, FailedStreamStaysFailedEvenWithTextLeft) {
    std::istringstream source("abc def");
    source.setstate(std::ios::failbit);
    TokenScanner scanner(source);
    EXPECT_EQ(scanner.nextToken(), "");
    source.clear();
    // The failed attempt took no characters and the scanner does not remember the end, so the word
    // is read whole once the flags are cleared.
    EXPECT_EQ(scanner.nextToken(), "abc");
}

TEST(TokenScannerPosition, TwoSavedTokensAreAnError) {
    TokenScanner scanner("a b");
    scanner.saveToken("x");
    // Nothing has been read yet, so subtracting the one character of the saved token gives 0 - 1 =
    // -1.
    EXPECT_EQ(scanner.getPosition(), -1);
    scanner.saveToken("y");
    EXPECT_EQ(errorMessageOf([&] { scanner.getPosition(); }), "Internal error: getPosition after two saves");
}

TEST(TokenScannerPosition, HandedBackCharactersAreNotSubtracted) {
    TokenScanner scanner("12.x");
    scanner.scanNumbers();
    EXPECT_EQ(scanner.nextToken(), "12.");
    // The x had to be read to end the number, which makes 4. It waits in the scanner, yet the
    // position is not set back to 3, unlike with a saved token.
    EXPECT_EQ(scanner.getPosition(), 4);
    EXPECT_EQ(scanner.nextToken(), "x");
}

}  // namespace

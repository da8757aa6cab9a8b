/*
 * Reads pseudo-random texts through each Source and requires the tokens and positions of a
 * reference run. observe() sets up a scanner, attaches the source and records one Step per
 * nextToken() call until an empty token; the test compares these lists for sixteen option sets,
 * with and without operators. The seed is fixed, so a failure can be repeated.
 */
#include "error.h"
#include "scannersources.h"
#include "tokenscanner.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// One observation per step: the token (or the error message) and the position after it.
struct Step {
    std::string token;
    int position;
    bool operator==(const Step& other) const { return token == other.token && position == other.position; }
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
    return out << testing::PrintToString(step.token) << "@" << step.position;
}

// options is a bit set: 1 skips whitespace, 2 skips comments, 4 scans numbers and 8 scans strings,
// so 5 means whitespace and numbers.
std::vector<Step> observe(Source source, const std::string& text, int options, bool withOperators,
                          const std::string& wordChars) {
    _errorsAreCatchable = true;
    // Declared before the scanner and therefore destroyed after it, so the stream outlives its
    // reader.
    SourceHolder holder(source, text);
    TokenScanner scanner;
    if (options & 1) scanner.ignoreWhitespace();
    if (options & 2) scanner.ignoreComments();
    if (options & 4) scanner.scanNumbers();
    if (options & 8) scanner.scanStrings();
    scanner.addWordCharacters(wordChars);
    if (withOperators) {
        for (const char* op : {"<=", "==", "...", "/=", "+e"}) scanner.addOperator(op);
    }
    holder.attach(scanner);
    std::vector<Step> steps;
    // The longest text here has 40 characters; the bound ends the loop if a scanner never returns
    // an empty token.
    for (int i = 0; i < 1000; i++) {
        std::string token;
        try {
            token = scanner.nextToken();
        } catch (const ErrorException& e) {
            // The loop goes on after an error, so the state a failure leaves behind is compared
            // too.
            token = "error: " + e.getMessage();
        }
        steps.push_back({token, scanner.getPosition()});
        if (token.empty()) break;
    }
    return steps;
}

std::string randomText(uint32_t& seed, int length) {
    static const std::string alphabet = std::string("ab_1290 .eE+-'\"\\/*\n\t,:[]{}<=x\xC3\xA9") + '\0';
    std::string text;
    for (int i = 0; i < length; i++) {
        seed = seed * 1664525u + 1013904223u;
        text.push_back(alphabet[(seed >> 16) % alphabet.size()]);
    }
    return text;
}

// The one-character buffer has no get area, so every read takes the plain get() route;
// every other source must give the same tokens and positions.
TEST(ScannerEquivalence, EverySourceMatchesCharacterByCharacterReading) {
    // Added word characters that overlap comment, string and number starts.
    const std::string wordCharSets[] = {"_\xC3", "/*_", "\"'.e+"};
    uint32_t seed = 12345;
    for (int round = 0; round < 150; round++) {
        // Lengths run from 1 to 40 while the word sets cycle in threes, so the first 120 rounds
        // already pair each length with each set.
        std::string text = randomText(seed, 1 + round % 40);
        const std::string& wordChars = wordCharSets[round % 3];
        for (int options = 0; options < 16; options++) {
            for (bool withOperators : {false, true}) {
                std::vector<Step> reference = observe(Source::OneCharBuffer, text, options, withOperators, wordChars);
                for (Source source : allSources()) {
                    ASSERT_EQ(observe(source, text, options, withOperators, wordChars), reference)
                        << "source " << sourceName(source) << ", options " << options << ", operators " << withOperators
                        << ", word characters " << testing::PrintToString(wordChars) << ", text "
                        << testing::PrintToString(text);
                }
            }
        }
    }
}

}  // namespace

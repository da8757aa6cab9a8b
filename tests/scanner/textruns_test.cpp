/*
 * Checks that the faster ways of finding the end of a quoted run or a run of digits agree with the
 * byte-at-a-time functions. The first test compares them on repeatable pseudo-random text cut at
 * many starts and stops. The second works out the right answer itself, so it does not lean on the
 * byte-at-a-time functions.
 */
#include "textruns.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using QuotedEnd = const char* (*)(const char*, const char*, char);
using DigitsEnd = const char* (*)(const char*, const char*);

struct Way {
    const char* name;
    QuotedEnd quoted;
    DigitsEnd digits;
};

// Every way this machine builds, the byte-at-a-time one being the reference.
std::vector<Way> fastWays() {
    std::vector<Way> ways;
#if defined(TARVO_RUN_WORDS)
    ways.push_back({"words", textruns::quotedEndWords, textruns::digitsEndWords});
#endif
#if defined(__SSE2__)
    ways.push_back({"sse2", textruns::quotedEndSse2, textruns::digitsEndSse2});
#endif
    // Added on every build, so the list is never empty and the tests always have something to
    // compare.
    ways.push_back({"chosen", textruns::quotedEnd, textruns::digitsEnd});
    return ways;
}

// Bytes that sit on the edges: digits and their neighbours, both quotes, the
// backslash, and bytes whose arithmetic carries or borrows across a word.
std::string sampleBytes(uint32_t seed, std::size_t length) {
    // The zero byte is appended separately because the literal is read as a C string, which would
    // end at the first zero.
    static const std::string edges = std::string("0123456789/:\"'\\\x80\xff\xfa\x06\x2f\x3a\x5b\x5d\x22\x27") + '\0';
    std::string text;
    for (std::size_t i = 0; i < length; i++) {
        // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same text on every run and a
        // failure can be repeated.
        seed = seed * 1664525u + 1013904223u;
        unsigned pick = seed >> 24;
        // Mostly digits or plain letters, so runs grow long enough to cross words.
        if (pick < 100) {
            text.push_back(char('0' + (seed >> 8) % 10));
        } else if (pick < 200) {
            text.push_back(char('a' + (seed >> 8) % 26));
        } else if (pick < 240) {
            text.push_back(edges[(seed >> 8) % edges.size()]);
        } else {
            text.push_back(char((seed >> 8) & 0xff));
        }
    }
    return text;
}

TEST(TextRuns, EveryWayFindsTheSameEndFromEveryStartToEveryStop) {
    for (uint32_t round = 0; round < 60; round++) {
        std::string text = sampleBytes(round * 7919u + 1, 70);
        // Each range in its own exact allocation, so reading past it is caught.
        for (std::size_t from = 0; from < text.size(); from++) {
            // The step grows with the length: lengths 0 to 8 are all tried, then 10, 12, 14, 16,
            // 19, 22 and so on. Length 0 checks that an empty range returns its own start.
            for (std::size_t to = from; to <= text.size(); to += 1 + (to - from) / 8) {
                std::vector<char> range(text.begin() + std::ptrdiff_t(from), text.begin() + std::ptrdiff_t(to));
                const char* p = range.data();
                const char* stop = p + range.size();
                for (const Way& way : fastWays()) {
                    for (char quote : {'"', '\''}) {
                        // Offsets are compared rather than pointers, since a failed check on char
                        // pointers would print them as C strings, and these ranges have no
                        // terminator.
                        ASSERT_EQ(way.quoted(p, stop, quote) - p, textruns::quotedEndBytes(p, stop, quote) - p)
                            << way.name << " quote " << quote << " in "
                            << testing::PrintToString(text.substr(from, to - from));
                    }
                    ASSERT_EQ(way.digits(p, stop) - p, textruns::digitsEndBytes(p, stop) - p)
                        << way.name << " digits in " << testing::PrintToString(text.substr(from, to - from));
                }
            }
        }
    }
}

TEST(TextRuns, EveryByteValueAtEveryPlaceInAWideRun) {
    for (int value = 0; value < 256; value++) {
        for (std::size_t at = 0; at < 40; at++) {
            std::vector<char> digits(40, '5');
            std::vector<char> body(40, 'x');
            digits[at] = char(value);
            body[at] = char(value);
            const char* d = digits.data();
            const char* b = body.data();
            std::ptrdiff_t digitWant = (value >= '0' && value <= '9') ? 40 : std::ptrdiff_t(at);
            // With a double quote as the delimiter an apostrophe is ordinary text, so it gives 40,
            // while a backslash at place 17 gives 17.
            std::ptrdiff_t quoteWant = (value == '"' || value == '\\') ? std::ptrdiff_t(at) : 40;
            for (const Way& way : fastWays()) {
                ASSERT_EQ(way.digits(d, d + 40) - d, digitWant) << way.name << " byte " << value << " at " << at;
                ASSERT_EQ(way.quoted(b, b + 40, '"') - b, quoteWant) << way.name << " byte " << value << " at " << at;
            }
        }
    }
}

}  // namespace

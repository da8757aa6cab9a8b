/*
 * Tests a word list that keeps words in two stores, a compiled letter graph loaded from a file and
 * words added one by one, and must answer as if they were one sorted, case-folded set. makeLexicon
 * fills both stores, and wordsOf reads the words back through iteration for comparison with the
 * expected order. Fixed tables cover known edge cases, while seeded random tests use std::set as
 * the reference. Other tests cover copying, clearing and changes made to the lexicon during a
 * walk.
 */
#include "lexicon.h"

#include "lexiconhelpers.h"
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

/// A lexicon whose graph holds graphWords and which then gets addedWords through add.
Lexicon makeLexicon(const std::vector<std::string>& graphWords, const std::vector<std::string>& addedWords) {
    Lexicon lex;
    // The graph goes in first and add runs on top of it. With no graph words no file is written or
    // loaded, which leaves a lexicon built by add alone.
    if (!graphWords.empty()) lex.addWordsFromFile(writeScratchFile("graph.dat", compiledGraphFile(graphWords)));
    for (const std::string& word : addedWords) lex.add(word);
    return lex;
}

// 0x241 splits into the low five bits for the letter (1), 0x20 for last sibling (clear), 0x40 for
// end of word (set), and the child index from bit 8 up (2). In the other direction, 26 is 0x1a,
// with 0x20 it is 0x3a, and the index 0xffffff fills the top 24 bits.
TEST(LexiconEdge, FieldsSitAtTheirBits) {
    Lexicon::Edge e{0x00000241};
    EXPECT_EQ(e.letterOrd(), 1u);
    EXPECT_FALSE(e.lastSibling());
    EXPECT_TRUE(e.endsWord());
    EXPECT_EQ(e.childIndex(), 2u);
    EXPECT_EQ(Lexicon::Edge::make(26, true, false, 0xffffff).bits, 0xffffff3au);
    // The size matters because a compiled graph stores its edges as 32-bit words.
    static_assert(sizeof(Lexicon::Edge) == 4, "an edge is one 32-bit word");
}

// The empty string is a prefix even of an empty lexicon, but it is a word only after being added.
TEST(Lexicon, EmptyLexicon) {
    Lexicon lex;
    EXPECT_EQ(lex.size(), 0);
    EXPECT_TRUE(lex.isEmpty());
    EXPECT_FALSE(lex.contains(""));
    EXPECT_FALSE(lex.contains("a"));
    EXPECT_TRUE(lex.containsPrefix(""));
    EXPECT_FALSE(lex.containsPrefix("a"));
    EXPECT_TRUE(lex.begin() == lex.end());
}

TEST(Lexicon, AddFoldsCaseAndLeavesTheCallersString) {
    Lexicon lex;
    std::string word = "Hello";
    lex.add(word);
    EXPECT_EQ(word, "Hello");
    EXPECT_TRUE(lex.contains("HELLO"));
    EXPECT_TRUE(lex.contains("hello"));
    EXPECT_TRUE(lex.containsPrefix("HeL"));
    EXPECT_EQ(wordsOf(lex), std::vector<std::string>{"hello"});
}

// add has to look in both stores: "cow" is among the added words, "cat" and "Dog" are in the
// graph. Checking just one would count a word twice and show it twice in iteration.
TEST(Lexicon, WordsAlreadyPresentAreNotAddedAgain) {
    Lexicon lex = makeLexicon({"cat", "dog"}, {"cow"});
    ASSERT_EQ(lex.size(), 3);
    for (const char* again : {"cow", "COW", "cat", "Dog"}) {
        lex.add(again);
        EXPECT_EQ(lex.size(), 3) << again;
    }
    EXPECT_EQ(wordsOf(lex), (std::vector<std::string>{"cat", "cow", "dog"}));
}

TEST(Lexicon, ContainsFoldsOnlyAToZAtEveryPlace) {
    // Stored bytes that a fold of their upper-case neighbours would wrongly
    // produce: '`' and '{' (next to '@' and '['), and bytes from 0x80 whose low
    // seven bits spell a letter.
    struct Near {
        char stored;
        char probe;
    };
    // Setting bit 0x20 turns '@' (0x40) into '`' (0x60) and '[' into '{', so a fold must check the
    // range first. The last two rows catch a range check that ignores the top bit: 0xc1 without it
    // is 0x41, which is 'A'.
    const Near nears[] = {{'`', '@'}, {'{', '['}, {'\xe1', '\xc1'}, {'\xfa', '\xda'}, {'a', '\xc1'}, {'z', '\xda'}};
    // Lengths up to 19 run past 8 and 16 bytes, so a fold or comparison that works on blocks is
    // tried at every place in a block and in the remaining tail.
    for (std::size_t length = 1; length <= 19; length++) {
        for (std::size_t at = 0; at < length; at++) {
            std::string base(length, 'm');
            // 7 shares no factor with 26, so the letters within one word are all different and a
            // mix-up of positions shows.
            for (std::size_t i = 0; i < length; i++) base[i] = char('a' + (i * 7 + length) % 26);
            // A new lexicon for each place keeps words stored in earlier rounds from answering the
            // probes.
            Lexicon lex;
            lex.add(base);
            std::string upper = base;
            upper[at] = char(upper[at] - 'a' + 'A');
            EXPECT_TRUE(lex.contains(upper)) << upper;
            std::string changed = base;
            // Picks a letter that surely differs from the one in place: 'b', or 'c' where 'b'
            // already stands.
            changed[at] = char(changed[at] == 'b' ? 'c' : 'b');
            EXPECT_FALSE(lex.contains(changed)) << changed;
            EXPECT_FALSE(lex.contains(base.substr(0, length - 1))) << length;
            EXPECT_FALSE(lex.contains(base + "a")) << length;
            for (const Near& near : nears) {
                std::string stored = base;
                stored[at] = near.stored;
                std::string probe = base;
                probe[at] = near.probe;
                lex.add(stored);
                EXPECT_TRUE(lex.contains(stored)) << length << ' ' << at;
                EXPECT_FALSE(lex.contains(probe)) << length << ' ' << at << ' ' << int(near.probe);
            }
        }
    }
}

TEST(Lexicon, OrderIsByteOrderAcrossTheFirstEightBytes) {
    // Words that tie on their first eight bytes, end inside them, or hold
    // NULs and high bytes there; added in two batches so the second merges.
    using namespace std::string_literals;
    const std::vector<std::string> words = {
        "abcdefgh"s, "abcdefgh\0"s, "abcdefghi"s, "abcdefgg\xff"s, "abcdefg"s,   "abcdefg\0"s,
        "a"s,        "a\0"s,        "a\0\0"s,     "\0"s,           ""s,          "\x80"s,
        "\xff"s,     "\xff\xff"s,   "ab"s,        "abcdefgh\x01"s, "a\x80"s,     "a\x7f"s,
        "ab\xffz"s,  "abz"s,        "b"s,         "abcdefghij"s,   "abcdefgha"s, "\x7f"s,
        "zz"s,       "abcdefgi"s,   "aa"s,        "abcdefgh\xff"s,
    };
    Lexicon lex;
    // std::string compares chars as unsigned bytes, so "\x80" sorts after "zz" here, and the
    // lexicon must do the same. A key padded with zeros to eight bytes cannot tell "abcdefg" from
    // "abcdefg\0", so such a tie needs the length to settle it.
    std::set<std::string> expected;
    for (std::size_t i = 0; i < words.size(); i++) {
        lex.add(words[i]);
        expected.insert(words[i]);
        // Reading the words halfway makes the lexicon put the first 15 in order, and the other 13
        // must then be merged into them.
        if (i == words.size() / 2) {
            EXPECT_EQ(wordsOf(lex), std::vector<std::string>(expected.begin(), expected.end()));
        }
    }
    EXPECT_EQ(wordsOf(lex), std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_TRUE(lex.containsPrefix("abcdefgh\0"s));
    // This text falls between stored words that begin with "abcdefgh" but matches none of them
    // past the eighth byte.
    EXPECT_FALSE(lex.containsPrefix("abcdefgh\x02"s));
}

struct LookupCase {
    const char* text;
    bool contains;
    bool containsPrefix;
};

// A prefix may be found in either store: "hel" only through the graph, "ab" only through the added
// words. "abd" lies between abc and abe, so landing on a neighbour in sorted order is not enough.
// Words such as "+=" have characters that are not letters and are looked up among the added words.
TEST(Lexicon, LookupInBothStores) {
    // Graph: help, helps, a. Added: abc, abe, +=.
    Lexicon lex = makeLexicon({"a", "help", "helps"}, {"abc", "abe", "+="});
    const LookupCase cases[] = {
        {"", false, true},        {"hel", false, true},     {"help", true, true},  {"HELPS", true, true},
        {"helpsx", false, false}, {"helq", false, false},   {"a", true, true},     {"ab", false, true},
        {"abd", false, false},    {"abe", true, true},      {"ABC", true, true},   {"abf", false, false},
        {"+", false, true},       {"+=", true, true},       {"+=+", false, false}, {"b", false, false},
        {"h1", false, false},     {"he\xe9", false, false}, {"z", false, false},   {"`", false, false},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(lex.contains(c.text), c.contains) << '"' << c.text << '"';
        EXPECT_EQ(lex.containsPrefix(c.text), c.containsPrefix) << '"' << c.text << '"';
    }
}

// The merge has to choose word by word. In the third row "aa" comes between the graph's "a" and
// "ab", so it must be emitted while the walk is still below "a". The empty word sorts before
// everything.
TEST(Lexicon, IterationMergesBothStoresInOrder) {
    struct Case {
        std::vector<std::string> graph;
        std::vector<std::string> added;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"cat"}, {"car"}, {"car", "cat"}},
        {{"a", "ab"}, {}, {"a", "ab"}},
        {{"a", "ab", "b"}, {"aa", "", "c", "abc"}, {"", "a", "aa", "ab", "abc", "b", "c"}},
        {{"b", "bb"}, {"a", "ba", "bab", "bc"}, {"a", "b", "ba", "bab", "bb", "bc"}},
        {{}, {"zeta", "Alpha", "beta"}, {"alpha", "beta", "zeta"}},
    };
    for (const Case& c : cases) {
        Lexicon lex = makeLexicon(c.graph, c.added);
        EXPECT_EQ(wordsOf(lex), c.expected);
        EXPECT_EQ(lex.size(), int(c.expected.size()));
    }
}

TEST(Lexicon, AgreesWithASortedSetOnRandomWords) {
    // Words of a, b, c up to length 4, split at random between the graph and the added words.
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; round++) {
        std::set<std::string> graphWords;
        std::set<std::string> all;
        std::vector<std::string> added;
        for (int i = 0; i < 30; i++) {
            std::string word(1 + rng() % 4, 'a');
            for (char& ch : word) ch = char('a' + rng() % 3);
            if (rng() % 2) {
                graphWords.insert(word);
            } else {
                // The same word may also be in graphWords, which tests that add drops words the
                // graph already holds.
                added.push_back(word);
            }
            all.insert(word);
        }
        Lexicon lex = makeLexicon(std::vector<std::string>(graphWords.begin(), graphWords.end()), added);
        EXPECT_EQ(wordsOf(lex), std::vector<std::string>(all.begin(), all.end()));
        std::set<std::string> prefixes;
        for (const std::string& word : all) {
            // Starts at 0 so that the empty prefix is included.
            for (std::size_t n = 0; n <= word.size(); n++) prefixes.insert(word.substr(0, n));
        }
        std::vector<std::string> probes = {""};
        // The list grows while it is walked. Each probe is extended by four letters, so lengths
        // never decrease and the loop ends at the first probe of length 5. That covers every
        // string over a to d up to that length, including ones with 'd' or five letters, which can
        // never be present.
        for (std::size_t i = 0; i < probes.size() && probes[i].size() < 5; i++) {
            for (char ch : {'a', 'b', 'c', 'd'}) probes.push_back(probes[i] + ch);
        }
        for (const std::string& probe : probes) {
            EXPECT_EQ(lex.contains(probe), all.count(probe) == 1) << probe;
            EXPECT_EQ(lex.containsPrefix(probe), prefixes.count(probe) == 1) << probe;
        }
    }
}

// Changes run in both directions: first the copy is altered and cleared, then the source of an
// assignment is cleared. Sharing either store between the two objects would show up as lost words.
TEST(Lexicon, CopiesAreIndependent) {
    Lexicon original = makeLexicon({"cat", "dog"}, {"cow"});
    Lexicon copy(original);
    copy.add("emu");
    copy.clear();
    copy.add("yak");
    EXPECT_EQ(original.size(), 3);
    EXPECT_TRUE(original.contains("cat"));
    EXPECT_FALSE(original.contains("yak"));

    Lexicon assigned;
    assigned.add("old");
    assigned = original;
    original.clear();
    EXPECT_EQ(wordsOf(assigned), (std::vector<std::string>{"cat", "cow", "dog"}));
    // Assigning through a reference to the same object must keep the words; freeing the old
    // contents before copying would lose them.
    Lexicon& alias = assigned;
    assigned = alias;
    EXPECT_EQ(wordsOf(assigned), (std::vector<std::string>{"cat", "cow", "dog"}));
}

// Clearing has to drop the graph as well as the added words, and a second graph file must load
// afterwards.
TEST(Lexicon, ClearEmptiesAndAllowsAGraphAgain) {
    Lexicon lex = makeLexicon({"cat"}, {"cow"});
    lex.clear();
    EXPECT_EQ(lex.size(), 0);
    EXPECT_FALSE(lex.contains("cat"));
    EXPECT_FALSE(lex.containsPrefix("c"));
    EXPECT_TRUE(lex.begin() == lex.end());
    lex.addWordsFromFile(writeScratchFile("g.dat", compiledGraphFile({"emu", "yak"})));
    EXPECT_EQ(wordsOf(lex), (std::vector<std::string>{"emu", "yak"}));
}

// The callbacks are plain functions that cannot capture anything, so they reach the results and
// the lexicon through these two globals. Both must be set before each mapAll call.
std::vector<std::string> visited;
Lexicon* visitedLexicon = nullptr;

void visitByValue(std::string word) {
    visited.push_back(word);
    // The new word sorts right behind the current one, so a walk over the live lexicon would visit
    // "ax" after "a".
    visitedLexicon->add(word + "x");
}

void visitByReference(const std::string& word) {
    visited.push_back(word);
    // Empties the lexicon in the middle of the walk, so the references passed to later calls must
    // point into the snapshot.
    visitedLexicon->clear();
}

TEST(Lexicon, MapAllVisitsASnapshotInOrder) {
    for (bool byValue : {true, false}) {
        Lexicon lex = makeLexicon({"b", "d"}, {"a", "c"});
        visited.clear();
        visitedLexicon = &lex;
        if (byValue) {
            lex.mapAll(visitByValue);
        } else {
            lex.mapAll(visitByReference);
        }
        EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c", "d"})) << byValue;
    }
}

// Each added word starts with "zzz" and sorts behind the rest, so a live walk would keep meeting
// its own additions and not end. Three words plus three added make 6.
TEST(Lexicon, TraversalStatementWalksACopyAndStopsAtBreak) {
    Lexicon lex = makeLexicon({"ant", "bee"}, {"cat"});
    std::vector<std::string> seen;
    foreach (std::string word in lex) {
        seen.push_back(word);
        lex.add("zzz" + word);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ant", "bee", "cat"}));
    EXPECT_EQ(lex.size(), 6);
    seen.clear();
    foreach (std::string word in lex) {
        seen.push_back(word);
        break;
    }
    EXPECT_EQ(seen, std::vector<std::string>{"ant"});
}

}  // namespace

TEST(Lexicon, AddsBetweenQuestionsKeepAnswersAndOrder) {
    // Words of any bytes (apostrophes, digits, UTF-8), added in batches with
    // questions and copies in between, checked against std::set each time.
    const std::vector<std::string> pieces = {"a", "b", "z", "'", "1", "\xc3\xa9", "-", "ab", "qu"};
    // None of the pieces has an upper-case letter, so std::set can serve as the reference without
    // folding.
    std::mt19937 rng(777);
    Lexicon lex;
    std::set<std::string> all;
    // Growing batches make small and large sets of new words join an already ordered list.
    for (int batch : {1, 2, 5, 40, 300, 3000}) {
        for (int i = 0; i < batch; i++) {
            std::string word;
            for (unsigned n = 1 + rng() % 6; n > 0; n--) word += pieces[rng() % pieces.size()];
            lex.add(word);
            all.insert(word);
        }
        SCOPED_TRACE(all.size());
        Lexicon copy = lex;
        for (const Lexicon* which : {&lex, &copy}) {
            ASSERT_EQ(wordsOf(*which), std::vector<std::string>(all.begin(), all.end()));
            ASSERT_EQ(which->size(), int(all.size()));
        }
        for (int probe = 0; probe < 200; probe++) {
            std::string text;
            for (unsigned n = rng() % 5; n > 0; n--) text += pieces[rng() % pieces.size()];
            // Words that begin with text stand together in sorted order, starting at the first
            // word not less than text, so checking that one word is enough. An empty text finds
            // the first word and matches it.
            auto next = all.lower_bound(text);
            bool prefixExpected = next != all.end() && next->compare(0, text.size(), text) == 0;
            EXPECT_EQ(lex.containsPrefix(text), prefixExpected) << text;
            EXPECT_EQ(copy.contains(text), all.count(text) == 1) << text;
        }
        // The copy takes later words without touching the original.
        copy.add(
            "\xff"
            "only in the copy");
        EXPECT_FALSE(
            lex.contains("\xff"
                         "only in the copy"));
        // lex never receives this byte, and copy is made afresh for each batch, so the check stays
        // valid in later rounds.
        EXPECT_FALSE(lex.containsPrefix("\xff"));
        EXPECT_TRUE(copy.containsPrefix("\xff"));
    }
}

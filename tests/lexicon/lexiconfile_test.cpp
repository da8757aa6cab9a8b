/*
 * Loads lexicons from graph files and plain text lists made up in the tests, and checks which
 * words come out. Block builders pack edges into bytes, the shared helpers write them to scratch
 * files, and a Lexicon reads these in its constructor or through addWordsFromFile. Lookup, size
 * and iteration then have to agree on the content. Other tests load a file into a lexicon that
 * already holds something, where a failed load must leave the old content in place.
 */
#include "lexicon.h"

#include "lexiconhelpers.h"
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

/// The three-edge graph of a, ab and b.
std::string exampleBlock() {
    // Edges 0 and 1 are the root list, a and b. Edge 0 leads to index 2, a list holding just b,
    // which spells ab.
    return edgeBytes(1, false, true, 2) + edgeBytes(2, true, true, 0) + edgeBytes(2, true, true, 0);
}

/// n lists of two edges (a and b, both ending words) that both lead to the next list:
/// 2^(n+1) - 2 words in 2n edges.
std::string doublingBlock(int n) {
    // List i takes edges 2i and 2i + 1. Each list doubles one plus the count below it: one list
    // gives 2 words, two lists give 2 * (1 + 2) = 6.
    std::string block;
    for (int i = 0; i < n; i++) {
        // Child index 0 means no child, so it ends the last list.
        unsigned child = i + 1 < n ? unsigned(2 * (i + 1)) : 0;
        block += edgeBytes(1, false, true, child) + edgeBytes(2, true, true, child);
    }
    return block;
}

/// A single chain of n edges a -> a -> ... spelling one word of n letters.
std::string chainBlock(int n, unsigned lastChild) {
    // Only the last edge ends a word. A lastChild of 0 closes the chain properly, while 1 leads
    // back to the second edge and makes a cycle.
    std::string block;
    for (int i = 0; i < n; i++) {
        bool last = i + 1 == n;
        block += edgeBytes(1, true, last, last ? lastChild : unsigned(i + 1));
    }
    return block;
}

TEST(LexiconFile, ExampleGraphFile) {
    std::string bytes = "DAWG 0 12 " + exampleBlock();
    // The header is 10 characters long, so the block starts at offset 10. The first edge has child
    // index 2 in its third byte, and 0x41 joins letter 1 with the word flag. The explicit length
    // keeps the zero bytes, which would otherwise end the literal.
    ASSERT_EQ(bytes.substr(10, 4), std::string("\0\0\x02\x41", 4));
    Lexicon lex(writeScratchFile("example.dat", bytes));
    EXPECT_EQ(lex.size(), 3);
    EXPECT_EQ(wordsOf(lex), (std::vector<std::string>{"a", "ab", "b"}));
    for (const char* word : {"a", "ab", "b", "AB"}) EXPECT_TRUE(lex.contains(word)) << word;
    for (const char* word : {"", "ba", "abb"}) EXPECT_FALSE(lex.contains(word)) << word;
}

TEST(LexiconFile, HeaderNumbersAreReadAsStreamIntegers) {
    // Any separator byte after the mark, white space before the numbers, a plus sign.
    const char* headers[] = {"DAWG\n0\n12\n", "DAWGx  +0;  12|", "DAWG 00 012 "};
    // One byte is skipped after the byte count, whatever it is, and the block begins right behind
    // it; white space there would not be swallowed as a run.
    for (const char* header : headers) {
        Lexicon lex(writeScratchFile("h.dat", header + exampleBlock()));
        EXPECT_EQ(wordsOf(lex), (std::vector<std::string>{"a", "ab", "b"})) << header;
    }
}

// Only a newline separates words: spaces and carriage returns stay in them, and a blank line adds
// the empty word, but a final newline adds nothing. Neither DAW, which is too short, nor
// lower-case dawg is taken for the graph mark.
TEST(LexiconFile, TextWordLists) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"Cat\nDOG\n", {"cat", "dog"}},
        {"cat\r\ndog\r\n", {"cat\r", "dog\r"}},
        {"b\n\na\n", {"", "a", "b"}},
        {"ab\n", {"ab"}},
        {"ab", {"ab"}},
        {"DAW", {"daw"}},
        {"dawg\n two words \n", {" two words ", "dawg"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Lexicon lex(writeScratchFile("words.txt", c.text));
        EXPECT_EQ(wordsOf(lex), c.words) << c.text;
    }
    Lexicon crlf(writeScratchFile("crlf.txt", "cat\r\n"));
    EXPECT_FALSE(crlf.contains("cat"));
}

TEST(LexiconFile, LongTextListsKeepEveryLine) {
    // Lines of every length up to one longer than the read block, so some
    // run across block boundaries, some end right at one, and the last has no
    // newline; expected words from splitting the text here.
    std::mt19937 rng(31);
    // The fixed seed gives the same text on each run. Lengths start at 0, so blank lines and thus
    // the empty word occur too.
    std::string text;
    for (int i = 0; i < 30000; i++) {
        std::size_t length = i == 12345 ? 70000 : rng() % 25;
        for (std::size_t k = 0; k < length; k++) text += char('a' + rng() % 26);
        text += '\n';
    }
    text += "Tail";
    std::set<std::string> expected;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        expected.insert(text.substr(start, end - start));
    // The loop stops at the last newline, so the unfinished line is added by hand, in the lower
    // case that loading gives it.
    expected.insert("tail");
    Lexicon lex(writeScratchFile("long.txt", text));
    EXPECT_EQ(lex.size(), int(expected.size()));
    // A plain comparison keeps a failure from printing both long word lists.
    EXPECT_TRUE(wordsOf(lex) == std::vector<std::string>(expected.begin(), expected.end()));
    // A line that ends just before a block boundary, and one that starts at it.
    for (std::size_t at : {std::size_t(65535), std::size_t(65536), std::size_t(65537)}) {
        // With at - 1 letters the newline sits at offset at - 1 and ab starts at offset at, so the
        // three values place that start just before, on and just after 65536.
        std::string split(at - 1, 'x');
        split += "\nab\n";
        Lexicon two(writeScratchFile("split.txt", split));
        EXPECT_TRUE(two.contains(std::string(at - 1, 'x'))) << at;
        EXPECT_TRUE(two.contains("ab")) << at;
        EXPECT_EQ(two.size(), 2) << at;
    }
}

// DOG folds to dog, which the graph already holds, as it does cat, so only emu raises the size
// from 2 to 3.
TEST(LexiconFile, TextAfterGraphAddsOnlyMissingWords) {
    Lexicon lex(writeScratchFile("g.dat", compiledGraphFile({"cat", "dog"})));
    lex.addWordsFromFile(writeScratchFile("w.txt", "DOG\nemu\ncat\n"));
    EXPECT_EQ(lex.size(), 3);
    EXPECT_EQ(wordsOf(lex), (std::vector<std::string>{"cat", "dog", "emu"}));
}

TEST(LexiconFile, SecondGraphReplacesTheFirst) {
    Lexicon lex(writeScratchFile("one.dat", compiledGraphFile({"cat", "cow", "dog"})));
    lex.addWordsFromFile(writeScratchFile("two.dat", "DAWG 0 12 " + exampleBlock()));
    EXPECT_EQ(lex.size(), 3);
    EXPECT_EQ(wordsOf(lex), (std::vector<std::string>{"a", "ab", "b"}));
    EXPECT_FALSE(lex.contains("cat"));
}

TEST(LexiconFile, FailuresReportAndKeepTheLexicon) {
    std::string graph = writeScratchFile("g.dat", compiledGraphFile({"cat"}));
    std::string missing = scratchPath("missing.dat");
    Lexicon withWords;
    withWords.add("cow");
    // Words added one by one block a graph load, unlike words that came from an earlier graph,
    // which the new graph replaces.
    EXPECT_EQ(errorMessageOf([&] { withWords.addWordsFromFile(graph); }), "Binary files require an empty lexicon");
    EXPECT_EQ(wordsOf(withWords), std::vector<std::string>{"cow"});
    EXPECT_EQ(errorMessageOf([&] { withWords.addWordsFromFile(missing); }), "Couldn't open lexicon file " + missing);
    EXPECT_EQ(wordsOf(withWords), std::vector<std::string>{"cow"});
    EXPECT_EQ(errorMessageOf([&] { Lexicon fromMissing(missing); }), "Couldn't open lexicon file " + missing);
}

struct DamagedCase {
    const char* what;
    std::string bytes;
};

TEST(LexiconFile, DamagedGraphFilesAreRejectedAndTheOldGraphKept) {
    // Damage is refused even where no word leads to it, as with the unreachable edge. The chain's
    // cycle lies 300000 levels down, and 31 doubling lists spell 2^32 - 2 words, above the largest
    // int of 2^31 - 1.
    const DamagedCase cases[] = {
        {"no number after the mark", "DAWGS\napple\n"},
        {"mark only", "DAWG"},
        {"no byte count", "DAWG 0"},
        {"no separator after the byte count", "DAWG 0 12"},
        {"negative start index", "DAWG -1 12 " + exampleBlock()},
        {"negative byte count", "DAWG 0 -12 " + exampleBlock()},
        {"start index overflows a long", "DAWG 99999999999999999999 12 " + exampleBlock()},
        {"block shorter than the byte count", "DAWG 0 16 " + exampleBlock()},
        {"byte count far beyond the file", "DAWG 0 999999999999996 " + exampleBlock()},
        {"byte count not a multiple of four", "DAWG 0 10 " + exampleBlock()},
        {"empty block", "DAWG 0 0 "},
        {"start index past the edges", graphFile(3, exampleBlock())},
        {"child index past the edges", graphFile(0, edgeBytes(1, true, true, 1))},
        {"unreachable edge with a bad child", graphFile(0, edgeBytes(1, true, true, 0) + edgeBytes(2, true, true, 9))},
        {"sibling list runs off the end", graphFile(0, edgeBytes(1, false, true, 0))},
        {"child list runs off the end", graphFile(0, edgeBytes(1, true, false, 1) + edgeBytes(2, false, true, 0))},
        {"edge that is its own child", graphFile(0, edgeBytes(1, true, false, 1) + edgeBytes(2, true, true, 1))},
        {"cycle back to the root list",
         graphFile(1, edgeBytes(3, true, true, 0) + edgeBytes(1, true, true, 2) + edgeBytes(2, true, true, 1))},
        {"cycle at the bottom of a deep chain", graphFile(0, chainBlock(300000, 1))},
        {"more words than an int holds", graphFile(0, doublingBlock(31))},
    };
    std::string good = writeScratchFile("good.dat", "DAWG 0 12 " + exampleBlock());
    for (const DamagedCase& c : cases) {
        // Each case starts from a freshly loaded good graph, so one case cannot affect the next.
        Lexicon lex(good);
        std::string path = writeScratchFile("damaged.dat", c.bytes);
        EXPECT_EQ(errorMessageOf([&] { lex.addWordsFromFile(path); }), "Improperly formed lexicon file " + path)
            << c.what;
        EXPECT_EQ(wordsOf(lex), (std::vector<std::string>{"a", "ab", "b"})) << c.what;
        EXPECT_EQ(LexiconPeek::edgeCount(lex), 3) << c.what;
    }
}

TEST(LexiconFile, DeepAndHeavilySharedGraphsLoad) {
    // One word of 300000 letters: loading or iterating with one nested call per letter would need
    // a stack that deep.
    Lexicon deep(writeScratchFile("deep.dat", graphFile(0, chainBlock(300000, 0))));
    EXPECT_EQ(deep.size(), 1);
    std::string word(300000, 'a');
    EXPECT_TRUE(deep.contains(word));
    EXPECT_TRUE(deep.containsPrefix(word.substr(0, 1000)));
    EXPECT_EQ(wordsOf(deep), std::vector<std::string>{word});

    // 2^31 - 2 words in 60 edges: counted per shared list, not per path.
    Lexicon shared(writeScratchFile("shared.dat", graphFile(0, doublingBlock(30))));
    // One below the largest int, so this is the longest doubling block whose count still fits.
    EXPECT_EQ(shared.size(), 2147483646);
    EXPECT_TRUE(shared.contains(std::string(30, 'b')));
    EXPECT_FALSE(shared.contains(std::string(31, 'a')));
    // Only the first two words are read, since walking all of them would take far too long.
    Lexicon::iterator it = shared.begin();
    EXPECT_EQ(*it, "a");
    EXPECT_EQ(*++it, "aa");
}

}  // namespace

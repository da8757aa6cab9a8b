// The lexicon-compile tool, run as a program.

#include "lexicon.h"

#include "lexiconhelpers.h"
#include "run_program.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

// A file counts as present only if it can be opened for reading.
bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

/// Runs the compiler with the given arguments and collects its output.
ProgramResult runCompiler(const std::vector<std::string>& arguments) {
    // Its own folder: the tests run side by side and the output files are named alike.
    const std::string dir = makeTempDir();
    // Each run gets a fresh folder that is gone before the result is returned, so nothing left in
    // it can reach a later run.
    ProgramResult result = runProgram(LEXICON_COMPILE_TOOL, arguments, dir, {});
    removeTree(dir);
    return result;
}

// Five lines become four words: the carriage return after Dog is dropped, DOG folds onto the same
// word, and bat counts although no newline ends it.
TEST(LexiconCompile, CompilesFoldsAndMergesWords) {
    std::string words = writeScratchFile("words.txt", "Dog\r\ncat\nDOG\ncats\nbat");
    std::string graph = scratchPath("out.dat");
    ProgramResult run = runCompiler({words, graph});
    EXPECT_EQ(run.status, 0) << run.err;
    Lexicon lex(graph);
    // The reported edge count is compared with that of the loaded graph, so the message has to
    // match what was written.
    EXPECT_EQ(run.out, "4 words, " + std::to_string(LexiconPeek::edgeCount(lex)) + " edges\n");
    EXPECT_EQ(wordsOf(lex), (std::vector<std::string>{"bat", "cat", "cats", "dog"}));
}

// Each text is compiled twice, first strictly and then with --skip-invalid. The report gives the
// file, the line counted from 1 and the word after case folding, so Zoe's appears as zoe's, and
// bytes outside ASCII appear as escapes such as \xc3.
TEST(LexiconCompile, InvalidWordsAreRefusedOrSkipped) {
    struct Case {
        std::string text;
        std::string reported;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"cat\nice cream\ndog\n", "2: invalid word \"ice cream\"", {"cat", "dog"}},
        {"cat\n\ndog\n", "2: invalid word \"\"", {"cat", "dog"}},
        {"Zoe's\n", "1: invalid word \"zoe's\"", {}},
        {"a\nb\nc\ncaf\xc3\xa9\n", "4: invalid word \"caf\\xc3\\xa9\"", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        std::string words = writeScratchFile("words.txt", c.text);
        std::string graph = scratchPath("out.dat");
        ProgramResult refused = runCompiler({words, graph});
        EXPECT_EQ(refused.status, 1) << c.text;
        EXPECT_NE(refused.err.find(words + ":" + c.reported), std::string::npos) << refused.err;
        // A refused run must leave no output behind. This also shows that a graph found after the
        // second run was written by that run.
        EXPECT_FALSE(fileExists(graph)) << c.text;

        ProgramResult skipped = runCompiler({"--skip-invalid", words, graph});
        // When no valid word is left, as with Zoe's alone, skipping does not help: the tool still
        // fails and writes no graph.
        if (c.kept.empty()) {
            EXPECT_EQ(skipped.status, 1) << c.text;
            EXPECT_FALSE(fileExists(graph)) << c.text;
            continue;
        }
        EXPECT_EQ(skipped.status, 0) << skipped.err;
        EXPECT_NE(skipped.out.find("skipped 1 invalid words"), std::string::npos) << skipped.out;
        EXPECT_EQ(wordsOf(Lexicon(graph)), c.kept);
    }
}

// Status 2 stands for a command line the tool does not accept, status 1 for a file it cannot read
// or write.
TEST(LexiconCompile, BadCommandLinesAndFiles) {
    std::string words = writeScratchFile("words.txt", "cat\n");
    std::string missing = scratchPath("missing.txt");
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{}, 2},
        {{words}, 2},
        {{"--verbose", words, scratchPath("o.dat")}, 2},
        {{missing, scratchPath("o.dat")}, 1},
        {{words, scratchPath("no-such-dir") + "/o.dat"}, 1},
    };
    for (const auto& c : cases) {
        ProgramResult run = runCompiler(c.first);
        EXPECT_EQ(run.status, c.second) << ::testing::PrintToString(c.first);
        EXPECT_FALSE(run.err.empty()) << ::testing::PrintToString(c.first);
    }
    // An output path that names a folder leaves the folder alone.
    std::string folder = scratchPath("folder");
    // The folder has to exist before the tool runs, or the check below would only test a path with
    // nothing at it.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_EQ(runCompiler({words, folder}).status, 1);
    struct stat info;
    EXPECT_EQ(stat(folder.c_str(), &info), 0);
}

TEST(LexiconCompile, SystemWordList) {
    std::ifstream dict(SYSTEM_WORDS_FILE);
    if (!dict) GTEST_SKIP() << SYSTEM_WORDS_FILE << " is not installed";
    std::set<std::string> words;
    std::string line;
    while (std::getline(dict, line)) {
        // Only lines made wholly of a to z are kept, so the tool has nothing to fold or refuse and
        // its word count must equal the size of the set.
        if (!line.empty() && line.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) {
            words.insert(line);
        }
    }
    std::ostringstream text;
    for (const std::string& word : words) text << word << "\n";
    std::string source = writeScratchFile("az.txt", text.str());
    std::string graph = scratchPath("az.dat");
    ProgramResult run = runCompiler({source, graph});
    ASSERT_EQ(run.status, 0) << run.err;

    Lexicon lex(graph);
    EXPECT_LE(LexiconPeek::edgeCount(lex), 63462);
    EXPECT_EQ(lex.size(), int(words.size()));
    EXPECT_EQ(wordsOf(lex), std::vector<std::string>(words.begin(), words.end()));

    // Holds each non-empty prefix, whole words included, and so serves as the expected answer for
    // containsPrefix, as words does for contains.
    std::set<std::string> prefixes;
    for (const std::string& word : words) {
        for (std::size_t n = 1; n <= word.size(); n++) prefixes.insert(word.substr(0, n));
    }
    // Mismatches are summed and checked once, so a broken graph gives one failure instead of one
    // for each probe.
    int mismatches = 0;
    for (const std::string& prefix : prefixes) {
        // Each prefix, and its variants with one more letter or the last letter changed.
        std::vector<std::string> probes = {prefix, prefix + "q", prefix + "s"};
        std::string changed = prefix;
        // Stepping z round to a keeps the probe within the alphabet: cat becomes cau, fez becomes
        // fea.
        changed.back() = changed.back() == 'z' ? 'a' : char(changed.back() + 1);
        probes.push_back(changed);
        for (const std::string& probe : probes) {
            mismatches += lex.contains(probe) != (words.count(probe) == 1);
            mismatches += lex.containsPrefix(probe) != (prefixes.count(probe) == 1);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Lookup ignores case, so the upper-case query must agree with the lower-case set whether or
    // not the installed list has the word.
    EXPECT_TRUE(lex.contains("ZEBRA") == words.count("zebra"));
}

}  // namespace

#include "lexiconbuild.h"

#include "lexiconhelpers.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using lexiconbuild::buildGraph;

/// The edges of the sibling list that starts at start, up to its last sibling.
std::vector<uint32_t> siblingList(const std::vector<Lexicon::Edge>& edges, unsigned start) {
    std::vector<uint32_t> list;
    for (unsigned i = start;; i++) {
        list.push_back(edges[i].bits);
        if (edges[i].lastSibling()) return list;
    }
}

TEST(LexiconBuild, SmallestGraphs) {
    struct Case {
        std::vector<std::string> words;
        std::size_t edges;
    };
    const Case cases[] = {
        {{"a"}, 1},
        {{"a", "ab", "b"}, 2},                // the list under a is the tail of the root list
        {{"ab", "cb"}, 3},                    // the list under a and c is stored once
        {{"tap", "taps", "top", "tops"}, 5},  // t, a, o, then p and s shared
        {{"ab", "ac", "bc"}, 4},              // the list {c} is the tail of {b, c}
        {{"abc", "abd", "bd", "cd"}, 6},      // a b c, {c, d} holds the tail {d}
    };
    for (const Case& c : cases) {
        std::vector<Lexicon::Edge> edges = buildGraph(c.words);
        EXPECT_EQ(edges.size(), c.edges) << c.words.front();
        Lexicon lex(writeScratchFile("g.dat", lexiconbuild::graphFileBytes(edges, 0)));
        EXPECT_EQ(wordsOf(lex), c.words);
    }
}

TEST(LexiconBuild, FileBytesFollowTheGraphFormat) {
    std::vector<Lexicon::Edge> edges = buildGraph({"a", "ab", "b"});
    std::string expected = "DAWG 0 8 " + edgeBytes(1, false, true, 1) + edgeBytes(2, true, true, 0);
    EXPECT_EQ(lexiconbuild::graphFileBytes(edges, 0), expected);
}

TEST(LexiconBuild, RefusesWordsOutsideItsContract) {
    const std::vector<std::string> cases[] = {{"b", "a"}, {"a", "a"}, {"A"}, {""}, {"a-b"}};
    for (const std::vector<std::string>& words : cases) {
        EXPECT_NE(errorMessageOf([&] { buildGraph(words); }), "") << words.front();
    }
    EXPECT_TRUE(buildGraph({}).empty());
}

TEST(LexiconBuild, NoTwoStoredSiblingListsAreEqual) {
    std::vector<std::string> words;
    for (const char* stem : {"walk", "talk", "balk", "stalk", "wa", "ta"}) {
        for (const char* ending : {"", "s", "ed", "ing", "er", "ers"}) words.push_back(std::string(stem) + ending);
    }
    std::sort(words.begin(), words.end());
    std::vector<Lexicon::Edge> edges = buildGraph(words);
    std::map<std::vector<uint32_t>, unsigned> startOf;
    std::vector<unsigned> pending = {0};
    while (!pending.empty()) {
        unsigned start = pending.back();
        pending.pop_back();
        std::vector<uint32_t> list = siblingList(edges, start);
        auto found = startOf.emplace(list, start);
        EXPECT_EQ(found.first->second, start) << "equal lists stored at " << start << " and " << found.first->second;
        if (!found.second) continue;
        for (uint32_t bits : list) {
            if (Lexicon::Edge{bits}.childIndex() != 0) pending.push_back(Lexicon::Edge{bits}.childIndex());
        }
    }
    Lexicon lex(writeScratchFile("g.dat", lexiconbuild::graphFileBytes(edges, 0)));
    EXPECT_EQ(wordsOf(lex), words);
}

}  // namespace

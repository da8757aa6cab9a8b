/*
 * Makes the scratch files that the lexicon tests load and reads a lexicon's words back. Edges
 * packed by edgeBytes are joined into blocks, which graphFile puts behind a header, while
 * compiledGraphFile has the graph builder supply them. The bytes then go through writeScratchFile
 * to a path from scratchPath.
 */
#include "lexiconhelpers.h"

#include "lexiconbuild.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <system_error>

std::string scratchPath(const std::string& name) {
    static int counter = 0;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = LEXICON_TEST_TMP_DIR;
    std::error_code ignored;
    std::filesystem::create_directory(dir, ignored);
    std::string test = info == nullptr ? "none" : std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : test) {
        // Names of parameterized tests contain slashes, which would otherwise act as folder
        // separators.
        if (ch == '/') ch = '_';
    }
    // The counter keeps two files of the same name within one test apart.
    std::string path = dir + "/" + test + "-" + std::to_string(++counter) + "-" + name;
    std::remove(path.c_str());
    return path;
}

std::string writeScratchFile(const std::string& name, const std::string& bytes) {
    std::string path = scratchPath(name);
    // The stream is closed, and so flushed, before the caller receives the path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

std::string edgeBytes(unsigned letterOrd, bool lastSibling, bool endsWord, unsigned childIndex) {
    uint32_t bits = Lexicon::Edge::make(letterOrd, lastSibling, endsWord, childIndex).bits;
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += char((bits >> shift) & 0xff);
    return out;
}

std::string graphFile(int start, const std::string& block) {
    return "DAWG " + std::to_string(start) + " " + std::to_string(block.size()) + " " + block;
}

std::string compiledGraphFile(const std::vector<std::string>& words) {
    return lexiconbuild::graphFileBytes(lexiconbuild::buildGraph(words), 0);
}

std::vector<std::string> wordsOf(const Lexicon& lex) {
    std::vector<std::string> words;
    for (std::string word : lex) words.push_back(word);
    return words;
}

// libFuzzer target: loading arbitrary bytes as a word-list file (graph or
// text), then walking and querying what was loaded. A text list is checked
// against the set of its lower-cased lines.
#include "error.h"
#include "fuzzinput.h"
#include "lexicon.h"
#include "memoryfile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace {

std::set<std::string> linesOf(const uint8_t* data, size_t size) {
    std::set<std::string> words;
    std::string line;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n') {
            words.insert(line);
            line.clear();
        } else {
            char ch = char(data[i]);
            line += ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch;
        }
    }
    if (!line.empty()) words.insert(line);
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _errorsAreCatchable = true;
    static MemoryFile file("tarvo-lexicon-fuzz");
    file.write(data, size);
    const bool graph = size >= 4 && std::memcmp(data, "DAWG", 4) == 0;
    Lexicon lexicon;
    try {
        lexicon.addWordsFromFile(file.path());
    } catch (ErrorException&) {
        if (!graph) fuzzFailure("a text word list was refused");
        if (!lexicon.isEmpty()) fuzzFailure("a refused graph left words behind");
        return 0;
    }
    if (!graph) {
        std::set<std::string> expected = linesOf(data, size);
        std::set<std::string> loaded;
        for (Lexicon::iterator it = lexicon.begin(); !(it == lexicon.end()); ++it) loaded.insert(*it);
        if (loaded != expected || lexicon.size() != int(expected.size())) fuzzFailure("text word list differs");
        for (const std::string& word : expected) {
            if (!lexicon.contains(word) || !lexicon.containsPrefix(word)) fuzzFailure("word not found: " + word);
        }
        return 0;
    }
    // A damaged graph may repeat a letter within a sibling list, so a word met
    // on the walk need not be found by lookup; the queries only must not fail.
    int seen = 0;
    for (Lexicon::iterator it = lexicon.begin(); !(it == lexicon.end()) && seen < 10000; ++it, seen++) {
        std::string word = *it;
        lexicon.contains(word);
        lexicon.containsPrefix(word + "a");
    }
    return 0;
}

// libFuzzer target: loading arbitrary bytes as a word-list file (graph or text),
// then walking and querying what was loaded.
#include "error.h"
#include "lexicon.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _errorsAreCatchable = true;
    static const std::string path = "/tmp/tarvo-lexicon-fuzz-" + std::to_string(getpid()) + ".dat";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Lexicon lexicon;
    try {
        lexicon.addWordsFromFile(path);
    } catch (ErrorException&) {
        if (!lexicon.isEmpty()) __builtin_trap();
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

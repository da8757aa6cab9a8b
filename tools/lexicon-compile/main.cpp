// lexicon-compile [--skip-invalid] WORDS.txt OUT.dat
// Compiles a text word list into a minimal binary word graph that Lexicon loads.

#include "lexiconbuild.h"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: lexicon-compile [--skip-invalid] WORDS.txt OUT.dat";

/// word with bytes outside printable ASCII written as \xHH.
std::string printable(const std::string& word) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // Read as unsigned, so that a byte such as 0xe9 gives the indexes 14 and 9 below and not a
    // negative one.
    for (unsigned char ch : word) {
        // The backslash is escaped as well, so a real one (\x5c) can't be mistaken for the start
        // of an escape.
        if (ch >= 0x20 && ch < 0x7f && ch != '\\') {
            out += char(ch);
        } else {
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

/// The line without a trailing CR, with A to Z folded to lower case.
std::string normalise(std::string line) {
    // The file is read in binary mode and getline drops only the LF, so lines ending in CR LF
    // still carry their CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& ch : line) {
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    }
    return line;
}

struct Options {
    bool skipInvalid = false;
    std::string input;
    std::string output;
};

// Options may stand before, between or after the two file names. A lone "-" counts as a file name;
// anything longer that starts with a dash and isn't known makes the call fail, as does any number
// of names other than two.
bool parseArguments(int argc, char** argv, Options& options) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--skip-invalid") {
            options.skipInvalid = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return false;
    options.input = files[0];
    options.output = files[1];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::cerr << kUsage << "\n";
        // Status 2 marks a wrong command line; failures after this point exit with 1.
        return 2;
    }
    std::ifstream input(options.input, std::ios::binary);
    if (!input) {
        std::cerr << "lexicon-compile: cannot open " << options.input << "\n";
        return 1;
    }
    std::vector<std::string> words;
    long skipped = 0;
    long lineNumber = 0;
    std::string line;
    while (std::getline(input, line)) {
        lineNumber++;
        std::string word = normalise(line);
        if (lexiconbuild::isGraphWord(word)) {
            words.push_back(word);
        } else if (options.skipInvalid) {
            skipped++;
        } else {
            std::cerr << "lexicon-compile: " << options.input << ":" << lineNumber << ": invalid word \""
                      << printable(word) << "\" (a word is one or more of the letters a to z)\n";
            return 1;
        }
    }
    // The loop ends in the same way at the end of the file and on a read error; only bad() tells
    // them apart, and without it a cut-off list would be compiled as if whole.
    if (input.bad()) {
        std::cerr << "lexicon-compile: error reading " << options.input << "\n";
        return 1;
    }
    // std::unique drops only neighbours that are equal, so the sort has to come first. Duplicates
    // also arise from the folding: "Cat" and "cat" are one word by now.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    if (words.empty()) {
        std::cerr << "lexicon-compile: " << options.input << " holds no words\n";
        return 1;
    }

    std::vector<Lexicon::Edge> edges = lexiconbuild::buildGraph(words);
    // An empty list can't mean an empty lexicon, as that was turned away above, so it stands for a
    // graph that grew too large.
    if (edges.empty()) {
        std::cerr << "lexicon-compile: the graph needs more than " << lexiconbuild::kMaxEdges << " edges\n";
        return 1;
    }
    std::string bytes = lexiconbuild::graphFileBytes(edges, 0);
    std::ofstream output(options.output, std::ios::binary | std::ios::trunc);
    if (!output) {
        std::cerr << "lexicon-compile: cannot create " << options.output << "\n";
        return 1;
    }
    output.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what the stream still buffers, so a disk that fills up at the last moment
    // shows in the test that follows. Testing before the close would miss it.
    output.close();
    if (!output) {
        std::cerr << "lexicon-compile: cannot write " << options.output << "\n";
        // A partly written graph is removed, so that no later step takes it for a complete one.
        std::remove(options.output.c_str());
        return 1;
    }
    if (skipped > 0) std::cout << "skipped " << skipped << " invalid words\n";
    // The word count is taken after duplicates went, so it can be lower than the number of valid
    // lines.
    std::cout << words.size() << " words, " << edges.size() << " edges\n";
    return 0;
}

/*
 * Fills a lexicon from a file in either of two forms, told apart by the first four bytes. A binary
 * graph is read into a temporary block, checked and counted, and only then takes the place of the
 * current graph. Any other file is read as text, and each line goes through add. A binary graph
 * requires that no words have been added singly, since a word in both stores would be counted
 * twice.
 */
#include "lexicon.h"

#include "error.h"
#include "lexicongraph.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

const char kGraphMark[4] = {'D', 'A', 'W', 'G'};

/// The edges of a block of byteCount bytes, or false when the stream ends before the block does.
bool readEdgeBlock(std::istream& file, long byteCount, std::vector<Lexicon::Edge>& out) {
    // Grows with what the file really holds, never with the count it claims.
    unsigned char chunk[1 << 16];
    // byteCount must be a multiple of 4, as the caller checks. The chunk size is one too, so no
    // edge is split between reads: 65540 bytes come as 65536 and 4.
    long left = byteCount;
    while (left > 0) {
        long want = std::min<long>(left, sizeof chunk);
        file.read(reinterpret_cast<char*>(chunk), want);
        if (file.gcount() != want) return false;
        for (long i = 0; i < want; i += 4) out.push_back(Lexicon::Edge{lexicongraph::my_ntohl(chunk + i)});
        left -= want;
    }
    return true;
}

/// Calls fn with each line of file, as std::getline would split them, read a block at a time.
template <typename Fn>
void forEachLine(std::istream& file, Fn fn) {
    std::vector<char> block(1 << 16);
    std::string pending;  // the start of a line that runs into the next block
    for (;;) {
        file.read(block.data(), std::streamsize(block.size()));
        std::streamsize count = file.gcount();
        if (count <= 0) break;
        const char* p = block.data();
        const char* end = p + count;
        while (const char* newline = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))) {
            // A line that lies within one block is passed on directly. If a block ends in "ca" and
            // the next begins with "t\n", the pieces are joined to "cat".
            if (pending.empty()) {
                fn(std::string(p, newline));
            } else {
                pending.append(p, newline);
                fn(std::move(pending));
                // A moved-from string has unspecified contents, so it is emptied before it is used
                // again.
                pending.clear();
            }
            p = newline + 1;
        }
        pending.append(p, end);
    }
    if (!pending.empty()) fn(std::move(pending));
}

}  // namespace

void Lexicon::addWordsFromFile(std::string filename) {
    std::ifstream file(filename, std::ios::binary);
    if (!file) error("Couldn't open lexicon file " + filename);
    char mark[4];
    file.read(mark, 4);
    if (file.gcount() == 4 && std::memcmp(mark, kGraphMark, 4) == 0) {
        if (addedWords.size() > 0) error("Binary files require an empty lexicon");
        file.close();
        readBinaryFile(filename);
        return;
    }
    // A file shorter than four bytes has left the stream in a failed state, in which the seek
    // would not work and its text would be lost.
    file.clear();
    file.seekg(0);
    forEachLine(file, [this](std::string&& line) { add(std::move(line)); });
}

void Lexicon::readBinaryFile(const std::string& filename) {
    std::ifstream file(filename, std::ios::binary);
    if (!file) error("Couldn't open lexicon file " + filename);
    const std::string damaged = "Improperly formed lexicon file " + filename;
    char mark[4] = {};
    long startIndex = -1;
    long byteCount = -1;
    file.read(mark, 4);
    file.get();
    file >> startIndex;
    file.get();
    file >> byteCount;
    // Takes exactly one separator, because the edge bytes begin right after it.
    file.get();
    if (!file || std::memcmp(mark, kGraphMark, 4) != 0 || startIndex < 0 || byteCount < 0) error(damaged);
    // The start index must lie inside the block, which also rules out a byte count of 0.
    if (byteCount % 4 != 0 || byteCount / 4 > INT_MAX || startIndex >= byteCount / 4) error(damaged);

    std::vector<Edge> block;
    if (!readEdgeBlock(file, byteCount, block)) error(damaged);
    int count = int(block.size());
    long long words = lexicongraph::countDawgWords(block.data(), count, int(startIndex));
    if (words == lexicongraph::kDamaged || words > INT_MAX) error(damaged);

    // The new array is complete before the old graph is released, so a failed allocation leaves
    // the lexicon as it was.
    Edge* loaded = new Edge[count];
    std::copy(block.begin(), block.end(), loaded);
    releaseGraph();
    edges = loaded;
    edgeCount = count;
    startEdge = edges + startIndex;
    dawgWordCount = int(words);
}

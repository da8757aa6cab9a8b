/*
 * Answers word and prefix questions from two stores: an array of packed edges that forms a word
 * graph, and a table of words added one at a time. Lookups walk the graph first and then ask the
 * table. A word the graph already holds is kept out of the table, which lets the size be the plain
 * sum of both counts. The lexicon owns the edge array and its start pointer points into it, so the
 * two are released, copied and replaced together.
 */
#include "lexicon.h"

#include <algorithm>

namespace {

bool hasUpperCase(const std::string& s) {
    for (char ch : s) {
        if (ch >= 'A' && ch <= 'Z') return true;
    }
    return false;
}

void toLowerCaseInPlace(std::string& s) {
    for (char& ch : s) {
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    }
}

}  // namespace

Lexicon::Lexicon() : edges(nullptr), startEdge(nullptr), edgeCount(0), dawgWordCount(0) {}

Lexicon::Lexicon(std::string filename) : Lexicon() { addWordsFromFile(filename); }

Lexicon::Lexicon(const Lexicon& src) : Lexicon() { copyInternalData(src); }

Lexicon& Lexicon::operator=(const Lexicon& src) {
    if (this != &src) {
        // Must come first, because copyInternalData overwrites the edge pointer without freeing
        // what it held.
        releaseGraph();
        copyInternalData(src);
    }
    return *this;
}

Lexicon::~Lexicon() { delete[] edges; }

int Lexicon::size() const { return dawgWordCount + addedWords.size(); }

bool Lexicon::isEmpty() const { return size() == 0; }

void Lexicon::clear() {
    releaseGraph();
    addedWords.clear();
}

void Lexicon::add(std::string word) {
    toLowerCaseInPlace(word);
    if (startEdge != nullptr) {
        const Edge* last = traceToLastEdge(word);
        // Reaching an edge is not enough: if the graph holds "dog" but not "do", the path for "do"
        // exists without ending a word, and "do" goes into the table.
        if (last != nullptr && last->endsWord()) return;
    }
    addedWords.add(std::move(word));
}

// The graph and the table both fold case as they compare, so word needs no copy.
bool Lexicon::contains(const std::string& word) const {
    if (startEdge != nullptr) {
        const Edge* last = traceToLastEdge(word);
        if (last != nullptr && last->endsWord()) return true;
    }
    return addedWords.contains(word);
}

bool Lexicon::containsPrefix(const std::string& prefix) const {
    // The empty prefix counts as present even in an empty lexicon.
    if (prefix.empty()) return true;
    if (hasUpperCase(prefix)) {
        std::string lower = prefix;
        toLowerCaseInPlace(lower);
        return containsPrefix(lower);
    }
    if (traceToLastEdge(prefix) != nullptr) return true;
    return addedWords.size() > 0 && addedWords.containsPrefix(prefix);
}

// The list must not be null and must end in an edge marked as last sibling, which is what stops
// the scan.
const Lexicon::Edge* Lexicon::findEdgeForChar(const Edge* list, char ch) const {
    // A character below '`' gives a negative ordinal, which turns into a huge unsigned number and
    // matches no 5-bit letter.
    unsigned ord = unsigned(charToOrd(ch));
    for (const Edge* e = list;; ++e) {
        if (e->letterOrd() == ord) return e;
        if (e->lastSibling()) return nullptr;
    }
}

// Returns the edge of the last character whether or not a word ends there, and null when the path
// breaks off or s is empty.
const Lexicon::Edge* Lexicon::traceToLastEdge(const std::string& s) const {
    if (startEdge == nullptr) return nullptr;
    const Edge* e = findEdgeForChar(startEdge, s.empty() ? '\0' : s[0]);
    for (std::size_t i = 1; i < s.size(); i++) {
        if (e == nullptr || e->childIndex() == 0) return nullptr;
        e = findEdgeForChar(edges + e->childIndex(), s[i]);
    }
    return e;
}

int Lexicon::charToOrd(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    return int(c) - 96;
}

char Lexicon::ordToChar(unsigned ord) { return char(ord + 96); }

// Leaves the added words alone; clear empties those separately.
void Lexicon::releaseGraph() {
    delete[] edges;
    edges = nullptr;
    startEdge = nullptr;
    edgeCount = 0;
    dawgWordCount = 0;
}

void Lexicon::copyInternalData(const Lexicon& other) {
    if (other.edges != nullptr) {
        edgeCount = other.edgeCount;
        edges = new Edge[edgeCount];
        std::copy(other.edges, other.edges + edgeCount, edges);
        // The start edge is carried over as an offset, since the source's pointer refers to the
        // source's own array.
        startEdge = edges + (other.startEdge - other.edges);
    } else {
        edges = nullptr;
        startEdge = nullptr;
        edgeCount = 0;
    }
    dawgWordCount = other.dawgWordCount;
    addedWords = other.addedWords;
}

void Lexicon::mapAll(void (*fn)(std::string)) const {
    foreach (std::string word in* this) fn(word);
}

void Lexicon::mapAll(void (*fn)(const std::string&)) const {
    foreach (std::string word in* this) fn(word);
}

/*
 * Merges two streams of words, one from the graph's edges and one from the added words, into a
 * single sequence. Each stream holds its next word ready and the smaller of the two is current; a
 * step advances only the stream that supplied it. The result is ascending as long as sibling edges
 * are in letter order. Equality looks at the owner and the number of steps alone.
 */
#include "lexicon.h"

Lexicon::iterator::iterator() : owner(nullptr), wordIndex(0), currentEdge(nullptr), setIndex(0), setUsedUp(true) {}

Lexicon::iterator Lexicon::begin() const {
    iterator it;
    it.owner = this;
    addedWords.sortWords();
    it.advanceToNextWordInDawg();
    it.advanceToNextWordInSet();
    return it;
}

Lexicon::iterator Lexicon::end() const {
    iterator it;
    it.owner = this;
    it.wordIndex = size();
    return it;
}

bool Lexicon::iterator::operator==(const iterator& rhs) const {
    return owner == rhs.owner && wordIndex == rhs.wordIndex;
}

bool Lexicon::iterator::operator!=(const iterator& rhs) const { return !(*this == rhs); }

std::string Lexicon::iterator::operator*() const {
    if (!dawgWordIsCurrent()) return setWord;
    std::string word = dawgPrefix;
    word += ordToChar(currentEdge->letterOrd());
    return word;
}

Lexicon::iterator& Lexicon::iterator::operator++() {
    if (dawgWordIsCurrent()) {
        advanceToNextWordInDawg();
    } else {
        advanceToNextWordInSet();
    }
    wordIndex++;
    return *this;
}

bool Lexicon::iterator::dawgWordIsCurrent() const {
    return currentEdge != nullptr && (setUsedUp || dawgWordLessThan(setWord));
}

bool Lexicon::iterator::dawgWordLessThan(const std::string& word) const {
    // Compares dawgPrefix + the current letter with word, without building the string.
    std::size_t n = dawgPrefix.size();
    // A positive result means word sorts after the prefix, so the graph's word is less. With
    // prefix "ca", letter t and word "cab" the heads are equal, then t against b gives false, and
    // "cab" comes first.
    int headOrder = word.compare(0, n, dawgPrefix);
    if (headOrder != 0) return headOrder > 0;
    if (word.size() == n) return false;
    unsigned char letter = static_cast<unsigned char>(ordToChar(currentEdge->letterOrd()));
    unsigned char next = static_cast<unsigned char>(word[n]);
    if (letter != next) return letter < next;
    return word.size() > n + 1;
}

void Lexicon::iterator::advanceToNextEdge() {
    const Edge* e = currentEdge;
    if (e->childIndex() != 0) {
        edgeStack.push(e);
        dawgPrefix += ordToChar(e->letterOrd());
        currentEdge = owner->edges + e->childIndex();
        return;
    }
    // Climbs out of each finished list, dropping the parent's letter with it; an empty stack means
    // the root list is finished too.
    while (e->lastSibling()) {
        if (edgeStack.isEmpty()) {
            currentEdge = nullptr;
            return;
        }
        e = edgeStack.pop();
        dawgPrefix.pop_back();
    }
    currentEdge = e + 1;
}

void Lexicon::iterator::advanceToNextWordInDawg() {
    // Null means not started here. It also marks the end of the graph, but operator++ then steps
    // the set instead, so the walk does not restart.
    if (currentEdge == nullptr) {
        currentEdge = owner->startEdge;
    } else {
        advanceToNextEdge();
    }
    while (currentEdge != nullptr && !currentEdge->endsWord()) advanceToNextEdge();
}

void Lexicon::iterator::advanceToNextWordInSet() {
    if (setIndex == owner->addedWords.size()) {
        setUsedUp = true;
        return;
    }
    setUsedUp = false;
    setWord = owner->addedWords.inOrder(setIndex++);
}

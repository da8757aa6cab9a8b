// The words added to a Lexicon one at a time: a flat hash table over them for
// membership, and an ascending order of them, brought up to date by the first
// prefix question or iteration after an add. Included by lexicon.h.
#ifndef TARVO_LEXICON_PRIVATE_WORDTABLE_H
#define TARVO_LEXICON_PRIVATE_WORDTABLE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lexicondetail {

class WordTable {
public:
    WordTable() = default;
    WordTable(const WordTable& src);
    WordTable& operator=(const WordTable& src);

    /// The number of words.
    int size() const { return static_cast<int>(words.size()); }
    /// Removes every word.
    void clear();
    /// Adds word, which must be in lower case, unless it is present; whether it was added.
    bool add(std::string word);
    /// Whether word, with A to Z taken as a to z, is present.
    bool contains(const std::string& word) const;
    /// Whether some word begins with prefix.
    bool containsPrefix(const std::string& prefix) const;
    /// The index-th word in ascending order; index below size().
    const std::string& inOrder(int index) const { return words[order[static_cast<std::size_t>(index)]]; }
    /// Brings the ascending order up to date; call before inOrder.
    void sortWords() const;

private:
    // A word's place in the table: its hash, and where its length and
    // bytes are in letters.
    struct Slot {
        uint32_t hash;
        uint32_t offset;
    };

    std::vector<std::string> words;  // in the order they came
    // Every word's length (four bytes) and bytes, end to end, in the order
    // they came: a copy of words packed tight, so lookups stay in cache.
    std::string letters;
    std::vector<Slot> slots;
    // One byte a slot, small enough to stay in cache: 0 for an empty slot,
    // else seven bits of the hash of its word and the high bit set.
    std::vector<uint8_t> marks;
    // The indices of the words in ascending order, for the first ordered of
    // them. Only sortWords changes it from a const call, under the lock, and
    // only while it lags behind words, so a reader never sees it change.
    mutable std::vector<uint32_t> order;
    mutable std::atomic<std::size_t> ordered{0};
    mutable std::mutex sorting;

    static uint32_t hashOf(const char* p, std::size_t n);
    static uint64_t sortKey(const std::string& word);
    static uint8_t markOf(uint32_t hash) { return static_cast<uint8_t>(0x80 | hash >> 25); }
    std::size_t slotOf(const char* probe, std::size_t n, uint32_t hash) const;
    void insertSlot(const Slot& slot);
    void grow();
};

}  // namespace lexicondetail

#endif

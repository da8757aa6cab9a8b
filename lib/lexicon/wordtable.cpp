#include "lexicon.h"

#include <algorithm>
#include <cstring>

namespace lexicondetail {

WordTable::WordTable(const WordTable& src) : words(src.words), slots(src.slots), marks(src.marks) {
    std::lock_guard<std::mutex> lock(src.sorting);
    order = src.order;
    ordered = src.ordered.load();
}

WordTable& WordTable::operator=(const WordTable& src) {
    if (this != &src) {
        WordTable copy(src);
        std::lock_guard<std::mutex> lock(sorting);
        words.swap(copy.words);
        slots.swap(copy.slots);
        marks.swap(copy.marks);
        order.swap(copy.order);
        ordered = copy.ordered.load();
    }
    return *this;
}

void WordTable::clear() {
    words.clear();
    slots.clear();
    marks.clear();
    order.clear();
    ordered = 0;
}

// Eight bytes at a time, mixed by multiplication.
WordTable::Key WordTable::keyOf(const std::string& word) {
    const uint64_t kMix = 0x9E3779B97F4A7C15ULL;
    uint64_t h = word.size() * kMix;
    const char* p = word.data();
    std::size_t left = word.size();
    Key key{0, 0, {0, 0, 0}};
    std::memcpy(key.head, p, std::min(left, kHead));
    while (left >= 8) {
        uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        h = (h ^ chunk) * kMix;
        h ^= h >> 29;
        p += 8;
        left -= 8;
    }
    if (left > 0) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, p, left);
        h = (h ^ chunk) * kMix;
        h ^= h >> 29;
    }
    h *= kMix;
    uint32_t hash = static_cast<uint32_t>(h >> 32);
    uint32_t length = static_cast<uint32_t>(std::min<std::size_t>(word.size(), 255));
    key.hash = hash;
    key.tag = (hash & 0xFFFFFF00u) | length;
    return key;
}

void WordTable::insertSlot(const Slot& slot, uint32_t hash) {
    std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (marks[i] != 0) i = (i + 1) & mask;
    slots[i] = slot;
    marks[i] = markOf(hash);
}

// Doubles the table, keeping it at most half full.
void WordTable::grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, slots.size() * 2), Slot{0, 0, {0, 0, 0}});
    old.swap(slots);
    marks.assign(slots.size(), 0);
    for (const Slot& slot : old) {
        if (slot.index != 0) insertSlot(slot, keyOf(words[slot.index - 1]).hash);
    }
}

void WordTable::add(std::string word) {
    if ((words.size() + 1) * 2 > slots.size()) grow();
    Key key = keyOf(word);
    Slot slot{key.tag, static_cast<uint32_t>(words.size() + 1), {key.head[0], key.head[1], key.head[2]}};
    words.push_back(std::move(word));
    insertSlot(slot, key.hash);
}

bool WordTable::contains(const std::string& word) const {
    if (words.empty()) return false;
    Key key = keyOf(word);
    std::size_t mask = slots.size() - 1;
    const uint8_t mark = markOf(key.hash);
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        if (marks[i] == 0) return false;
        if (marks[i] != mark) continue;
        const Slot& slot = slots[i];
        // Equal tags mean equal lengths below 255; up to kHead bytes, the heads hold the whole words.
        if (slot.tag == key.tag && slot.head[0] == key.head[0] && slot.head[1] == key.head[1] &&
            slot.head[2] == key.head[2] && (word.size() <= kHead || words[slot.index - 1] == word)) {
            return true;
        }
    }
}

void WordTable::sortWords() const {
    if (ordered.load(std::memory_order_acquire) == words.size()) return;
    std::lock_guard<std::mutex> lock(sorting);
    std::size_t done = ordered.load(std::memory_order_relaxed);
    if (done == words.size()) return;
    auto less = [this](uint32_t a, uint32_t b) { return words[a] < words[b]; };
    order.resize(words.size());
    for (std::size_t i = done; i < words.size(); i++) order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin() + static_cast<long>(done), order.end(), less);
    std::inplace_merge(order.begin(), order.begin() + static_cast<long>(done), order.end(), less);
    ordered.store(words.size(), std::memory_order_release);
}

bool WordTable::containsPrefix(const std::string& prefix) const {
    sortWords();
    auto first = std::lower_bound(order.begin(), order.end(), prefix,
                                  [this](uint32_t index, const std::string& key) { return words[index] < key; });
    return first != order.end() && words[*first].compare(0, prefix.size(), prefix) == 0;
}

}  // namespace lexicondetail

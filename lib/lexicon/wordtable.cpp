#include "lexicon.h"

#include "error.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lexicondetail {

WordTable::WordTable(const WordTable& src)
    : words(src.words), letters(src.letters), slots(src.slots), marks(src.marks) {
    std::lock_guard<std::mutex> lock(src.sorting);
    order = src.order;
    ordered = src.ordered.load();
}

WordTable& WordTable::operator=(const WordTable& src) {
    if (this != &src) {
        WordTable copy(src);
        std::lock_guard<std::mutex> lock(sorting);
        words.swap(copy.words);
        letters.swap(copy.letters);
        slots.swap(copy.slots);
        marks.swap(copy.marks);
        order.swap(copy.order);
        ordered = copy.ordered.load();
    }
    return *this;
}

void WordTable::clear() {
    words.clear();
    letters.clear();
    slots.clear();
    marks.clear();
    order.clear();
    ordered = 0;
}

// Eight bytes at a time, mixed by multiplication.
uint32_t WordTable::hashOf(const std::string& word) {
    const uint64_t kMix = 0x9E3779B97F4A7C15ULL;
    uint64_t h = word.size() * kMix;
    const char* p = word.data();
    std::size_t left = word.size();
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
    return static_cast<uint32_t>(h >> 32);
}

void WordTable::insertSlot(const Slot& slot) {
    std::size_t mask = slots.size() - 1;
    std::size_t i = slot.hash & mask;
    while (marks[i] != 0) i = (i + 1) & mask;
    slots[i] = slot;
    marks[i] = markOf(slot.hash);
}

// Doubles the table, keeping it at most half full.
void WordTable::grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, slots.size() * 2), Slot{0, 0});
    old.swap(slots);
    std::vector<uint8_t> oldMarks(slots.size(), 0);
    oldMarks.swap(marks);
    for (std::size_t i = 0; i < old.size(); i++) {
        if (oldMarks[i] != 0) insertSlot(old[i]);
    }
}

void WordTable::add(std::string word) {
    uint32_t length = static_cast<uint32_t>(word.size());
    if (word.size() > UINT32_MAX - 4 || letters.size() > UINT32_MAX - 4 - word.size()) {
        error("Lexicon cannot hold more than 4 GB of added words");
    }
    if ((words.size() + 1) * 2 > slots.size()) grow();
    Slot slot{hashOf(word), static_cast<uint32_t>(letters.size())};
    letters.append(reinterpret_cast<const char*>(&length), 4);
    letters.append(word);
    words.push_back(std::move(word));
    insertSlot(slot);
}

bool WordTable::contains(const std::string& word) const {
    if (words.empty()) return false;
    uint32_t hash = hashOf(word);
    const uint8_t mark = markOf(hash);
    std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (marks[i] == 0) return false;
        if (marks[i] != mark || slots[i].hash != hash) continue;
        const char* stored = letters.data() + slots[i].offset;
        uint32_t length;
        std::memcpy(&length, stored, 4);
        if (length == word.size() && std::memcmp(stored + 4, word.data(), length) == 0) return true;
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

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

namespace {

const uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
const uint64_t kHighBits = 0x8080808080808080ULL;

// The bytes A to Z of x turned to a to z, every other byte kept.
inline uint64_t foldCase(uint64_t x) {
    uint64_t low = x & kLow7;
    uint64_t atLeastA = low + 0x3f3f3f3f3f3f3f3fULL;  // high bit set where low >= 'A'
    uint64_t pastZ = low + 0x2525252525252525ULL;     // high bit set where low > 'Z'
    uint64_t upper = atLeastA & ~pastZ & ~x & kHighBits;
    return x | upper >> 2;
}

inline uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint32_t load4(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The last n bytes, n from 1 to 7, in one word: distinct bytes give distinct
// words for a given n. Reads only those n bytes.
inline uint64_t tailOf(const char* p, std::size_t n) {
    if (n >= 4) return uint64_t(load4(p)) << 32 | load4(p + n - 4);
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return uint64_t(u[0]) << 16 | uint64_t(u[n / 2]) << 8 | u[n - 1];
}

inline uint64_t mixIn(uint64_t h, uint64_t chunk) {
    const uint64_t kMix = 0x9E3779B97F4A7C15ULL;
    h = (h ^ chunk) * kMix;
    return h ^ h >> 29;
}

// Whether probe, with A to Z taken as a to z, is the n bytes at stored.
inline bool sameFolded(const char* probe, const char* stored, std::size_t n) {
    for (; n >= 8; n -= 8, probe += 8, stored += 8) {
        if (foldCase(load8(probe)) != load8(stored)) return false;
    }
    return n == 0 || foldCase(tailOf(probe, n)) == tailOf(stored, n);
}

}  // namespace

// Eight bytes at a time, case folded, mixed by multiplication.
uint32_t WordTable::hashOf(const char* p, std::size_t n) {
    const uint64_t kMix = 0x9E3779B97F4A7C15ULL;
    uint64_t h = n * kMix;
    for (; n >= 8; n -= 8, p += 8) h = mixIn(h, foldCase(load8(p)));
    if (n > 0) h = mixIn(h, foldCase(tailOf(p, n)));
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

// The slot holding word, or the empty slot that ends its run.
std::size_t WordTable::slotOf(const char* probe, std::size_t n, uint32_t hash) const {
    const uint8_t mark = markOf(hash);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (marks[i] == 0) return i;
        if (marks[i] != mark || slots[i].hash != hash) continue;
        const char* stored = letters.data() + slots[i].offset;
        if (load4(stored) == n && sameFolded(probe, stored + 4, n)) return i;
    }
}

bool WordTable::add(std::string word) {
    if ((words.size() + 1) * 2 > slots.size()) grow();
    const uint32_t hash = hashOf(word.data(), word.size());
    const std::size_t i = slotOf(word.data(), word.size(), hash);
    if (marks[i] != 0) return false;
    if (word.size() > UINT32_MAX - 4 || letters.size() > UINT32_MAX - 4 - word.size()) {
        error("Lexicon cannot hold more than 4 GB of added words");
    }
    const uint32_t length = static_cast<uint32_t>(word.size());
    slots[i] = Slot{hash, static_cast<uint32_t>(letters.size())};
    marks[i] = markOf(hash);
    letters.append(reinterpret_cast<const char*>(&length), 4);
    letters.append(word);
    words.push_back(std::move(word));
    return true;
}

bool WordTable::contains(const std::string& word) const {
    if (words.empty()) return false;
    return marks[slotOf(word.data(), word.size(), hashOf(word.data(), word.size()))] != 0;
}

// The first eight bytes, the first highest, zeros past the end: keys in
// this order are words in this order, and equal keys need a full compare.
uint64_t WordTable::sortKey(const std::string& word) {
    uint64_t key = 0;
    std::size_t n = std::min<std::size_t>(word.size(), 8);
    for (std::size_t i = 0; i < n; i++) key |= uint64_t(static_cast<unsigned char>(word[i])) << (56 - 8 * i);
    return key;
}

void WordTable::sortWords() const {
    if (ordered.load(std::memory_order_acquire) == words.size()) return;
    std::lock_guard<std::mutex> lock(sorting);
    std::size_t done = ordered.load(std::memory_order_relaxed);
    if (done == words.size()) return;
    // The new words sorted on their keys side by side, so most compares
    // stay in one array.
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(words.size() - done);
    for (std::size_t i = done; i < words.size(); i++) keyed.emplace_back(sortKey(words[i]), static_cast<uint32_t>(i));
    std::stable_sort(keyed.begin(), keyed.end(), [this](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : words[a.second] < words[b.second];
    });
    order.resize(words.size());
    for (std::size_t i = done; i < words.size(); i++) order[i] = keyed[i - done].second;
    auto less = [this](uint32_t a, uint32_t b) { return words[a] < words[b]; };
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

// The reader keeps the open arrays and dictionaries on an explicit stack, so
// nesting depth costs heap, not call stack. It consumes exactly the tokens a
// recursive descent would and raises the same messages. An array's members
// wait in a shared list until it closes, so its vector is made at its final
// size; so do a dictionary's entries, which are sorted in batches (of a
// repeated key the last value stays, the others are freed) and at the end
// made into its tree without a search per key.
#include "error.h"
#include "json.h"
#include "jsonstore.h"
#include "strlib.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kNotRecognized = "JSON element type passed to parseJSON not recognized.";
const char* const kArrayCommas = "Oops!  Commas need to separate elements in a JSON array.";
const char* const kDictionaryCommas = "Oops!  JSON dictionary entries should be comma-delimited.";
const char* const kColon = "Keys and values should be colon-separated.";

bool isMark(const std::string& token, char mark) { return token.size() == 1 && token[0] == mark; }

constexpr uint64_t kEveryByte = 0x0101010101010101;

// The bits of the bytes of word that are not ASCII digits; a byte after a
// bad one may show up too.
uint64_t nonDigits(uint64_t word) {
    const uint64_t highNibbles = 0xF0 * kEveryByte;
    const uint64_t digitNibble = 0x30 * kEveryByte;
    return ((word & highNibbles) ^ digitNibble) | (((word + 0x06 * kEveryByte) & highNibbles) ^ digitNibble);
}

// The number in the first count (1 to 8) digits of word, loaded from text.
uint64_t leadingDigits(uint64_t word, size_t count) {
    word <<= 8 * (8 - count);  // the digits go to the end, zeros ahead of them
    word = (word & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
    word = (word & 0x00FF00FF00FF00FF) * 6553601 >> 16;
    return (word & 0x0000FFFF0000FFFF) * 42949672960001 >> 32;
}

// A token of up to ten digits that fits in an int is read here, without a
// loop, from the sixteen bytes its buffer always holds; anything else goes
// through stringToInteger for its checks and its message.
int readInteger(const std::string& token) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "digits are read as little-endian words");
    size_t size = token.size();
    if (size - 1 < 10 && token.capacity() >= 15) {
        uint64_t low;
        uint64_t high;
        std::memcpy(&low, token.data(), 8);
        std::memcpy(&high, token.data() + 8, 8);
        size_t lowCount = size < 8 ? size : 8;
        size_t highCount = size - lowCount;  // 0 to 2
        uint64_t lowMask = ~uint64_t(0) >> (64 - 8 * lowCount);
        uint64_t highMask = (uint64_t(1) << (8 * highCount)) - 1;
        if (((nonDigits(low) & lowMask) | (nonDigits(high) & highMask)) == 0) {
            static const uint64_t kScale[] = {1, 10, 100};
            uint64_t second = high - 0x30 * kEveryByte;
            uint64_t tail = highCount == 2 ? (second & 0xFF) * 10 + (second >> 8 & 0xFF) : second & highMask;
            uint64_t value = leadingDigits(low, lowCount) * kScale[highCount] + tail;
            if (value <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(value);
        }
    }
    return stringToInteger(token);
}

/// An array or dictionary still being read.
struct OpenContainer {
    JSONElement* dictionary;         // null for an array
    size_t first;                    // where its members begin in members, or its entries in entries
    size_t sorted;                   // how many of its entries are sorted, each key once
    JSONStore::WaitingMark waiting;  // the store's waiting room when it opened
};

/// An entry of a dictionary still being read, with the head of its key.
struct PendingEntry {
    uint64_t head;
    JSONStore::Entry* entry;
};

// The order of keys, as the dictionary's own.
bool keyBefore(const PendingEntry& a, const PendingEntry& b) {
    if (a.head != b.head) return a.head < b.head;
    return _mk::compareStrings(a.entry->key, b.entry->key) < 0;
}

bool sameKey(const PendingEntry& a, const PendingEntry& b) { return a.head == b.head && a.entry->key == b.entry->key; }

// Sorts entries by key, keeping the reading order of equal keys. Few entries,
// or entries already in order, take an insertion sort.
void sortEntries(PendingEntry* entries, size_t count) {
    constexpr size_t kInsertionSortMost = 24;
    size_t sorted = 1;
    while (sorted < count && !keyBefore(entries[sorted], entries[sorted - 1])) sorted++;
    if (sorted >= count) return;
    if (count > kInsertionSortMost) {
        std::stable_sort(entries, entries + count, keyBefore);
        return;
    }
    for (size_t i = sorted; i < count; i++) {
        PendingEntry moved = entries[i];
        size_t j = i;
        for (; j > 0 && keyBefore(moved, entries[j - 1]); j--) entries[j] = entries[j - 1];
        entries[j] = moved;
    }
}

/// What the next token must be.
enum class Expect {
    Value,
    FirstMember,
    FirstKey,
    Key,
    Separator
};

/// The current token, built by the scanner straight in a string's room from
/// the store, so a string value keeps it without a copy.
class TokenRoom {
public:
    explicit TokenRoom(JSONStore& owner) : store(owner) {}
    TokenRoom(const TokenRoom&) = delete;
    TokenRoom& operator=(const TokenRoom&) = delete;
    ~TokenRoom() {
        if (room == nullptr) return;
        if (holdsToken) room->~basic_string();
        store.giveRoom(room);
    }

    /// The next token, in place of the current one unless that was kept.
    std::string& next(TokenScanner& scanner) {
        if (holdsToken) {
            room->~basic_string();
            holdsToken = false;
        }
        if (room == nullptr) room = static_cast<std::string*>(store.stringRoom());
        new (room) std::string(scanner.nextToken());
        holdsToken = true;
        return *room;
    }
    /// The current token, which the caller now owns (to free with the store's give).
    std::string* keep() {
        std::string* kept = room;
        room = nullptr;
        holdsToken = false;
        return kept;
    }

private:
    JSONStore& store;
    std::string* room = nullptr;
    bool holdsToken = false;
};

class Reader {
public:
    /// Unsorted entries a dictionary holds before they are sorted in, at least.
    static constexpr size_t kFewestUnsorted = 64;

    explicit Reader(TokenScanner& source)
        : scanner(source), store(JSONStore::local()), waitingAtStart(store.markWaiting()) {}

    ~Reader() {
        for (PendingEntry& pending : entries) {
            disposeJSON(pending.entry->value);
            store.give(pending.entry);
        }
        for (JSONElement* member : members) disposeJSON(member);
        for (OpenContainer& open : stack) disposeJSON(open.dictionary);
        store.cutWaiting(waitingAtStart);
    }

    JSONElement* read() {
        Expect expect = Expect::Value;
        TokenRoom tokens(store);
        while (true) {
            JSONElement* value = nullptr;
            if (expect == Expect::FirstKey || expect == Expect::Key) {
                // A key is read straight into its entry.
                JSONStore::Entry* entry = store.entry([this] { return scanner.nextToken(); });
                if (expect == Expect::Key || !isMark(entry->key, '}')) {
                    beginEntry(entry);
                    expect = Expect::Value;
                    continue;
                }
                store.give(entry);
                value = closeDictionary();
            } else if (!finishesValue(expect, tokens, value)) {
                continue;
            }
            // A finished value goes to the open container, which then wants a
            // separator. At the end of the input it is null, and nothing is open.
            if (stack.empty()) return value;
            addMember(value);
            expect = Expect::Separator;
        }
    }

private:
    TokenScanner& scanner;
    JSONStore& store;
    const JSONStore::WaitingMark waitingAtStart;
    std::vector<OpenContainer> stack;
    std::vector<JSONElement*> members;
    std::vector<PendingEntry> entries;

    // Reads the token where a value, an array member or a separator is
    // expected. Whether it finishes a value, then in value, else expect
    // says what comes next.
    bool finishesValue(Expect& expect, TokenRoom& tokens, JSONElement*& value) {
        std::string& token = tokens.next(scanner);
        switch (expect) {
        case Expect::FirstMember:
            if (isMark(token, ']')) {
                value = closeArray();
                return true;
            }
            [[fallthrough]];
        case Expect::Value:
            if (isMark(token, '[')) {
                stack.push_back(OpenContainer{nullptr, members.size(), 0, {0, nullptr}});
                expect = Expect::FirstMember;
                return false;
            }
            if (isMark(token, '{')) {
                openDictionary();
                expect = Expect::FirstKey;
                return false;
            }
            value = scalar(token, tokens);
            return true;
        case Expect::Separator:
            if (stack.back().dictionary == nullptr) {
                if (isMark(token, ']')) {
                    value = closeArray();
                    return true;
                }
                if (!isMark(token, ',')) error(kArrayCommas);
                expect = Expect::Value;
            } else {
                if (isMark(token, '}')) {
                    value = closeDictionary();
                    return true;
                }
                if (!isMark(token, ',')) error(kDictionaryCommas);
                expect = Expect::Key;
            }
            return false;
        case Expect::FirstKey:
        case Expect::Key: break;  // keys are read by read itself
        }
        return false;
    }

    // A value that is not a container, taking over a string token, the
    // current one in tokens; null at the end of the input.
    JSONElement* scalar(const std::string& token, TokenRoom& tokens) {
        if (token.empty()) return nullptr;
        unsigned char first = static_cast<unsigned char>(token[0]);
        if (std::isdigit(first)) {
            int number = readInteger(token);
            JSONElement* value = store.element(JSONInteger);
            value->value.intValue = number;
            return value;
        }
        if (first == '"') {
            JSONElement* value = store.element(JSONString);
            value->value.stringValue = tokens.keep();
            return value;
        }
        if (token == "true" || token == "false") {
            JSONElement* value = store.element(JSONBoolean);
            value->value.boolValue = token[0] == 't';
            return value;
        }
        error(kNotRecognized);
        return nullptr;
    }

    void openDictionary() {
        JSONElement* dictionary = store.element(JSONDictionary);
        try {
            dictionary->value.dictionaryValue = store.dictionary();
        } catch (...) {
            store.give(dictionary);
            throw;
        }
        try {
            stack.push_back(OpenContainer{dictionary, entries.size(), 0, store.markWaiting()});
        } catch (...) {
            disposeJSON(dictionary);
            throw;
        }
    }

    // Reads the separator after entry's key and puts the entry at the end
    // of entries, where it waits for its value; the entry is freed when
    // that fails.
    void beginEntry(JSONStore::Entry* entry) {
        try {
            if (!isMark(scanner.nextToken(), ':')) error(kColon);
            // Unsorted entries are merged in before they outnumber the sorted
            // ones, so the values of repeated keys do not pile up.
            OpenContainer& open = stack.back();
            size_t unsorted = entries.size() - open.first - open.sorted;
            if (unsorted >= std::max(kFewestUnsorted, open.sorted)) sortOpenEntries(open);
            entries.push_back(PendingEntry{_mk::headOf(entry->key), entry});
        } catch (...) {
            store.give(entry);
            throw;
        }
    }

    void addMember(JSONElement* value) {
        OpenContainer& open = stack.back();
        if (open.dictionary != nullptr) {
            // The entries of dictionaries inside the value are gone by now.
            entries.back().entry->value = value;
            return;
        }
        try {
            members.push_back(value);
        } catch (...) {
            disposeJSON(value);
            throw;
        }
    }

    JSONElement* closeArray() {
        size_t first = stack.back().first;
        int count = static_cast<int>(members.size() - first);
        JSONElement* array = store.element(JSONArray);
        try {
            array->value.arrayValue = store.array(count);
        } catch (...) {
            store.give(array);
            throw;
        }
        Vector<JSONElement*>& elements = *array->value.arrayValue;
        for (int i = 0; i < count; i++) elements[i] = members[first + static_cast<size_t>(i)];
        members.resize(first);
        stack.pop_back();
        return array;
    }

    // Sorts the open dictionary's entries into the sorted ones; of a repeated
    // key the last value stays and the others are freed.
    void sortOpenEntries(OpenContainer& open) {
        PendingEntry* pending = entries.data() + open.first;
        size_t count = entries.size() - open.first;
        sortEntries(pending + open.sorted, count - open.sorted);
        if (open.sorted > 0 && open.sorted < count && keyBefore(pending[open.sorted], pending[open.sorted - 1])) {
            std::inplace_merge(pending, pending + open.sorted, pending + count, keyBefore);
        }
        size_t kept = 0;
        for (size_t i = 0; i < count; i++) {
            if (i + 1 < count && sameKey(pending[i], pending[i + 1])) {
                disposeJSON(pending[i].entry->value);
                store.give(pending[i].entry);
            } else {
                pending[kept++] = pending[i];
            }
        }
        entries.resize(open.first + kept);
        open.sorted = kept;
    }

    JSONElement* closeDictionary() {
        OpenContainer& open = stack.back();
        JSONElement* dictionary = open.dictionary;
        sortOpenEntries(open);
        PendingEntry* pending = entries.data() + open.first;
        // The tree is built from the root down, each node settled as it is
        // placed: nodes lie in the order a walk in key order first reaches them.
        store.reserveNodes(open.sorted);
        JSONStore::adopt(
            *dictionary->value.dictionaryValue, [this, pending](int i) { return store.settle(pending[i].entry); },
            static_cast<int>(open.sorted));
        store.cutWaiting(open.waiting);
        entries.resize(open.first);
        store.close(dictionary->value.dictionaryValue);
        stack.pop_back();
        return dictionary;
    }
};

}  // namespace

JSONElement* parseJSON(TokenScanner& scanner) {
    JSONStore& store = JSONStore::local();
    bool alone = store.empty();
    {
        JSONElement* element = nullptr;
        bool read = false;
        {
            Reader reader(scanner);
            try {
                element = reader.read();
                read = true;
            } catch (std::bad_alloc&) {}
        }
        if (read) {
            store.noteRead(alone ? element : nullptr);
            return element;
        }
    }
    // What was read is freed by now, so the message has room.
    error(kOutOfMemory);
    return nullptr;
}

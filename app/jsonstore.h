#ifndef QUILLET_JSONSTORE_H
#define QUILLET_JSONSTORE_H

#include "json.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

/// The room a part of size bytes takes, keeping every part 16-byte aligned.
constexpr size_t partSize(size_t size) { return (size + 15) / 16 * 16; }

/// Storage for the parts of values on one thread. Elements, strings and the
/// headers of arrays and dictionaries are cut in order from a few large
/// blocks, so the parts of a value lie together in memory; a part freed while
/// others are in use is kept for reuse, and once every part is freed the
/// blocks start over. Every value is freed before the next is read, so each
/// value is laid out afresh in the space the last one used. Parts must be
/// freed on the thread that made them.
class JSONStore {
public:
    using Array = Vector<JSONElement*>;
    using Dictionary = Map<std::string, JSONElement*>;

    /// The calling thread's store.
    static JSONStore& local();

    JSONStore() = default;
    JSONStore(const JSONStore&) = delete;
    JSONStore& operator=(const JSONStore&) = delete;
    ~JSONStore();

    /// A new element of the given type; its value is unset.
    JSONElement* element(JSONType type) {
        JSONElement* made = new (take(kElementSize, freeElements)) JSONElement;
        made->type = type;
        return made;
    }
    /// A new string that takes over text.
    std::string* string(std::string&& text) {
        return new (take(kStringSize, freeStrings)) std::string(std::move(text));
    }
    /// Room for one string, to be made there with placement new; freed
    /// with giveRoom while empty, or with give once the string is made.
    void* stringRoom() { return take(kStringSize, freeStrings); }
    /// Frees room from stringRoom that holds no string.
    void giveRoom(void* room) { drop(room, freeStrings); }
    /// A new array of count null elements.
    Array* array(int count) {
        void* place = take(kArraySize, freeArrays);
        try {
            return new (place) Array(count, nullptr);
        } catch (...) {
            drop(place, freeArrays);
            throw;
        }
    }
    /// A new empty dictionary.
    Dictionary* dictionary() {
        void* place = take(kDictionarySize, freeDictionaries);
        try {
            Dictionary* made = new (place) Dictionary();
            *extentOf(made) = 0;
            return made;
        } catch (...) {
            drop(place, freeDictionaries);
            throw;
        }
    }

    /// The nodes of dictionaries: cut from the blocks with the value's other
    /// parts, in the order they are made, and given back to the store.
    /// Dictionaries with these nodes are emptied with their drain's
    /// mapAllAndGive, never cleared or destroyed while they hold entries.
    class NodeSource {
    public:
        explicit NodeSource(JSONStore& owner) : store(owner) {}
        void* take() { return store.take(kNodeSize, store.freeNodes); }
        void give(void* place) { store.drop(place, store.freeNodes); }

    private:
        JSONStore& store;
    };
    /// An entry of a dictionary still being read: a node in no map yet.
    /// Entries wait in room of their own, apart from the blocks, and are
    /// settled into the blocks once their dictionary is sorted, so its nodes
    /// lie there in key order, the order its drain visits them in.
    using Entry = containersdetail::QuilletMapDrain::Node<Dictionary>;
    /// A new waiting entry holding the key makeKey() returns, made in place,
    /// and a null value.
    template <typename MakeKey>
    Entry* entry(MakeKey makeKey) {
        return containersdetail::QuilletMapDrain::detachedEntryMadeBy(static_cast<Dictionary*>(nullptr), makeKey,
                                                                      waiting);
    }
    /// Frees a waiting entry, not its value; its room is used again by the
    /// entries made next, until the waiting room is cut back past it.
    void give(Entry* entry) { containersdetail::QuilletMapDrain::freeDetached(entry, waiting); }
    /// A point in the waiting room to cut back to.
    struct WaitingMark {
        size_t used;
        void* freed;
    };
    /// Marks the waiting room for a dictionary that opens: its entries are
    /// made after the mark, and the room freed by the dictionary it is in is
    /// set aside until it is cut back to the mark.
    WaitingMark markWaiting() { return waiting.mark(); }
    /// Cuts the waiting room back to mark; the entries made since are freed already.
    void cutWaiting(WaitingMark mark) { waiting.cutTo(mark); }
    /// Makes room in the blocks for count nodes, so count settle calls cannot fail.
    void reserveNodes(size_t count) {
        if (count > static_cast<size_t>(limit - cursor) / kNodeSize) reserveBlocks(count);
    }
    /// A node in the blocks, cut after the last part made, that takes over
    /// the waiting entry's key and value; the waiting entry is destroyed,
    /// and its room comes back when the waiting room is cut back past it.
    /// Never fails after reserveNodes.
    Entry* settle(Entry* entry) {
        NodeSource source(*this);
        Entry* settled = containersdetail::QuilletMapDrain::detachedEntry(static_cast<Dictionary*>(nullptr),
                                                                          std::move(entry->key), source);
        settled->value = entry->value;
        entry->~Entry();
        return settled;
    }
    /// Fills the empty dictionary with count entries, entryAt(0) to
    /// entryAt(count - 1), whose keys ascend strictly.
    template <typename EntryAt>
    static void adopt(Dictionary& dictionary, EntryAt entryAt, int count) {
        containersdetail::QuilletMapDrain::adoptSorted(dictionary, entryAt, count);
    }
    /// Calls fn(key, value) for each entry of dictionary in key order and
    /// then frees the dictionary.
    template <typename Function>
    void drain(Dictionary* dictionary, Function fn) {
        NodeSource source(*this);
        drainWith(dictionary, fn, source, [this](Dictionary* done) { give(done); });
    }

    /// Calls fn(key, value) for each entry of dictionary in key order and
    /// destroys the dictionary, leaving the storage of its parts in use, for
    /// forgetAll.
    template <typename Function>
    void drainAndForget(Dictionary* dictionary, Function fn) {
        struct Forget {
            void give(void*) {}
        } source;
        drainWith(dictionary, fn, source, [](Dictionary* done) { destroy(done); });
    }

    /// Destroys a part, leaving its storage in use, for forgetAll.
    static void destroy(JSONElement*) {}
    static void destroy(std::string* text) { text->~basic_string(); }
    static void destroy(Array* array) { array->~Array(); }
    static void destroy(Dictionary* dictionary) { dictionary->~Dictionary(); }

    /// Whether no part is in use.
    bool empty() const { return live == 0; }
    /// Notes the value just read, null if other parts were in use before it.
    void noteRead(const JSONElement* element) {
        lastRead = element;
        liveAtRead = live;
    }
    /// Whether element is the value noted last and every part in use is one of its.
    bool holdsOnly(const JSONElement* element) const {
        return element != nullptr && element == lastRead && live == liveAtRead;
    }
    /// Frees every part at once: each one must be destroyed or no longer used.
    void forgetAll() {
        live = 0;
        lastRead = nullptr;
        startOver();
    }

    /// Notes that dictionary's entries are all read: the parts made since it
    /// was, when they lie after it in its block, are where its entries are.
    void close(Dictionary* dictionary) {
        char* start = reinterpret_cast<char*>(dictionary);
        size_t span = static_cast<size_t>(cursor - start);
        bool inBlock = cursor > start && span <= static_cast<size_t>(limit - start);
        *extentOf(dictionary) = inBlock ? static_cast<uint32_t>(span) : 0;
    }
    /// Asks the cache for the first lines of the entries of a closed
    /// dictionary, which its drain visits out of the order they were made.
    static void prefetch(const Dictionary* dictionary) {
        const char* start = reinterpret_cast<const char*>(dictionary);
        uint32_t span = *extentOf(const_cast<Dictionary*>(dictionary));
        if (span > kPrefetchedBytes) span = kPrefetchedBytes;
        for (uint32_t at = kLineSize; at < span; at += kLineSize) __builtin_prefetch(start + at);
    }

    /// Frees element alone, not what its value points to.
    void give(JSONElement* element) { drop(element, freeElements); }
    /// Frees text.
    void give(std::string* text) {
        text->~basic_string();
        drop(text, freeStrings);
    }
    /// Frees array, whose elements must be disposed already.
    void give(Array* array) {
        array->~Array();
        drop(array, freeArrays);
    }
    /// Frees dictionary, whose values must be disposed already.
    void give(Dictionary* dictionary) {
        dictionary->~Dictionary();
        drop(dictionary, freeDictionaries);
    }

private:
    static constexpr size_t kElementSize = partSize(sizeof(JSONElement));
    static constexpr size_t kStringSize = partSize(sizeof(std::string));
    static constexpr size_t kArraySize = partSize(sizeof(Array));
    // A dictionary's part holds its extent, the bytes from it to the end of
    // its entries, after the map.
    static constexpr size_t kExtentAt = (sizeof(Dictionary) + 3) / 4 * 4;
    static constexpr size_t kDictionarySize = partSize(kExtentAt + sizeof(uint32_t));
    static uint32_t* extentOf(Dictionary* dictionary) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(dictionary) + kExtentAt);
    }
    static constexpr uint32_t kLineSize = 64;
    static constexpr uint32_t kPrefetchedBytes = 1 << 14;
    static constexpr size_t kNodeSize = partSize(containersdetail::QuilletMapDrain::kNodeSize<Dictionary>);
    static_assert(containersdetail::QuilletMapDrain::kNodeAlign<Dictionary> <= 16, "parts are 16-byte aligned");
    /// Bytes in one block of parts.
    static constexpr size_t kBlockSize = size_t(1) << 16;
    /// Blocks kept once every part is freed; more are given back.
    static constexpr size_t kBlocksKept = 4096;

    /// A freed part, linked to the next one of its size.
    struct FreePart {
        FreePart* next;
    };

    /// Room for waiting entries, used from the front and cut back in one
    /// step, with the room of entries freed since the last mark used again
    /// first; its chunks stay mapped while they are few.
    struct WaitingRoom {
        static constexpr size_t kChunkNodes = 1024;
        static constexpr size_t kChunksKept = 64;
        std::vector<char*> chunks;
        size_t used = 0;
        FreePart* freed = nullptr;

        WaitingRoom() = default;
        WaitingRoom(const WaitingRoom&) = delete;
        WaitingRoom& operator=(const WaitingRoom&) = delete;
        ~WaitingRoom();
        void* take() {
            if (freed != nullptr) {
                FreePart* part = freed;
                freed = part->next;
                return part;
            }
            size_t chunk = used / kChunkNodes;
            if (chunk == chunks.size()) addChunk();
            void* place = chunks[chunk] + used % kChunkNodes * kNodeSize;
            used++;
            return place;
        }
        void give(void* place) { freed = new (place) FreePart{freed}; }
        WaitingMark mark() {
            WaitingMark made{used, freed};
            freed = nullptr;
            return made;
        }
        void cutTo(WaitingMark mark) {
            used = mark.used;
            freed = static_cast<FreePart*>(mark.freed);
            if (used == 0 && chunks.size() > kChunksKept) trim();
        }
        void addChunk();
        void trim();
    };

    std::vector<char*> blocks;
    size_t current = 0;  // the block parts are cut from, if any
    char* cursor = nullptr;
    char* limit = nullptr;
    size_t live = 0;
    const JSONElement* lastRead = nullptr;
    size_t liveAtRead = 0;
    FreePart* freeElements = nullptr;
    FreePart* freeStrings = nullptr;
    FreePart* freeArrays = nullptr;
    FreePart* freeDictionaries = nullptr;
    FreePart* freeNodes = nullptr;
    WaitingRoom waiting;

    void* take(size_t size, FreePart*& freed) {
        if (static_cast<size_t>(limit - cursor) < size) return takeSlow(size, freed);
        void* place = cursor;
        cursor += size;
        live++;
        return place;
    }
    void drop(void* place, FreePart*& freed) {
        FreePart* part = static_cast<FreePart*>(place);
        part->next = freed;
        freed = part;
        if (--live == 0) startOver();
    }
    void* takeSlow(size_t size, FreePart*& freed);
    void reserveBlocks(size_t count);
    // Drains dictionary, its nodes going to source, and then ends it with
    // finish, also when fn throws.
    template <typename Function, typename Source, typename Finish>
    static void drainWith(Dictionary* dictionary, Function& fn, Source& source, Finish finish) {
        try {
            containersdetail::QuilletMapDrain::mapAllAndGive(*dictionary, fn, source);
        } catch (...) {
            finish(dictionary);
            throw;
        }
        finish(dictionary);
    }
    void startOver();
};

#endif

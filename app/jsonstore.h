#ifndef QUILLET_JSONSTORE_H
#define QUILLET_JSONSTORE_H

#include "json.h"

#include <cstddef>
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
            return new (place) Dictionary();
        } catch (...) {
            drop(place, freeDictionaries);
            throw;
        }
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
    static constexpr size_t kDictionarySize = partSize(sizeof(Dictionary));
    /// Bytes in one block of parts.
    static constexpr size_t kBlockSize = size_t(1) << 16;
    /// Blocks kept once every part is freed; more are given back.
    static constexpr size_t kBlocksKept = 1024;

    /// A freed part, linked to the next one of its size.
    struct FreePart {
        FreePart* next;
    };

    std::vector<char*> blocks;
    size_t current = 0;  // the block parts are cut from, if any
    char* cursor = nullptr;
    char* limit = nullptr;
    size_t live = 0;
    FreePart* freeElements = nullptr;
    FreePart* freeStrings = nullptr;
    FreePart* freeArrays = nullptr;
    FreePart* freeDictionaries = nullptr;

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
    void startOver();
};

#endif

#ifndef QUILLET_JSONSTORE_H
#define QUILLET_JSONSTORE_H

#include "json.h"

#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

/// Storage for the parts of values, reused from one value to the next: every
/// value is freed before the next is read, so the reader builds from what the
/// last value left behind. Everything handed out is an ordinary heap object
/// (plain delete frees it too), and little is kept whatever the input.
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
        JSONElement* made = new (storage(elements, sizeof(JSONElement))) JSONElement;
        made->type = type;
        return made;
    }
    /// A new string that takes over text.
    std::string* string(std::string&& text) {
        return new (storage(strings, sizeof(std::string))) std::string(std::move(text));
    }
    /// A new array of count null elements.
    Array* array(int count) {
        void* place = storage(arrays, sizeof(Array));
        try {
            return new (place) Array(count, nullptr);
        } catch (...) {
            ::operator delete(place);
            throw;
        }
    }
    /// A new empty dictionary.
    Dictionary* dictionary() {
        if (dictionaries.empty()) return new Dictionary();
        Dictionary* reused = dictionaries.back();
        dictionaries.pop_back();
        return reused;
    }

    /// Frees element alone, not what its value points to.
    void give(JSONElement* element) { keep(elements, element); }
    /// Frees text.
    void give(std::string* text) {
        text->~basic_string();
        keep(strings, text);
    }
    /// Frees array, whose elements must be disposed already.
    void give(Array* array) {
        array->~Array();
        keep(arrays, array);
    }
    /// Frees dictionary, whose values must be disposed already.
    void give(Dictionary* dictionary);

private:
    /// Most objects of one kind kept for reuse.
    static constexpr size_t kMaxKept = size_t(1) << 14;

    std::vector<void*> elements;
    std::vector<void*> strings;
    std::vector<void*> arrays;
    std::vector<Dictionary*> dictionaries;

    static void* storage(std::vector<void*>& kept, size_t size) {
        if (kept.empty()) return ::operator new(size);
        void* reused = kept.back();
        kept.pop_back();
        return reused;
    }
    static void keep(std::vector<void*>& kept, void* place) {
        if (kept.size() < kMaxKept && kept.size() < kept.capacity()) {
            kept.push_back(place);
        } else {
            keepSlow(kept, place);
        }
    }
    static void keepSlow(std::vector<void*>& kept, void* place);
};

#endif

#include "jsonstore.h"

#include <cstddef>
#include <new>
#include <vector>

namespace {

using Array = Vector<JSONElement*>;
using Dictionary = Map<std::string, JSONElement*>;

// What is kept stays small whatever the input: beyond these bounds a freed
// object really goes back to the heap.
constexpr size_t kMaxKeptElements = size_t(1) << 16;
constexpr size_t kMaxKeptStrings = size_t(1) << 14;
constexpr size_t kMaxKeptStringBytes = size_t(4) << 20;
constexpr size_t kMaxKeptArrays = size_t(1) << 12;
constexpr size_t kMaxKeptDictionaries = size_t(1) << 12;

struct Kept {
    std::vector<void*> elements;
    std::vector<std::string*> strings;
    std::vector<void*> arrays;
    std::vector<Dictionary*> dictionaries;
    size_t stringBytes = 0;

    ~Kept() {
        for (void* element : elements) ::operator delete(element);
        for (std::string* text : strings) delete text;
        for (void* array : arrays) ::operator delete(array);
        for (Dictionary* dictionary : dictionaries) delete dictionary;
    }
};

Kept& kept() {
    static thread_local Kept store;
    return store;
}

// Keeps item in list unless the list is full; false when it was not kept.
template <typename T>
bool keep(std::vector<T>& list, T item, size_t bound) {
    if (list.size() >= bound) return false;
    try {
        list.push_back(item);
    } catch (std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

JSONElement* takeElement(JSONType type) {
    std::vector<void*>& elements = kept().elements;
    void* storage;
    if (elements.empty()) {
        storage = ::operator new(sizeof(JSONElement));
    } else {
        storage = elements.back();
        elements.pop_back();
    }
    JSONElement* element = new (storage) JSONElement;
    element->type = type;
    return element;
}

std::string* takeString(const std::string& text) {
    Kept& store = kept();
    if (store.strings.empty()) return new std::string(text);
    std::string* reused = store.strings.back();
    store.strings.pop_back();
    store.stringBytes -= reused->capacity();
    try {
        reused->assign(text);
    } catch (...) {
        delete reused;
        throw;
    }
    return reused;
}

// Arrays are made at their final size, so only the vector object is reused.
Array* takeArray(int count) {
    std::vector<void*>& arrays = kept().arrays;
    if (arrays.empty()) return new Array(count, nullptr);
    void* storage = arrays.back();
    Array* array = new (storage) Array(count, nullptr);
    arrays.pop_back();
    return array;
}

Dictionary* takeDictionary() {
    std::vector<Dictionary*>& dictionaries = kept().dictionaries;
    if (dictionaries.empty()) return new Dictionary();
    Dictionary* reused = dictionaries.back();
    dictionaries.pop_back();
    return reused;
}

void giveElement(JSONElement* element) {
    element->~JSONElement();
    if (!keep(kept().elements, static_cast<void*>(element), kMaxKeptElements)) ::operator delete(element);
}

void giveString(std::string* text) {
    Kept& store = kept();
    size_t bytes = text->capacity();
    if (store.stringBytes + bytes <= kMaxKeptStringBytes && keep(store.strings, text, kMaxKeptStrings)) {
        store.stringBytes += bytes;
    } else {
        delete text;
    }
}

void giveArray(Array* array) {
    array->~Array();
    if (!keep(kept().arrays, static_cast<void*>(array), kMaxKeptArrays)) ::operator delete(array);
}

void giveDictionary(Dictionary* dictionary) {
    dictionary->clear();
    if (!keep(kept().dictionaries, dictionary, kMaxKeptDictionaries)) delete dictionary;
}

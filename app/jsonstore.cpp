#include "jsonstore.h"

JSONStore& JSONStore::local() {
    static thread_local JSONStore store;
    return store;
}

JSONStore::~JSONStore() {
    for (std::vector<void*>* kept : {&elements, &strings, &arrays}) {
        for (void* place : *kept) ::operator delete(place);
    }
    for (Dictionary* kept : dictionaries) delete kept;
}

void JSONStore::give(Dictionary* dictionary) {
    dictionary->clear();
    if (dictionaries.size() < kMaxKept) {
        try {
            dictionaries.push_back(dictionary);
            return;
        } catch (std::bad_alloc&) {}
    }
    delete dictionary;
}

void JSONStore::keepSlow(std::vector<void*>& kept, void* place) {
    if (kept.size() < kMaxKept) {
        try {
            kept.push_back(place);
            return;
        } catch (std::bad_alloc&) {}
    }
    ::operator delete(place);
}

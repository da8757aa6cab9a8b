#include "jsonstore.h"

JSONStore& JSONStore::local() {
    static thread_local JSONStore store;
    return store;
}

JSONStore::~JSONStore() {
    for (Dictionary* kept : dictionaries) delete kept;
    if (live == 0) {
        for (char* block : blocks) ::operator delete(block);
        return;
    }
    // The thread ends with a value still in use: its blocks stay, reachable,
    // until the process ends.
    static std::vector<char*>* const stillInUse = new std::vector<char*>();
    try {
        stillInUse->insert(stillInUse->end(), blocks.begin(), blocks.end());
    } catch (std::bad_alloc&) {}
}

// The current block is full: a freed part of the size, else the next block.
void* JSONStore::takeSlow(size_t size, FreePart*& freed) {
    if (freed != nullptr) {
        FreePart* part = freed;
        freed = part->next;
        live++;
        return part;
    }
    size_t next = cursor == nullptr ? 0 : current + 1;
    if (next == blocks.size()) {
        blocks.reserve(blocks.size() + 1);
        blocks.push_back(static_cast<char*>(::operator new(kBlockSize)));
    }
    current = next;
    cursor = blocks[current];
    limit = cursor + kBlockSize;
    cursor += size;
    live++;
    return blocks[current];
}

// Every part is free: cutting starts again at the first block.
void JSONStore::startOver() {
    freeElements = nullptr;
    freeStrings = nullptr;
    freeArrays = nullptr;
    while (blocks.size() > kBlocksKept) {
        ::operator delete(blocks.back());
        blocks.pop_back();
    }
    current = 0;
    cursor = blocks.empty() ? nullptr : blocks[0];
    limit = cursor == nullptr ? nullptr : cursor + kBlockSize;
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

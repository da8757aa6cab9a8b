#include "jsonstore.h"

#include "pages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Blocks are mapped memory of their own: giving them back never makes the
// heap sort through the many small parts freed there before.
namespace {

char* mapBlock(size_t size) {
    char* place = mapPages(size);
    if (place == nullptr) throw std::bad_alloc();
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker looks for pointers in the heap, not in mapped memory.
    __lsan_register_root_region(place, size);
#endif
    return place;
}

void unmapBlock(char* block, size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_unregister_root_region(block, size);
#endif
    unmapPages(block, size);
}

}  // namespace

JSONStore& JSONStore::local() {
    static thread_local JSONStore store;
    return store;
}

JSONStore::~JSONStore() {
    if (live == 0) {
        for (char* block : blocks) unmapBlock(block, kBlockSize);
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
        blocks.push_back(mapBlock(kBlockSize));
    }
    current = next;
    cursor = blocks[current];
    limit = cursor + kBlockSize;
    cursor += size;
    live++;
    return blocks[current];
}

// Maps the blocks that count more nodes will be cut from, ahead of time.
void JSONStore::reserveBlocks(size_t count) {
    constexpr size_t kBlockNodes = kBlockSize / kNodeSize;
    size_t inCurrent = cursor == nullptr ? 0 : static_cast<size_t>(limit - cursor) / kNodeSize;
    if (count <= inCurrent) return;
    size_t more = (count - inCurrent + kBlockNodes - 1) / kBlockNodes;
    size_t wanted = (cursor == nullptr ? 0 : current + 1) + more;
    if (wanted <= blocks.size()) return;
    blocks.reserve(wanted);
    while (blocks.size() < wanted) blocks.push_back(mapBlock(kBlockSize));
}

JSONStore::WaitingRoom::~WaitingRoom() {
    for (char* chunk : chunks) unmapBlock(chunk, kChunkNodes * kNodeSize);
}

void JSONStore::WaitingRoom::addChunk() {
    chunks.reserve(chunks.size() + 1);
    chunks.push_back(mapBlock(kChunkNodes * kNodeSize));
}

// Chunks past the first few are given back once no entry waits.
void JSONStore::WaitingRoom::trim() {
    while (chunks.size() > kChunksKept) {
        unmapBlock(chunks.back(), kChunkNodes * kNodeSize);
        chunks.pop_back();
    }
}

// Every part is free: cutting starts again at the first block.
void JSONStore::startOver() {
    freeElements = nullptr;
    freeStrings = nullptr;
    freeArrays = nullptr;
    freeDictionaries = nullptr;
    freeNodes = nullptr;
    while (blocks.size() > kBlocksKept) {
        unmapBlock(blocks.back(), kBlockSize);
        blocks.pop_back();
    }
    current = 0;
    cursor = blocks.empty() ? nullptr : blocks[0];
    limit = cursor == nullptr ? nullptr : cursor + kBlockSize;
}

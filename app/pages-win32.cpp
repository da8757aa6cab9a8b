// Virtual memory of its own; Windows cannot grow a region in place, so a resize copies.
#include "pages.h"

#include <cstring>
#include <windows.h>

char* mapPages(size_t size) {
    return static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

char* resizePages(char* bytes, size_t size, size_t wanted) {
    char* place = mapPages(wanted);
    if (place == nullptr) return nullptr;
    std::memcpy(place, bytes, size < wanted ? size : wanted);
    unmapPages(bytes, size);
    return place;
}

void unmapPages(char* bytes, size_t) { VirtualFree(bytes, 0, MEM_RELEASE); }

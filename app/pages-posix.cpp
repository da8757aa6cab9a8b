// Anonymous mappings; Linux grows them in place where it can.
#include "pages.h"

#include <cstring>
#include <sys/mman.h>

char* mapPages(size_t size) {
    void* place = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap signals failure with MAP_FAILED, which is not null, so it is turned into the null that
    // callers test for.
    return place == MAP_FAILED ? nullptr : static_cast<char*>(place);
}

char* resizePages(char* bytes, size_t size, size_t wanted) {
#ifdef MREMAP_MAYMOVE
    void* place = mremap(bytes, size, wanted, MREMAP_MAYMOVE);
    return place == MAP_FAILED ? nullptr : static_cast<char*>(place);
#else
    char* place = mapPages(wanted);
    if (place == nullptr) return nullptr;
    // Growing 4096 bytes to 8192 copies 4096, and shrinking back copies 4096 too, so neither
    // mapping is overrun.
    std::memcpy(place, bytes, size < wanted ? size : wanted);
    unmapPages(bytes, size);
    return place;
#endif
}

void unmapPages(char* bytes, size_t size) { munmap(bytes, size); }

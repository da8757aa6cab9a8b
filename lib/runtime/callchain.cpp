// A call chain's storage: the innermost frames and the outermost, the rest counted.
#include "callchain.h"

void CallChain::clear() {
    headCount = tailCount = tailStart = 0;
    hidden = 0;
    firstIsFaulting = false;
}

void CallChain::add(uintptr_t address) {
    Entry* last = nullptr;
    if (tailCount > 0) {
        last = &tail[(tailStart + tailCount - 1) % kTail];
    } else if (headCount > 0) {
        last = &head[headCount - 1];
    }
    // Only the newest entry is compared, so the addresses a, b, a stay three entries.
    if (last != nullptr && last->address == address) {
        ++last->repeats;
        return;
    }
    if (headCount < kHead) {
        head[headCount++] = {address, 1};
    } else if (tailCount < kTail) {
        tail[(tailStart + tailCount++) % kTail] = {address, 1};
    } else {
        // The ring is full, so its oldest entry gives way. With 300 distinct addresses, 128 fill
        // the head and 64 the tail; the other 108 each displace one, leaving hidden at 108 and
        // tailStart at 44.
        hidden += tail[tailStart].repeats;
        tail[tailStart] = {address, 1};
        tailStart = (tailStart + 1) % kTail;
    }
}

const CallChain::Entry& CallChain::at(size_t i) const {
    return i < headCount ? head[i] : tail[(tailStart + i - headCount) % kTail];
}

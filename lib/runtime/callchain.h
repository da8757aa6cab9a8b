#ifndef TARVO_RUNTIME_CALLCHAIN_H
#define TARVO_RUNTIME_CALLCHAIN_H

// The raw call chain of a failure: code addresses, innermost first. Naming
// the places is done later (failureplaces.h).

#include <cstddef>
#include <cstdint>

/// Code addresses innermost first; a run of one address is kept once with its count. The
/// innermost kHead entries and the outermost kTail are kept; the frames between are counted.
struct CallChain {
    static constexpr size_t kHead = 128;
    static constexpr size_t kTail = 64;
    struct Entry {
        uintptr_t address;
        unsigned long repeats;
    };
    Entry head[kHead];
    Entry tail[kTail];  // a ring once full; tailStart is its oldest entry
    size_t headCount = 0;
    size_t tailCount = 0;
    size_t tailStart = 0;
    unsigned long hidden = 0;      // frames walked between head and tail
    bool firstIsFaulting = false;  // the first address is the faulting instruction, not a return address

    /// Forgets every frame.
    void clear();
    /// Appends the next outer frame.
    void add(uintptr_t address);
    /// Entries in order, innermost first (head, then tail); i below size().
    size_t size() const { return headCount + tailCount; }
    const Entry& at(size_t i) const;
};

// Taking chains: one implementation a platform (os/linux/ with libunwind; elsewhere they stay empty).

/// The chain of the code a signal interrupted, from a copy of the signal's context (a
/// ucontext_t) while that code's stack is still there. Loads the unwinder: not for a signal handler.
void takeSignalChain(CallChain& chain, void* context);

/// The chain of the caller.
void takeChainHere(CallChain& chain);

#endif

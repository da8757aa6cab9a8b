// Storage for tree nodes of one size, kept per thread after a node is freed
// so that maps filled and cleared over and over skip most of malloc's work.

#ifndef TARVO_CONTAINERS_PRIVATE_NODEPOOL_H
#define TARVO_CONTAINERS_PRIVATE_NODEPOOL_H

#include <cstddef>
#include <new>

namespace _np {

/// Freed blocks of Size bytes, at most kMaxKept of them, on the calling thread.
/// Over-aligned nodes bypass the pool.
template <std::size_t Size, std::size_t Align>
class NodePool {
    struct Block;

public:
    /// Freed blocks linked through their first word, handed back together.
    class Chain {
    public:
        /// Adds the storage of a destroyed node.
        void add(void* place) {
            Block* block = new (place) Block{head};
            if (head == nullptr) tail = block;
            head = block;
            count++;
        }

    private:
        friend class NodePool;
        Block* head = nullptr;
        Block* tail = nullptr;
        std::size_t count = 0;
    };

    /// Raw storage for one node; throws std::bad_alloc like operator new.
    static void* take() {
        if (kOverAligned) return ::operator new(Size, std::align_val_t(Align));
        State& pool = state();
        Block* block = pool.head;
        if (block == nullptr) return ::operator new(Size);
        pool.head = block->next;
        pool.count--;
        return block;
    }
    /// Hands back storage from take; the node in it is destroyed already.
    static void give(void* place) {
        if (kOverAligned) return ::operator delete(place, std::align_val_t(Align));
        Chain chain;
        chain.add(place);
        give(chain);
    }
    /// How many freed blocks the calling thread's pool holds.
    static std::size_t kept() { return kOverAligned ? 0 : state().count; }
    /// Frees storage from take straight to the heap, past the pool.
    static void release(void* place) {
        if (kOverAligned) return ::operator delete(place, std::align_val_t(Align));
        ::operator delete(place);
    }
    /// Hands back every block of chain at once.
    static void give(Chain& chain) {
        if (chain.head == nullptr) return;
        State& pool = state();
        if (!kOverAligned && pool.ready && pool.count + chain.count <= kMaxKept) {
            chain.tail->next = pool.head;
            pool.head = chain.head;
            pool.count += chain.count;
        } else {
            keepOrFree(chain.head);
        }
        chain = Chain();
    }

private:
    static_assert(Size >= sizeof(void*), "a node must hold a link");
    static constexpr bool kOverAligned = Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::size_t kMaxKept = std::size_t(1) << 14;

    struct Block {
        Block* next;
    };
    // Plain data, so reaching it costs no guard; ready is set once the thread
    // has a Reaper and cleared when that Reaper has run.
    struct State {
        Block* head;
        std::size_t count;
        bool ready;
        bool gone;
    };
    // Frees the kept blocks when the thread ends; later nodes go straight to the heap.
    struct Reaper {
        ~Reaper() {
            State& pool = state();
            pool.ready = false;
            pool.gone = true;
            while (pool.head != nullptr) {
                Block* block = pool.head;
                pool.head = block->next;
                ::operator delete(block);
            }
            pool.count = 0;
        }
    };

    static State& state() {
        static thread_local State pool = {nullptr, 0, false, false};
        return pool;
    }
    // The slow path of give: sets up the thread's Reaper on first use, then
    // keeps what fits and frees the rest.
    static void keepOrFree(Block* block) {
        State& pool = state();
        if (kOverAligned) {
            while (block != nullptr) {
                Block* next = block->next;
                ::operator delete(block, std::align_val_t(Align));
                block = next;
            }
            return;
        }
        if (!pool.ready && !pool.gone) {
            static thread_local Reaper reaper;
            (void)reaper;
            pool.ready = true;
        }
        while (block != nullptr) {
            Block* next = block->next;
            if (pool.ready && pool.count < kMaxKept) {
                block->next = pool.head;
                pool.head = block;
                pool.count++;
            } else {
                ::operator delete(block);
            }
            block = next;
        }
    }
};

}  // namespace _np

#endif

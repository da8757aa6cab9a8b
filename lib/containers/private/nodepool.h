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
public:
    /// Raw storage for one node; throws std::bad_alloc like operator new.
    static void* take() {
        if (kOverAligned) return ::operator new(Size, std::align_val_t(Align));
        Pool* pool = local();
        if (pool != nullptr && pool->head != nullptr) {
            Block* block = pool->head;
            pool->head = block->next;
            pool->count--;
            return block;
        }
        return ::operator new(Size);
    }
    /// Hands back storage from take; the node in it is destroyed already.
    static void give(void* place) {
        if (kOverAligned) return ::operator delete(place, std::align_val_t(Align));
        Pool* pool = local();
        if (pool == nullptr || pool->count >= kMaxKept) {
            ::operator delete(place);
            return;
        }
        Block* block = static_cast<Block*>(place);
        block->next = pool->head;
        pool->head = block;
        pool->count++;
    }

private:
    static_assert(Size >= sizeof(void*), "a node must hold a link");
    static constexpr bool kOverAligned = Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::size_t kMaxKept = std::size_t(1) << 14;

    struct Block {
        Block* next;
    };
    struct Pool {
        Block* head = nullptr;
        std::size_t count = 0;
        ~Pool() {
            gone() = true;
            while (head != nullptr) {
                Block* block = head;
                head = block->next;
                ::operator delete(block);
            }
        }
    };
    // Set once the thread's pool is destroyed; later nodes go straight to the heap.
    static bool& gone() {
        static thread_local bool flag = false;
        return flag;
    }
    static Pool* local() {
        if (gone()) return nullptr;
        static thread_local Pool pool;
        return &pool;
    }
};

}  // namespace _np

#endif

#ifndef TARVO_GRAPHICS_GDRAWINGMUTEX_H
#define TARVO_GRAPHICS_GDRAWINGMUTEX_H

#include <atomic>
#include <chrono>

namespace gplatform {

/// A re-entrant lock for many short holds by one thread. Taken, it costs one
/// atomic exchange; released with no thread waiting, a plain store, so a
/// drawing call returns without waiting for the pixels it wrote to reach
/// memory. A thread that finds it held spins briefly, then sleeps until a
/// release wakes it or, should that wake-up be missed, for at most kRecheck.
/// Initialised as a constant, so it may be used before static constructors run.
class DrawingMutex {
public:
    constexpr DrawingMutex() noexcept = default;

    /// Longest sleep of a waiting thread before it tries again.
    static constexpr std::chrono::milliseconds kRecheck{1};

    /// Takes the lock, waiting while another thread holds it.
    void lock() {
        const void* const self = threadTag();
        if (owner.load(std::memory_order_relaxed) == self) {
            depth++;
            return;
        }
        if (!tryTake()) waitAndTake();
        owner.store(self, std::memory_order_relaxed);
        depth = 1;
    }

    /// Takes the lock if no other thread holds it; answers whether it did.
    bool try_lock() {
        const void* const self = threadTag();
        if (owner.load(std::memory_order_relaxed) == self) {
            depth++;
            return true;
        }
        if (!tryTake()) return false;
        owner.store(self, std::memory_order_relaxed);
        depth = 1;
        return true;
    }

    /// Releases one hold of the calling thread, which holds the lock.
    void unlock() {
        if (--depth > 0) return;
        owner.store(nullptr, std::memory_order_relaxed);
        held.store(false, std::memory_order_release);
        if (waiting.load(std::memory_order_relaxed) != 0) wakeSleepers();
    }

    /// Whether a thread has stopped spinning and waits to be woken.
    bool hasSleepers() const { return waiting.load(std::memory_order_relaxed) != 0; }

private:
    /// An address no other running thread shares.
    static const void* threadTag() {
        static thread_local const char tag = 0;
        return &tag;
    }
    bool tryTake() { return !held.load(std::memory_order_relaxed) && !held.exchange(true, std::memory_order_acquire); }
    void waitAndTake();
    void wakeSleepers();

    std::atomic<bool> held{false};
    // Written only by the holder; any other thread reads a tag not its own.
    std::atomic<const void*> owner{nullptr};
    int depth = 0;                // the holder's holds
    std::atomic<int> waiting{0};  // threads asleep or about to sleep
};

}  // namespace gplatform

#endif

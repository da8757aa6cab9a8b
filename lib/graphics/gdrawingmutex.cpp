// The slow paths of the drawing lock: waiting for it and waking waiters.
#include "gdrawingmutex.h"

#include <condition_variable>
#include <mutex>

namespace gplatform {

namespace {

constexpr int kSpins = 200;

void relaxCpu() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_ia32_pause();
#endif
}

// Where waiting threads sleep, shared by every DrawingMutex: made on first
// use, so that a mutex needs no constructor to run.
struct Sleepers {
    std::mutex mutex;
    std::condition_variable woken;
};

Sleepers& sleepers() {
    static Sleepers* const shared = new Sleepers;  // never destroyed: used until the last thread ends
    return *shared;
}

}  // namespace

void DrawingMutex::waitAndTake() {
    for (int i = 0; i < kSpins; i++) {
        relaxCpu();
        if (tryTake()) return;
    }
    // Counted before the next try: a release after it sees the count and
    // wakes the sleepers. A release whose read of the count passed this
    // increment (a store is not ordered before a later load) wakes no one,
    // and the timed wait catches it.
    waiting.fetch_add(1, std::memory_order_seq_cst);
    Sleepers& place = sleepers();
    {
        std::unique_lock<std::mutex> guard(place.mutex);
        while (!tryTake()) place.woken.wait_for(guard, kRecheck);
    }
    waiting.fetch_sub(1, std::memory_order_relaxed);
}

void DrawingMutex::wakeSleepers() {
    // Under the sleepers' mutex, so a waiter between its failed try and its
    // sleep is asleep when the notification comes. All of them: some may
    // wait for another DrawingMutex.
    Sleepers& place = sleepers();
    std::lock_guard<std::mutex> guard(place.mutex);
    place.woken.notify_all();
}

}  // namespace gplatform

// The drawing lock: one holder at a time across threads, re-entrant holds,
// try_lock, and a waiter that went to sleep taking the lock once released.
#include "gdrawingmutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using gplatform::DrawingMutex;

/// Polls until done() holds or a minute has passed; answers done().
bool pollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Asks once more after the loop, so a condition that came true just at the deadline still
    // counts.
    return done();
}

/// Whether another thread's try_lock succeeds now (releasing it if so).
bool otherThreadGetsIt(DrawingMutex& mutex) {
    bool got = false;
    // Needs its own thread: the lock is re-entrant, so a try from the holding thread would
    // succeed. The join also makes the plain bool readable afterwards.
    std::thread([&] {
        got = mutex.try_lock();
        if (got) mutex.unlock();
    }).join();
    return got;
}

TEST(DrawingMutex, OneHolderAtATimeAcrossThreadsWithNestedHolds) {
    DrawingMutex mutex;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    long long counter = 0;  // guarded by mutex alone
    constexpr int kThreads = 4, kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; i++) {
                std::lock_guard<DrawingMutex> outer(mutex);
                // fetch_add returns the earlier count, so anything but 0 means another thread is
                // inside at the same moment.
                if (inside.fetch_add(1) != 0) overlapped = true;
                counter++;
                if ((i + t) % 3 == 0) {
                    std::lock_guard<DrawingMutex> nested(mutex);
                    counter++;
                }
                // Must come before outer is destroyed, or the next holder could still see this
                // thread counted.
                inside.fetch_sub(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(overlapped);
    // Each round adds 1, or 2 when it nests: 80000 rounds, 26667 of them nested, give 106667. A
    // lost update would leave counter below that.
    long long expected = 0;
    for (int t = 0; t < kThreads; t++) {
        for (int i = 0; i < kRounds; i++) expected += (i + t) % 3 == 0 ? 2 : 1;
    }
    EXPECT_EQ(expected, counter);
}

TEST(DrawingMutex, HeldUntilEveryNestedHoldIsReleased) {
    DrawingMutex mutex;
    EXPECT_TRUE(otherThreadGetsIt(mutex));
    mutex.lock();
    ASSERT_TRUE(mutex.try_lock());
    mutex.lock();
    EXPECT_FALSE(otherThreadGetsIt(mutex));
    mutex.unlock();
    mutex.unlock();
    // Three holds less two releases leaves one, so the lock is still taken.
    EXPECT_FALSE(otherThreadGetsIt(mutex));
    mutex.unlock();
    EXPECT_TRUE(otherThreadGetsIt(mutex));
}

TEST(DrawingMutex, SleepingWaiterTakesItOnceReleased) {
    DrawingMutex mutex;
    mutex.lock();
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        std::lock_guard<DrawingMutex> hold(mutex);
        acquired = true;
    });
    // Waits while the lock is still held; releasing earlier could let the waiter in without ever
    // sleeping.
    const bool slept = pollUntil([&] { return mutex.hasSleepers(); });
    // Not an ASSERT, since returning here would destroy a joinable thread and end the program.
    EXPECT_TRUE(slept) << "the waiter never went to sleep";
    EXPECT_FALSE(acquired);
    mutex.unlock();
    if (!pollUntil([&] { return acquired.load(); })) ADD_FAILURE() << "the waiter never took the lock";
    waiter.join();
    EXPECT_FALSE(mutex.hasSleepers());
    EXPECT_TRUE(otherThreadGetsIt(mutex));
}

}  // namespace

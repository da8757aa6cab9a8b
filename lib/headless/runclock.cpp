// The clock behind event times, timers and pause: steady, or virtual in a
// scripted run.
#include "runclock.h"

#include "headlessrun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point startTime() {
    static const Clock::time_point start = Clock::now();
    return start;
}

// Starts the clock when the library loads.
const Clock::time_point loadTime = startTime();

std::atomic<double> virtualNow{0};

}  // namespace

namespace headless {

double clockNow() {
    if (clockIsVirtual()) return virtualNow.load();
    return std::chrono::duration<double, std::milli>(Clock::now() - startTime()).count();
}

void sleepUntil(double deadline) {
    constexpr double kLongest = 1e12;  // about 30 years
    if (std::isnan(deadline)) return;
    if (clockIsVirtual()) {
        advanceClockTo(deadline);
        return;
    }
    deadline = std::min(deadline, kLongest);
    const std::chrono::duration<double, std::milli> offset(deadline);
    std::this_thread::sleep_until(startTime() + std::chrono::duration_cast<Clock::duration>(offset));
}

bool clockIsVirtual() { return settings().virtualClock; }

void advanceClockTo(double milliseconds) {
    double now = virtualNow.load();
    while (milliseconds > now && !virtualNow.compare_exchange_weak(now, milliseconds)) {}
}

}  // namespace headless

// The steady clock behind event times, timers and pause.
#include "gclock.h"

#include <algorithm>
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

}  // namespace

namespace gplatform {

double clockNow() { return std::chrono::duration<double, std::milli>(Clock::now() - startTime()).count(); }

void sleepUntil(double deadline) {
    constexpr double kLongest = 1e12;  // about 30 years
    if (std::isnan(deadline)) return;
    deadline = std::min(deadline, kLongest);
    const std::chrono::duration<double, std::milli> offset(deadline);
    std::this_thread::sleep_until(startTime() + std::chrono::duration_cast<Clock::duration>(offset));
}

}  // namespace gplatform

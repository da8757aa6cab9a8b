// The interval timer against the steady clock: fractional intervals are
// kept and ticks do not drift, however long the timer runs.
#include "windowfixture.h"

#include "runclock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Serves the event loop until n ticks arrived; their event times.
std::vector<double> collectTicks(int n) {
    std::vector<double> times;
    serveUntil(
        [&] {
            GTimerEvent e;
            while (static_cast<int>(times.size()) < n && getNextEvent(e)) times.push_back(e.getEventTime());
            return static_cast<int>(times.size()) >= n;
        },
        60000);
    return times;
}

}  // namespace

TEST_F(WindowTest, ThousandTicksAtFractionalIntervalEndWithinOneInterval) {
    constexpr double kInterval = 16.7;
    constexpr int kTicks = 1000;
    double start = 0;
    onProgramThread([&] {
        start = headless::clockNow();
        startIntervalTimer(kInterval, kTicks);
    });
    const std::vector<double> times = collectTicks(kTicks);
    ASSERT_EQ(static_cast<size_t>(kTicks), times.size());
    // Never early; and on time within one interval around tick 60 and at the
    // end. A loaded machine may delay single ticks, drift delays them all,
    // so the best of a few consecutive ticks is what counts.
    double worstEarly = 0;
    for (int n = 1; n <= kTicks; n++) worstEarly = std::max(worstEarly, start + n * kInterval - times[n - 1]);
    EXPECT_LT(worstEarly, 1.0) << "a tick came early";
    for (int last : {60, kTicks}) {
        double bestLateness = 1e9;
        for (int n = last - 9; n <= last; n++) {
            bestLateness = std::min(bestLateness, times[n - 1] - (start + n * kInterval));
        }
        EXPECT_LT(bestLateness, kInterval) << "ticks up to " << last << " drifted";
    }
    for (size_t i = 1; i < times.size(); i++) ASSERT_LE(times[i - 1], times[i]);
    serveFor(50);
    GTimerEvent extra;
    EXPECT_FALSE(getNextEvent(extra)) << "more ticks than asked for";
}

TEST_F(WindowTest, PauseKeepsFractionsOfAMillisecond) {
    double slept = 0;
    onProgramThread([&] {
        const double before = headless::clockNow();
        for (int i = 0; i < 20; i++) pause(0.5);
        slept = headless::clockNow() - before;
    });
    EXPECT_GE(slept, 10);
    EXPECT_LT(slept, 200);
}

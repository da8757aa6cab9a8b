// The interval timer against the steady clock: fractional intervals are
// kept and ticks do not drift, however long the timer runs.
#include "windowfixture.h"

#include "gclock.h"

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
        start = gplatform::clockNow();
        startIntervalTimer(kInterval, kTicks);
    });
    const std::vector<double> times = collectTicks(kTicks);
    ASSERT_EQ(static_cast<size_t>(kTicks), times.size());
    for (int n : {60, kTicks}) {
        const double expected = start + n * kInterval;
        EXPECT_GE(times[n - 1], expected - 0.5) << "tick " << n << " early";
        EXPECT_LT(times[n - 1], expected + kInterval) << "tick " << n << " drifted";
    }
    for (size_t i = 1; i < times.size(); i++) ASSERT_LE(times[i - 1], times[i]);
    serveFor(50);
    GTimerEvent extra;
    EXPECT_FALSE(getNextEvent(extra)) << "more ticks than asked for";
}

TEST_F(WindowTest, PauseKeepsFractionsOfAMillisecond) {
    double slept = 0;
    onProgramThread([&] {
        const double before = gplatform::clockNow();
        for (int i = 0; i < 20; i++) pause(0.5);
        slept = gplatform::clockNow() - before;
    });
    EXPECT_GE(slept, 10);
    EXPECT_LT(slept, 200);
}

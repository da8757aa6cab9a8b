// The interval timer against the steady clock: fractional intervals are
// kept and ticks do not drift, however long the timer runs.
#include "windowfixture.h"

#include "runclock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

/// Starts an interval timer of n ticks on a program thread that polls for
/// them as a game's loop does, while this thread serves the event loop; the
/// ticks' event times, and the time the timer started.
std::vector<double> collectTicks(double interval, int n, double& start) {
    std::vector<double> times;
    std::atomic<bool> finished{false};
    std::thread program([&] {
        start = headless::clockNow();
        startIntervalTimer(interval, n);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (static_cast<int>(times.size()) < n && std::chrono::steady_clock::now() < giveUp) {
            GTimerEvent e;
            while (static_cast<int>(times.size()) < n && getNextEvent(e)) times.push_back(e.getEventTime());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        finished = true;
    });
    serveUntil([&] { return finished.load(); }, 70000);
    program.join();
    return times;
}

/// The lateness of the best of the ten ticks up to each of the given ones, or
/// "" when each is within one interval.
std::string lateTicks(const std::vector<double>& times, double start, double interval,
                      std::initializer_list<int> ends) {
    std::ostringstream late;
    for (int last : ends) {
        double best = 1e9;
        for (int n = last - 9; n <= last; n++) best = std::min(best, times[n - 1] - (start + n * interval));
        if (best >= interval) late << " ticks up to " << last << " at least " << best << " ms late;";
    }
    return late.str();
}

}  // namespace

// Never early; and on time within one interval around tick 60 and at the
// end. A loaded machine may delay single ticks, drift delays them all, so the
// best of a few consecutive ticks is what counts. A program thread that gets
// no time for a whole interval misses a tick, which merges with the next and
// shifts the count: then the run is made again.
TEST_F(WindowTest, ThousandTicksAtFractionalIntervalEndWithinOneInterval) {
    constexpr double kInterval = 16.7;
    constexpr int kTicks = 1000;
    constexpr int kRuns = 3;
    std::string late;
    for (int run = 1; run <= kRuns; run++) {
        double start = 0;
        const std::vector<double> times = collectTicks(kInterval, kTicks, start);
        ASSERT_EQ(static_cast<size_t>(kTicks), times.size());
        double worstEarly = 0;
        for (int n = 1; n <= kTicks; n++) worstEarly = std::max(worstEarly, start + n * kInterval - times[n - 1]);
        ASSERT_LT(worstEarly, 1.0) << "a tick came early";
        for (size_t i = 1; i < times.size(); i++) ASSERT_LE(times[i - 1], times[i]);
        serveFor(50);
        GTimerEvent extra;
        ASSERT_FALSE(getNextEvent(extra)) << "more ticks than asked for";
        const std::string lateness = lateTicks(times, start, kInterval, {60, kTicks});
        if (lateness.empty()) return;
        late += " run " + std::to_string(run) + ":" + lateness;
    }
    ADD_FAILURE() << "the ticks drifted in each of " << kRuns << " runs:" << late;
}

// pause(0.5) twenty times takes 10 ms, as long as twenty plain sleeps of
// 0.5 ms measured just before it, not the 20 ms of whole milliseconds. Load
// can slow either measurement, so a few are made and the closest counts.
TEST_F(WindowTest, PauseKeepsFractionsOfAMillisecond) {
    using Clock = std::chrono::steady_clock;
    constexpr int kPauses = 20;
    constexpr int kAttempts = 5;
    auto elapsedMs = [](Clock::time_point since) {
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    };
    std::ostringstream seen;
    bool close = false;
    for (int attempt = 0; attempt < kAttempts && !close; attempt++) {
        double plain = 0;
        double paused = 0;
        onProgramThread([&] {
            Clock::time_point before = Clock::now();
            for (int i = 0; i < kPauses; i++) std::this_thread::sleep_for(std::chrono::microseconds(500));
            plain = elapsedMs(before);
            before = Clock::now();
            for (int i = 0; i < kPauses; i++) pause(0.5);
            paused = elapsedMs(before);
        });
        ASSERT_GE(paused, kPauses * 0.5) << "pauses ended early";
        close = paused < plain + 5;
        seen << " " << paused << " ms against " << plain << " ms;";
    }
    EXPECT_TRUE(close) << kPauses << " pauses of 0.5 ms against as many plain sleeps:" << seen.str();
}

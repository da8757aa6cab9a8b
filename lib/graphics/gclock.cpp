/*
 * Gives the time in milliseconds, counted by a steady clock from static initialisation or read
 * from a shared atomic that advanceClockTo raises; the headless settings decide which on each
 * call.
 */
#include "gclock.h"

#include "headlessrun.h"

#include <atomic>
#include <chrono>

namespace {

const std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();
std::atomic<double> virtualNow{0};

}  // namespace

namespace gplatform {

double clockNow() {
    if (clockIsVirtual()) return virtualNow.load();
    const auto elapsed = std::chrono::steady_clock::now() - startTime;
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

bool clockIsVirtual() { return headless::settings().virtualClock; }

void advanceClockTo(double milliseconds) {
    double now = virtualNow.load();
    // A failed exchange reloads now, so the loop ends once another thread has stored an equal or
    // later time.
    while (milliseconds > now && !virtualNow.compare_exchange_weak(now, milliseconds)) {}
}

}  // namespace gplatform

// Scripted window events and the virtual clock's timer for runs under tarvo-run.
#include "scriptedrun.h"

#include "eventscript.h"
#include "headlessrun.h"
#include "runclock.h"
#include "windowhooks.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

using eventscript::Step;
using eventscript::StepKind;

namespace {

// On the virtual clock, due is built up from the first poll by adding the script's waits. A
// real-time run empties steps, since its thread walks a copy.
struct Script {
    std::vector<Step> steps;
    size_t next = 0;
    bool started = false;
    double due = 0;  // virtual clock: when steps[next] falls due
};

// There is one timer, so starting another replaces it. An interval of 0 means a single tick. The
// generation tells a stop meant for an earlier timer from one meant for this one.
struct VirtualTimer {
    bool active = false;
    int generation = 0;
    double interval = 0;
    double due = 0;
};

std::recursive_mutex scriptLock;  // guards the script and the virtual timer
Script script;
VirtualTimer timer;
std::atomic<int> delivered{0};
std::atomic<int> emptyPolls{0};
// The clock value last reported, so that an advance that moves nothing sends no report.
double reportedClock = 0;  // guarded by scriptLock
// Empty polls in a row, with no wait between them, that count as a wait.
constexpr int kPollsPerWait = 1000;
// Numbers the picture files of snapshots and recorded frames alike, while framesShown counts only
// the recorded screen updates.
std::atomic<int> frameCount{0};
std::atomic<int> framesShown{0};

bool active() { return headless::settings().active; }

bool virtualClock() { return active() && headless::clockIsVirtual(); }

void loadScript() {
    const std::string& path = headless::settings().eventsFile;
    if (path.empty()) return;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string message;
    // A script that fails to load is reported on the error stream and the run goes on.
    if (!file || !eventscript::parse(text.str(), script.steps, message)) {
        std::cerr << "tarvo-run: " << path << ": " << (message.empty() ? "cannot be read" : message) << std::endl;
    }
}

// Delivers one step that is not a wait.
void deliver(const Step& step) {
    const headless::WindowHooks& window = headless::windowHooks();
    // Before the window exists there is nothing to click or to picture.
    if (window.windowExists == nullptr || !window.windowExists()) return;
    if (step.kind == StepKind::Snapshot) {
        const std::string file = headless::nextFrameName();
        const std::string path = headless::recordPath(file);
        if (path.empty()) return;
        // The hook does not wait for the picture, so the report below may name a file that is
        // still to be written.
        window.savePictureSoon(path);
        headless::report("snapshot " + step.name + " " + file);
        return;
    }
    if (step.kind == StepKind::Wait) return;
    window.deliverInput(step);
    headless::report("events " + std::to_string(++delivered));
}

// Skips the waits before the next step, adding them to its due time.
void settleWaits() {
    // With due at 100, waits of 50 and 30 before a click move due to 180 and leave next at the
    // click.
    while (script.next < script.steps.size() && script.steps[script.next].kind == StepKind::Wait) {
        script.due += script.steps[script.next].milliseconds;
        script.next++;
    }
}

// Walks the script in real time on a thread of its own.
void playInRealTime(std::vector<Step> steps) {
    for (const Step& step : steps) {
        if (step.kind == StepKind::Wait) {
            // Each wait counts from the moment the step before it was delivered, so time spent
            // delivering pushes later steps back.
            headless::sleepUntil(headless::clockNow() + step.milliseconds);
        } else {
            deliver(step);
        }
    }
}

// Stays false in a real-time run, where steps is emptied once the playing thread has its copy.
bool scriptPending() { return script.started && script.next < script.steps.size(); }

// Virtual clock: delivers, in time order, every step and tick due up to target,
// each at its own time, and leaves the clock at target.
void advanceTo(double target) {
    std::unique_lock<std::recursive_mutex> lock(scriptLock);
    while (true) {
        const bool stepDue = scriptPending() && script.due <= target;
        const bool tickDue = timer.active && timer.due <= target;
        if (!stepDue && !tickDue) break;
        // The earlier of the two goes first, and a step goes before a tick due at the same time.
        // With target 100, a step at 40 and a 30 ms timer due at 30, the order is tick 30, step
        // 40, ticks 60 and 90, and then the clock moves to 100.
        if (stepDue && (!tickDue || script.due <= timer.due)) {
            headless::advanceClockTo(script.due);
            // The step is copied and next moved on before the lock is released, so a call that
            // comes in during delivery cannot take the same step again.
            const Step step = script.steps[script.next++];
            lock.unlock();
            deliver(step);
            lock.lock();
            settleWaits();
        } else {
            headless::advanceClockTo(timer.due);
            const int generation = timer.generation;
            // The timer is rescheduled or ended before its hook runs, so a stop or a fresh start
            // made during the tick is not overwritten. Adding to due, not to the current time,
            // keeps the ticks evenly spaced.
            if (timer.interval > 0) {
                timer.due += timer.interval;
            } else {
                timer.active = false;
            }
            // The lock is free while the hook runs, so another thread can start or stop the timer
            // meanwhile. The loop looks at the script and timer afresh afterwards.
            lock.unlock();
            const headless::WindowHooks& window = headless::windowHooks();
            if (window.timerTicked != nullptr) window.timerTicked(generation);
            lock.lock();
        }
    }
    headless::advanceClockTo(target);
    // Read back instead of taking target, because the clock never moves back and may already be
    // past it.
    const double now = headless::clockNow();
    const bool moved = now != reportedClock;
    reportedClock = now;
    lock.unlock();
    if (moved) headless::report("clock " + std::to_string(now));
}

}  // namespace

namespace headless {

void scriptPoll() {
    if (!active()) return;
    {
        std::lock_guard<std::recursive_mutex> lock(scriptLock);
        if (!script.started) {
            loadScript();
            script.started = true;
            if (!virtualClock()) {
                // The thread receives its own copy of the steps before the constructor returns, so
                // clearing them on the next line does not affect it.
                std::thread(playInRealTime, script.steps).detach();
                script.steps.clear();
                return;
            }
            // Waits at the head of the script count from this first poll, not from the start of
            // the library.
            script.due = clockNow();
            settleWaits();
        }
    }
    // Runs after the lock's scope has ended, because advanceTo must be able to release the lock
    // fully around its hooks.
    if (virtualClock()) advanceTo(clockNow());
}

bool scriptAdvance() {
    if (!virtualClock()) return false;
    double next;
    {
        std::lock_guard<std::recursive_mutex> lock(scriptLock);
        const bool stepComing = scriptPending();
        if (!stepComing && !timer.active) return false;
        // Picks the earlier due time: a step at 500 and a tick at 200 make the clock jump to 200
        // only.
        next = stepComing ? script.due : timer.due;
        emptyPolls = 0;
        if (stepComing && timer.active && timer.due < next) next = timer.due;
    }
    advanceTo(next);
    return true;
}

void scriptPollFoundNothing() {
    // The count restarts whenever the program pauses or waits, so only an unbroken run of 1000
    // empty polls makes the clock jump.
    if (!virtualClock() || ++emptyPolls < kPollsPerWait) return;
    emptyPolls = 0;
    scriptAdvance();
}

bool scriptPause(double milliseconds) {
    if (!virtualClock()) return false;
    emptyPolls = 0;
    advanceTo(clockNow() + milliseconds);
    return true;
}

bool scriptStartTimer(int generation, double milliseconds) {
    if (!virtualClock()) return false;
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    timer.active = true;
    timer.generation = generation;
    // Zero or a negative time becomes interval 0: one tick, due at the current time and delivered
    // by the next advance.
    timer.interval = milliseconds > 0 ? milliseconds : 0;
    timer.due = clockNow() + timer.interval;
    return true;
}

bool scriptStopTimer(int generation) {
    if (!virtualClock()) return false;
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    // A stop for an older generation leaves the newer timer running, yet still answers true
    // because the virtual clock is in charge.
    if (timer.generation == generation) timer.active = false;
    return true;
}

void screenShown() {
    if (!active() || !headless::settings().frames) return;
    const std::string path = headless::recordPath(nextFrameName());
    if (path.empty()) return;
    saveWindowPicture(path);
    headless::report("frames " + std::to_string(++framesShown));
}

std::string nextFrameName() {
    char name[32];
    // The first name is "frames/0001.png". The number is padded to four digits and simply grows
    // wider after 9999.
    std::snprintf(name, sizeof name, "frames/%04d.png", ++frameCount);
    return name;
}

}  // namespace headless

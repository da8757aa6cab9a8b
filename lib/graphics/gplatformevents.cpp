// The event queue, waiting and polling, mouse clicks, the interval timer and pause.
#include "gplatformstate.h"

#include "error.h"
#include "gscriptedrun.h"
#include "gwindowpriv.h"
#include "queue.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>

using namespace gplatform;

namespace {

/// A counting semaphore that keeps at most maxCount signals.
class Semaphore {
public:
    explicit Semaphore(int maxCount) : maxCount(maxCount) {}

    void signal() {
        std::lock_guard<std::mutex> lock(mutex);
        if (count < maxCount) count++;
        available.notify_one();
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex);
        available.wait(lock, [this] { return count > 0; });
        count--;
    }

    /// Waits at most the given time; false when it ran out.
    bool waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!available.wait_for(lock, timeout, [this] { return count > 0; })) return false;
        count--;
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable available;
    int count = 0;
    const int maxCount;
};

constexpr double kClickDistance = 2;
constexpr double kClickTime = 500;

Queue<GEvent> eventQueue;
std::recursive_mutex eventQueueLock;
Semaphore eventQueueSema(1);
Semaphore pauseSema(0);
bool waitingForQueue = false;
GMouseEvent lastMouseEvent;
int intervalTimer = 0;
int lastTimerGeneration = 0;
int timerCount = -1;

using QueueLock = std::unique_lock<std::recursive_mutex>;

template <typename Typed>
void waitForEventOfClass(Typed& e, int eventClass) {
    while (true) {
        GEvent next;
        waitForEvent(next);
        if (next.getEventClass() == eventClass) {
            e = Typed(next);
            return;
        }
    }
}

template <typename Typed>
bool nextEventOfClass(Typed& e, int eventClass) {
    scriptPoll();
    QueueLock lock(eventQueueLock);
    while (!eventQueue.isEmpty()) {
        const GEvent next = eventQueue.dequeue();
        if (next.getEventClass() == eventClass) {
            e = Typed(next);
            return true;
        }
    }
    scriptPollFoundNothing();
    return false;
}

bool completesClick(const GMouseEvent& e) {
    return lastMouseEvent && lastMouseEvent.getEventType() == MOUSE_PRESSED && e.getEventType() == MOUSE_RELEASED &&
           std::fabs(e.getX() - lastMouseEvent.getX()) < kClickDistance &&
           std::fabs(e.getY() - lastMouseEvent.getY()) < kClickDistance &&
           e.getEventTime() - lastMouseEvent.getEventTime() < kClickTime;
}

MouseEventType mouseEventType(MouseAction action) {
    switch (action) {
    case MouseAction::Pressed: return MOUSE_PRESSED;
    case MouseAction::Released: return MOUSE_RELEASED;
    case MouseAction::Moved: return MOUSE_MOVED;
    case MouseAction::Dragged: break;
    }
    return MOUSE_DRAGGED;
}

std::chrono::milliseconds wholeMilliseconds(double milliseconds) {
    if (!(milliseconds < INT_MAX)) return std::chrono::milliseconds(milliseconds > 0 ? INT_MAX : 0);
    return std::chrono::milliseconds(static_cast<int>(milliseconds));
}

}  // namespace

namespace gplatform {

void handleMouse(MouseAction action, double x, double y) {
    const GMouseEvent event(mouseEventType(action), currentWindow, x, y);
    postEvent(event);
    if (completesClick(event)) postEvent(GMouseEvent(MOUSE_CLICKED, currentWindow, x, y));
    lastMouseEvent = event;
}

void intervalTimerTicked(int generation) {
    QueueLock lock(eventQueueLock);
    if (generation != intervalTimer) return;
    postEvent(GTimerEvent(TIMER_TICKED));
    if (timerCount > 0) timerCount--;
    if (timerCount == 0) stopIntervalTimer();
}

}  // namespace gplatform

void postEvent(GEvent e) {
    QueueLock lock(eventQueueLock);
    eventQueue.enqueue(e);
    if (waitingForQueue) eventQueueSema.signal();
}

void waitForEvent(GEvent& e) {
    if (currentWindow != nullptr) gp.repaint(1);
    scriptPoll();
    QueueLock lock(eventQueueLock);
    while (eventQueue.isEmpty()) {
        if (scriptAdvance()) continue;
        waitingForQueue = true;
        lock.unlock();
        eventQueueSema.wait();
        lock.lock();
        waitingForQueue = false;
    }
    const GEvent next = eventQueue.dequeue();
    lock.unlock();
    e = next;
}

void waitForEvent(GMouseEvent& e) { waitForEventOfClass(e, MOUSE_EVENT); }

void waitForEvent(GKeyEvent& e) { waitForEventOfClass(e, KEY_EVENT); }

void waitForEvent(GActionEvent& e) { waitForEventOfClass(e, ACTION_EVENT); }

void waitForEvent(GWindowEvent& e) { waitForEventOfClass(e, WINDOW_EVENT); }

bool getNextEvent(GEvent& e) {
    scriptPoll();
    QueueLock lock(eventQueueLock);
    if (eventQueue.isEmpty()) {
        scriptPollFoundNothing();
        return false;
    }
    e = eventQueue.dequeue();
    return true;
}

bool getNextEvent(GMouseEvent& e) { return nextEventOfClass(e, MOUSE_EVENT); }

bool getNextEvent(GKeyEvent& e) { return nextEventOfClass(e, KEY_EVENT); }

bool getNextEvent(GActionEvent& e) { return nextEventOfClass(e, ACTION_EVENT); }

bool getNextEvent(GWindowEvent& e) { return nextEventOfClass(e, WINDOW_EVENT); }

void waitForClick(GMouseEvent& e) {
    do {
        waitForEvent(e);
    } while (e.getEventType() != MOUSE_CLICKED);
}

void waitForClick() {
    GMouseEvent e;
    waitForClick(e);
}

void startIntervalTimer(double milliseconds, int count) {
    QueueLock lock(eventQueueLock);
    if (intervalTimer != 0) stopIntervalTimer();
    timerCount = count;
    intervalTimer = ++lastTimerGeneration;
    if (!scriptStartTimer(intervalTimer, milliseconds)) gbackend::startTimer(intervalTimer, milliseconds);
}

void startIntervalTimer(double milliseconds) { startIntervalTimer(milliseconds, -1); }

void stopIntervalTimer() {
    QueueLock lock(eventQueueLock);
    if (intervalTimer != 0 && !scriptStopTimer(intervalTimer)) gbackend::stopTimer(intervalTimer);
    intervalTimer = 0;
}

void GPlatform::pause(double milliseconds) {
    stateTest(1);
    if (milliseconds < 0) error("Cannot call pause() with a negative value");
    gbackend::requestUpdate();
    if (scriptPause(milliseconds)) return;
    pauseSema.waitFor(wholeMilliseconds(milliseconds));
}

int convertKeyCode(int code) {
    struct SpecialKey {
        int virtualCode;
        int key;
    };
    static constexpr SpecialKey kSpecialKeys[] = {
        {0x35, 256}, {0x33, 257}, {0x30, 258}, {0x24, 259}, {0x47, 260}, {0x4C, 261}, {0x7E, 262}, {0x7D, 263},
        {0x7B, 264}, {0x7C, 265}, {0x72, 266}, {0x73, 267}, {0x74, 268}, {0x79, 269}, {0x75, 270}, {0x77, 271},
        {0x7A, 272}, {0x78, 273}, {0x63, 274}, {0x76, 275}, {0x60, 276}, {0x61, 277}, {0x62, 278}, {0x64, 279},
        {0x65, 280}, {0x6D, 281}, {0x67, 282}, {0x6F, 283}, {0x69, 284}, {0x6B, 285}, {0x71, 286},
    };
    for (const SpecialKey& special : kSpecialKeys) {
        if (code == static_cast<int>(0x6B730000u | static_cast<unsigned>(special.virtualCode) << 8)) return special.key;
    }
    return 0;
}

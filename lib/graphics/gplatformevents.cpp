// The event queue, waiting and polling, mouse clicks, the interval timer and pause.
// At most one tick of the interval timer waits in the queue: a later tick
// merges into it, so a program slower than its timer never falls behind.
#include "gplatformstate.h"

#include "error.h"
#include "gwindowpriv.h"
#include "runclock.h"
#include "scriptedrun.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <vector>

using namespace gplatform;
using namespace headless;

namespace {

// The delay handed to quitAfter once WINDOW_CLOSED is queued, which leaves the program a moment to
// react to the event.
constexpr double kCloseGraceMs = 500;

/// A queued event; tick marks the interval timer's own tick.
struct QueuedEvent {
    GEvent event;
    // postEvent sets this to false even for a timer event, so events posted by the program are not
    // merged or dropped with the timer's own tick.
    bool tick;
};

std::deque<QueuedEvent> eventQueue;
// True exactly while one entry of eventQueue has tick set. Both change together under
// eventQueueLock, and queueTick relies on this to keep a second tick out.
bool tickQueued = false;
// Recursive because startIntervalTimer calls stopIntervalTimer while holding it. That is also why
// queueFilled is a condition_variable_any: the plain condition_variable works only with
// std::mutex.
std::recursive_mutex eventQueueLock;
std::condition_variable_any queueFilled;
// The generation number of the running timer, or 0 when none runs.
int intervalTimer = 0;
// Not reset, so each timer gets a new number and a late tick from a stopped one can be told apart.
int lastTimerGeneration = 0;
// Ticks still to be queued; a negative count is never reduced and so means no limit.
int timerCount = -1;
double timerStart = 0;
double timerInterval = 0;
// Ticks whose time has passed, including those skipped; the next deadline is worked out from it.
long long timerTicks = 0;

// UI thread only.
GMouseEvent pressEvent;
bool clickPending = false;

// Guards keysDown only. Events are posted after it is released, so it is not held while
// eventQueueLock is being taken.
std::mutex keysLock;
std::map<unsigned long long, int> keysDown;  // physical key -> key value at its press

using QueueLock = std::unique_lock<std::recursive_mutex>;

/// An event as the window system produced it, stamped with the time.
class ProducedEvent : public GEvent {
public:
    ProducedEvent(const GEvent& e, int modifierBits, int buttonCode) : GEvent(e) {
        // The three fields belong to GEvent and this class adds none of its own, so they survive
        // when postEvent takes the object by value as a plain GEvent.
        eventTime = clockNow();
        modifiers = modifierBits;
        button = buttonCode;
    }
};

void postProduced(const GEvent& e, int modifierBits = 0, int buttonCode = NO_BUTTON) {
    postEvent(ProducedEvent(e, modifierBits, buttonCode));
}

/// Takes the first queued event; the queue must not be empty (eventQueueLock held).
GEvent dequeueFirst() {
    // Copied before the pop, which destroys the element. Clearing tickQueued then lets the next
    // tick enter the queue as a new one.
    const QueuedEvent first = eventQueue.front();
    eventQueue.pop_front();
    if (first.tick) tickQueued = false;
    return first.event;
}

/// Queues a tick, or restamps the one still waiting; answers whether it is new (eventQueueLock held).
bool queueTick() {
    const GEvent tick = ProducedEvent(GTimerEvent(TIMER_TICKED), 0, NO_BUTTON);
    if (tickQueued) {
        for (QueuedEvent& queued : eventQueue) {
            // The waiting tick keeps its place among the other events; only its contents, and with
            // them its time, are renewed.
            if (queued.tick) queued.event = tick;
        }
        return false;
    }
    eventQueue.push_back({tick, true});
    tickQueued = true;
    queueFilled.notify_all();
    return true;
}

// Needs eventQueueLock held, as it changes the queue and tickQueued together.
void dropQueuedTick() {
    if (!tickQueued) return;
    eventQueue.erase(std::remove_if(eventQueue.begin(), eventQueue.end(), [](const QueuedEvent& q) { return q.tick; }),
                     eventQueue.end());
    tickQueued = false;
}

template <typename Typed>
void waitForEventOfClass(Typed& e, int eventClass) {
    while (true) {
        GEvent next;
        waitForEvent(next);
        // Events of other classes are thrown away, not put back: waiting for a mouse event loses
        // key events queued ahead of it.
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
    // Takes events off until one matches, discarding the rest. With key, key, mouse queued, asking
    // for a mouse event empties the queue; asking for a window event also empties it, answers
    // false and leaves e unchanged.
    while (!eventQueue.empty()) {
        const GEvent next = dequeueFirst();
        if (next.getEventClass() == eventClass) {
            e = Typed(next);
            return true;
        }
    }
    scriptPollFoundNothing();
    return false;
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

bool withinDragDistance(const GMouseEvent& e) {
    // The distance is the sum of both offsets, not the straight line: 3 across and 4 down count as
    // 7. A sum equal to the drag distance is already too far.
    return std::fabs(e.getX() - pressEvent.getX()) + std::fabs(e.getY() - pressEvent.getY()) < gbackend::dragDistance();
}

/// Whether a release ends a click: on the same button, and the mouse never
/// went further than the drag distance. A slow press still clicks.
bool completesClick(const GMouseEvent& e) {
    return clickPending && e.getButton() == pressEvent.getButton() && withinDragDistance(e);
}

/// The deadline of the timer's next tick, counted from its start so that
/// ticks do not drift.
double nextTickDeadline() { return timerStart + static_cast<double>(timerTicks + 1) * timerInterval; }

/// Moves past the ticks whose time has gone by while the UI thread was busy:
/// they would only merge into the one queued.
void skipMissedTicks() {
    // With start 1000, interval 20, two ticks done and the clock at 1095, due is 4, so timerTicks
    // becomes 4 and the next deadline 1100. The caller has already ruled out an interval of 0,
    // which would divide by zero here.
    const double due = std::floor((clockNow() - timerStart) / timerInterval);
    // The 9e18 bound keeps the cast within the range of long long.
    if (due >= static_cast<double>(timerTicks + 1) && due < 9e18) timerTicks = static_cast<long long>(due);
}

}  // namespace

namespace gplatform {

void handleMouse(const MouseInput& input) {
    const GMouseEvent e = ProducedEvent(GMouseEvent(mouseEventType(input.action), currentWindow, input.x, input.y),
                                        input.modifiers, input.button);
    // Posted before the click is considered, so the program sees MOUSE_RELEASED ahead of
    // MOUSE_CLICKED.
    postEvent(e);
    switch (input.action) {
    case MouseAction::Pressed:
        // A new press replaces the previous one, so with two buttons down only the later press can
        // still become a click.
        pressEvent = e;
        clickPending = true;
        break;
    case MouseAction::Dragged:
        // Once the mouse has gone too far the click is lost for good; coming back to the starting
        // point does not revive it.
        if (clickPending && !withinDragDistance(e)) clickPending = false;
        break;
    case MouseAction::Released:
        if (completesClick(e)) {
            postProduced(GMouseEvent(MOUSE_CLICKED, currentWindow, input.x, input.y), input.modifiers, input.button);
        }
        clickPending = false;
        break;
    case MouseAction::Moved: break;
    }
}

void handleKey(const KeyInput& input) {
    int key = input.key;
    {
        std::lock_guard<std::mutex> lock(keysLock);
        if (input.down) {
            // A repeat keeps the value recorded at the press. A repeat for a key with no record is
            // stored all the same, so that its release can be matched.
            if (key != 0 && (!input.repeat || keysDown.count(input.id) == 0)) keysDown[input.id] = key;
        } else {
            const auto found = keysDown.find(input.id);
            if (found != keysDown.end()) {
                // The release reports the value recorded at the press: a key stored as 65 and let
                // go with input.key 97 is still reported as 65, so the program sees a matching
                // pair.
                key = found->second;
                keysDown.erase(found);
            }
        }
    }
    // Tested after the lookup, because a release that arrives with key 0 may have found its
    // recorded value.
    if (key == 0 && input.typed == 0) return;
    if (!input.down) {
        postProduced(GKeyEvent(KEY_RELEASED, currentWindow, key), input.modifiers);
        return;
    }
    if (key != 0) postProduced(GKeyEvent(KEY_PRESSED, currentWindow, key), input.modifiers);
    if (input.typed != 0) postProduced(GKeyEvent(KEY_TYPED, currentWindow, input.typed), input.modifiers);
}

void releaseAllKeys() {
    std::vector<int> released;
    {
        std::lock_guard<std::mutex> lock(keysLock);
        // The values are copied out so that posting happens without keysLock. As the map is then
        // emptied, a real release arriving later finds no record and uses its own key value.
        for (const auto& entry : keysDown) released.push_back(entry.second);
        keysDown.clear();
    }
    for (int key : released) postProduced(GKeyEvent(KEY_RELEASED, currentWindow, key));
}

void windowClosedByUser() {
    postProduced(GWindowEvent(WINDOW_CLOSED, currentWindow));
    gbackend::quitAfter(kCloseGraceMs);
}

void intervalTimerTicked(int generation) {
    QueueLock lock(eventQueueLock);
    // Drops a late tick: if timer 3 was replaced by timer 4, a tick still under way for 3 no
    // longer matches.
    if (generation != intervalTimer) return;
    // A merged tick does not count: a count of n delivers n ticks.
    if (queueTick() && timerCount > 0) timerCount--;
    // An interval of 0 gives a single tick and then stops, since there is no spacing from which to
    // work out another deadline.
    if (timerCount == 0 || !(timerInterval > 0)) {
        // Unlike stopIntervalTimer, this leaves the last tick in the queue, so the program still
        // receives it.
        intervalTimer = 0;
        if (!scriptStopTimer(generation)) gbackend::stopTimer(generation);
        return;
    }
    timerTicks++;
    // On the virtual clock the scripted run schedules the ticks itself.
    if (!clockIsVirtual()) {
        // Must come after timerTicks has been advanced and before the deadline is computed from
        // it.
        skipMissedTicks();
        gbackend::armTimer(generation, nextTickDeadline());
    }
}

}  // namespace gplatform

bool isKeyDown(int key) {
    const auto sameKey = [key](int down) {
        if (down == key) return true;
        // Letters match in either case, so 'a' finds a key recorded as 'A'. Codes from 128 up must
        // be equal: special keys start at 256, and isalpha is undefined for values that large.
        return down < 128 && key < 128 && std::isalpha(down) && std::tolower(down) == std::tolower(key);
    };
    std::lock_guard<std::mutex> lock(keysLock);
    for (const auto& entry : keysDown) {
        if (sameKey(entry.second)) return true;
    }
    return false;
}

void postEvent(GEvent e) {
    QueueLock lock(eventQueueLock);
    eventQueue.push_back({e, false});
    queueFilled.notify_all();
}

void waitForEvent(GEvent& e) {
    // Asks for a screen update first, so that what was drawn so far can appear while the program
    // waits.
    if (currentWindow != nullptr) gp.repaint(1);
    scriptPoll();
    QueueLock lock(eventQueueLock);
    while (eventQueue.empty()) {
        // When the script has moved on, the queue is looked at again before any real waiting.
        if (scriptAdvance()) continue;
        // The wait gives up the lock only once, so this thread must not hold eventQueueLock at an
        // outer level; it would stay locked and no other thread could post the awaited event.
        queueFilled.wait(lock, [] { return !eventQueue.empty(); });
    }
    const GEvent next = dequeueFirst();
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
    if (eventQueue.empty()) {
        // Does not wait: e stays unchanged and the caller gets false.
        scriptPollFoundNothing();
        return false;
    }
    e = dequeueFirst();
    return true;
}

bool getNextEvent(GMouseEvent& e) { return nextEventOfClass(e, MOUSE_EVENT); }

bool getNextEvent(GKeyEvent& e) { return nextEventOfClass(e, KEY_EVENT); }

bool getNextEvent(GActionEvent& e) { return nextEventOfClass(e, ACTION_EVENT); }

bool getNextEvent(GWindowEvent& e) { return nextEventOfClass(e, WINDOW_EVENT); }

void waitForClick(GMouseEvent& e) {
    do {
        // Every event before the click is discarded, including the press and release that led to
        // it.
        waitForEvent(e);
    } while (e.getEventType() != MOUSE_CLICKED);
}

void waitForClick() {
    GMouseEvent e;
    waitForClick(e);
}

void startIntervalTimer(double milliseconds, int count) {
    QueueLock lock(eventQueueLock);
    // Stopping the old timer under the same lock also removes its queued tick, so none of its
    // ticks reaches the program once the new timer has started.
    if (intervalTimer != 0) stopIntervalTimer();
    timerCount = count;
    intervalTimer = ++lastTimerGeneration;
    timerStart = clockNow();
    // Zero, negative and NaN intervals are all stored as 0, because NaN fails the comparison too.
    timerInterval = milliseconds > 0 ? milliseconds : 0;
    timerTicks = 0;
    // The backend's timer is armed only when the scripted run does not take the timer over.
    // nextTickDeadline reads the fields set above, so they have to be filled in first.
    if (!scriptStartTimer(intervalTimer, milliseconds)) gbackend::armTimer(intervalTimer, nextTickDeadline());
}

void startIntervalTimer(double milliseconds) { startIntervalTimer(milliseconds, -1); }

void stopIntervalTimer() {
    QueueLock lock(eventQueueLock);
    if (intervalTimer != 0 && !scriptStopTimer(intervalTimer)) gbackend::stopTimer(intervalTimer);
    intervalTimer = 0;
    // Done even when no timer runs, because one that has used up its count may have left its last
    // tick in the queue.
    dropQueuedTick();
}

void GPlatform::pause(double milliseconds) {
    stateTest(1);
    if (milliseconds < 0) error("Cannot call pause() with a negative value");
    // Asked for before sleeping, so that the drawing can be seen during the pause.
    gbackend::requestUpdate();
    if (scriptPause(milliseconds)) return;
    sleepUntil(clockNow() + milliseconds);
}

int convertKeyCode(int code) {
    struct KeyCode {
        int virtualCode;
        int key;
    };
    static constexpr KeyCode kSpecialKeys[] = {
        {0x35, 256}, {0x33, 257}, {0x30, 258}, {0x24, 259}, {0x47, 260}, {0x4C, 261}, {0x7E, 262}, {0x7D, 263},
        {0x7B, 264}, {0x7C, 265}, {0x72, 266}, {0x73, 267}, {0x74, 268}, {0x79, 269}, {0x75, 270}, {0x77, 271},
        {0x7A, 272}, {0x78, 273}, {0x63, 274}, {0x76, 275}, {0x60, 276}, {0x61, 277}, {0x62, 278}, {0x64, 279},
        {0x65, 280}, {0x6D, 281}, {0x67, 282}, {0x6F, 283}, {0x69, 284}, {0x6B, 285}, {0x71, 286},
    };
    for (const KeyCode& special : kSpecialKeys) {
        // The special code has the virtual code in its second-lowest byte and 0 in the lowest:
        // 0x6B737B00 holds 0x7B and gives 264, while 0x6B737B01 matches nothing and gives 0.
        if (code == static_cast<int>(0x6B730000u | static_cast<unsigned>(special.virtualCode) << 8)) return special.key;
    }
    return 0;
}

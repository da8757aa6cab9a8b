// Mouse events from the window, clicks, waiting and polling, the interval timer.
#include "windowfixture.h"

#include "gplatform.h"
#include "gwindowpriv.h"
#include "runclock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Finds the window by its size, so it works only while the fixture's window is exactly 500 by 300
// and no other top-level widget is. Returns null if none matches; callers that send events assert
// on that or rely on the window being there.
QWidget* graphicsWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->width() == 500 && widget->height() == 300) return widget;
    }
    return nullptr;
}

// Delivers the event synchronously, so whatever the widget queues in response is there when this
// returns. As in Qt, button is the one that changed and buttons are those still held afterwards: a
// left press passes left for both, a release passes left and none, and a move passes no changed
// button.
void sendMouse(QEvent::Type type, double x, double y, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    QWidget* widget = graphicsWidget();
    ASSERT_NE(nullptr, widget);
    QMouseEvent event(type, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void press(double x, double y) { sendMouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton, {}); }
void release(double x, double y) { sendMouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, {}); }
void drag(int x, int y) { sendMouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton, {}); }
void move(int x, int y) { sendMouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton, {}); }

/// A key going down (or repeating) or up, as the window system reports it
/// at time milliseconds. A release counts once no press of the same key
/// follows it at once, so after one the event loop runs a little.
void sendKey(QEvent::Type type, int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = {},
             bool autoRepeat = false, quint32 scanCode = 0, unsigned long time = 0, bool settle = true) {
    QWidget* widget = graphicsWidget();
    ASSERT_NE(nullptr, widget);
    QKeyEvent event(type, qtKey, modifiers, scanCode, 0, 0, text, autoRepeat);
    event.setTimestamp(time);
    QApplication::sendEvent(widget, &event);
    if (type == QEvent::KeyRelease && settle) serveFor(40);
}

/// Every queued event as its text, in order; the queue is empty afterwards.
std::vector<std::string> drainQueue() {
    std::vector<std::string> texts;
    GEvent e;
    while (getNextEvent(e)) texts.push_back(e.toString());
    return texts;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(WindowTest, ShortPressAndReleaseMakeAClick) {
    press(0, 0);
    // The click follows the release in the queue and carries the position of the release, (1, 1),
    // not that of the press.
    release(1, 1);
    EXPECT_EQ((Texts{"GMouseEvent:MOUSE_PRESSED(0, 0)", "GMouseEvent:MOUSE_RELEASED(1, 1)",
                     "GMouseEvent:MOUSE_CLICKED(1, 1)"}),
              drainQueue());
}

TEST_F(WindowTest, SlowPressStillClicks) {
    press(20, 20);
    // Holding the button for 600 ms must not cost the click: only distance matters, not time.
    serveFor(600);
    release(20, 20);
    EXPECT_EQ((Texts{"GMouseEvent:MOUSE_PRESSED(20, 20)", "GMouseEvent:MOUSE_RELEASED(20, 20)",
                     "GMouseEvent:MOUSE_CLICKED(20, 20)"}),
              drainQueue());
}

TEST_F(WindowTest, PositionsAreFlooredSoTheFarEdgeStaysInside) {
    // Rounding 499.5 would give 500, one past the last column of a 500-wide window. Truncating the
    // -0.5 below would give 0, inside the window, where flooring gives -1. The first release is
    // far from its press, so no click appears in the list.
    press(499.5, 299.75);
    release(0.4, 0.9);
    sendMouse(QEvent::MouseButtonPress, -0.5, 10.5, Qt::LeftButton, Qt::LeftButton, {});
    EXPECT_EQ((Texts{"GMouseEvent:MOUSE_PRESSED(499, 299)", "GMouseEvent:MOUSE_RELEASED(0, 0)",
                     "GMouseEvent:MOUSE_PRESSED(-1, 10)"}),
              drainQueue());
    // Ends the press begun at (-1, 10) and discards its events, so that neither a held button nor
    // queued events are left behind.
    release(-1, 10);
    drainQueue();
}

TEST_F(WindowTest, ClickToleratesJitterWithinTheDragDistance) {
    // The distance is asked of Qt rather than assumed. If it is 10, a release at x = 19 is still a
    // click and one at x = 20 is not.
    const int d = QApplication::startDragDistance();
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> drags;
        std::pair<int, int> releaseAt;
        bool click;
    } cases[] = {
        {"still", {}, {10, 10}, true},
        {"one pixel of jitter", {{11, 10}}, {11, 11}, true},
        {"released just inside the distance", {}, {10 + d - 1, 10}, true},
        {"released at the distance", {}, {10 + d, 10}, false},
        {"dragged away and back", {{10 + d, 10}, {10, 10}}, {10, 10}, false},
    };
    for (const auto& c : cases) {
        press(10, 10);
        // Reaching the distance once rules out the click for that press, even when the pointer
        // comes back to where it started, as the last case does.
        for (const auto& [x, y] : c.drags) drag(x, y);
        release(c.releaseAt.first, c.releaseAt.second);
        const Texts texts = drainQueue();
        // One event for the press, one for each drag, one for the release, and one more if a click
        // is due. The jitter case gives 1 + 1 + 1 + 1 = 4.
        ASSERT_EQ(c.drags.size() + 2 + (c.click ? 1 : 0), texts.size()) << c.what;
        EXPECT_EQ(c.click, texts.back().rfind("GMouseEvent:MOUSE_CLICKED", 0) == 0) << c.what;
    }
    // With the button up again, movement must be reported as moved, not dragged.
    move(30, 31);
    EXPECT_EQ(Texts{"GMouseEvent:MOUSE_MOVED(30, 31)"}, drainQueue());
}

TEST_F(WindowTest, MouseEventsCarryButtonModifiersAndTime) {
    // The clock is read before the first and after the last event, so every event time must fall
    // between the two readings.
    const double before = headless::clockNow();
    sendMouse(QEvent::MouseButtonPress, 5, 5, Qt::RightButton, Qt::RightButton,
              Qt::ShiftModifier | Qt::ControlModifier);
    // Qt names no changed button for a move, yet the drag event must report the right button,
    // which is the one held. The modifiers are those of each event: the drag has none although the
    // press had Shift and Control.
    sendMouse(QEvent::MouseMove, 200, 250, Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    // The window keeps the mouse until the release, wherever it happens.
    sendMouse(QEvent::MouseButtonRelease, -40, 400, Qt::RightButton, Qt::NoButton, Qt::AltModifier);
    const double after = headless::clockNow();
    const struct {
        const char* text;
        int button;
        int modifiers;
    } expected[] = {
        {"GMouseEvent:MOUSE_PRESSED(5, 5)", RIGHT_BUTTON, SHIFT_DOWN | CTRL_DOWN},
        {"GMouseEvent:MOUSE_DRAGGED(200, 250)", RIGHT_BUTTON, 0},
        {"GMouseEvent:MOUSE_RELEASED(-40, 400)", RIGHT_BUTTON, ALT_DOWN},
    };
    // Starting from the first reading, each event's time must be no earlier than the one before
    // it; equal times are allowed.
    double lastTime = before;
    for (const auto& want : expected) {
        GMouseEvent e;
        ASSERT_TRUE(getNextEvent(e));
        EXPECT_EQ(want.text, e.toString());
        EXPECT_EQ(want.button, e.getButton()) << want.text;
        EXPECT_EQ(want.modifiers, e.getModifiers()) << want.text;
        EXPECT_LE(lastTime, e.getEventTime());
        EXPECT_GE(after, e.getEventTime());
        lastTime = e.getEventTime();
    }
    EXPECT_EQ(Texts{}, drainQueue());
    press(1, 1);
    GMouseEvent left;
    ASSERT_TRUE(getNextEvent(left));
    EXPECT_EQ(LEFT_BUTTON, left.getButton());
    release(1, 1);
    drainQueue();
}

TEST_F(WindowTest, MouseEventsCarryTheCurrentWindow) {
    press(3, 4);
    GMouseEvent e;
    ASSERT_TRUE(getNextEvent(e));
    EXPECT_EQ(currentWindow, e.getWindow());
    EXPECT_EQ(3, e.getX());
    EXPECT_EQ(4, e.getY());
}

// A typed poll removes events of other classes until it finds its own. With no key event queued it
// therefore loses both the press and the tick; in the second half it drops the tick in front and
// returns the press behind it.
TEST_F(WindowTest, TypedPollingDropsOtherClassesAndEmptiesTheQueue) {
    press(1, 1);
    postEvent(GTimerEvent(TIMER_TICKED));
    GKeyEvent key;
    EXPECT_FALSE(getNextEvent(key));
    EXPECT_EQ(Texts{}, drainQueue());
    postEvent(GTimerEvent(TIMER_TICKED));
    press(5, 6);
    GMouseEvent mouse;
    EXPECT_TRUE(getNextEvent(mouse));
    EXPECT_EQ("GMouseEvent:MOUSE_PRESSED(5, 6)", mouse.toString());
}

TEST_F(WindowTest, TypedWaitDropsTimerEventsThatAnyWaitDelivers) {
    postEvent(GTimerEvent(TIMER_TICKED));
    press(7, 8);
    GMouseEvent mouse;
    // Both events are already queued, so the wait need not sleep. It has to pass over the tick at
    // the head and discard it, which the empty queue afterwards confirms.
    onProgramThread([&] { waitForEvent(mouse); });
    EXPECT_EQ("GMouseEvent:MOUSE_PRESSED(7, 8)", mouse.toString());
    EXPECT_EQ(Texts{}, drainQueue());

    postEvent(GTimerEvent(TIMER_TICKED));
    press(7, 8);
    GEvent any;
    // An untyped wait takes the head of the queue, here the tick, and leaves the press for later.
    onProgramThread([&] { waitForEvent(any); });
    EXPECT_EQ("GTimerEvent:TIMER_TICKED()", any.toString());
    EXPECT_EQ(Texts{"GMouseEvent:MOUSE_PRESSED(7, 8)"}, drainQueue());
}

TEST_F(WindowTest, WaitForClickSleepsUntilTheUserClicks) {
    std::atomic<bool> done{false};
    GMouseEvent click;
    // The wait gets its own thread because onProgramThread returns only when its action is done,
    // and this thread has to send the clicks that end the wait.
    std::thread program([&] {
        waitForClick(click);
        done = true;
    });
    serveFor(30);
    EXPECT_FALSE(done);
    press(40, 41);
    // The drag reaches the drag distance, so the release at the starting point makes no click and
    // the wait must go on. Only the second press and release, which stay in place, end it.
    drag(40 + QApplication::startDragDistance(), 41);
    release(40, 41);
    serveFor(30);
    EXPECT_FALSE(done);
    press(60, 61);
    release(60, 61);
    EXPECT_TRUE(serveUntil([&] { return done.load(); }));
    // The join comes before click is read, since the program thread writes it.
    program.join();
    EXPECT_EQ("GMouseEvent:MOUSE_CLICKED(60, 61)", click.toString());
}

TEST_F(WindowTest, IntervalTimerTicksCountTimesOrUntilStopped) {
    int ticks = 0;
    auto countTicks = [&] {
        // Each comparison adds 1 for a tick and 0 for any other event. Draining empties the queue,
        // so no tick is counted twice.
        for (const std::string& text : drainQueue()) ticks += text == "GTimerEvent:TIMER_TICKED()";
    };
    // A count of 0 gives one tick, just as a count of 1 does.
    const struct {
        int count;
        int expectedTicks;
    } cases[] = {{3, 3}, {0, 1}, {1, 1}};
    for (const auto& c : cases) {
        ticks = 0;
        onProgramThread([&] { startIntervalTimer(5, c.count); });
        EXPECT_TRUE(serveUntil([&] {
            countTicks();
            return ticks >= c.expectedTicks;
        }));
        // Another 60 ms is room for twelve more ticks at 5 ms, so a timer that ran past its count
        // would show up here.
        serveFor(60);
        countTicks();
        EXPECT_EQ(c.expectedTicks, ticks) << "count " << c.count;
    }

    ticks = 0;
    // The second start replaces the first. At 100000 ms, five ticks would take 500 seconds, so
    // getting them promptly shows that the 5 ms interval is in force. Without a count the timer
    // runs until it is stopped.
    onProgramThread([] {
        startIntervalTimer(100000);
        startIntervalTimer(5);
    });
    EXPECT_TRUE(serveUntil([&] {
        countTicks();
        return ticks >= 5;
    }));
    onProgramThread([] { stopIntervalTimer(); });
    // Ticks that came before the stop are counted first, so that any later increase can only come
    // from a timer still running.
    countTicks();
    const int atStop = ticks;
    serveFor(60);
    countTicks();
    EXPECT_EQ(atStop, ticks);
}

TEST_F(WindowTest, OneTickWaitsAtMostKeepingItsPlaceWithTheLatestTime) {
    press(1, 1);
    // At 1 ms the timer fires many times in each 50 ms stretch while nobody reads the queue, yet a
    // single tick may wait there.
    onProgramThread([] { startIntervalTimer(1); });
    serveFor(50);
    press(2, 2);
    const double afterSecondPress = headless::clockNow();
    serveFor(50);
    std::vector<GEvent> queued;
    GEvent e;
    while (getNextEvent(e)) queued.push_back(e);
    ASSERT_EQ(3u, queued.size());
    EXPECT_EQ("GMouseEvent:MOUSE_PRESSED(1, 1)", queued[0].toString());
    EXPECT_EQ("GTimerEvent:TIMER_TICKED()", queued[1].toString());
    EXPECT_EQ("GMouseEvent:MOUSE_PRESSED(2, 2)", queued[2].toString());
    // The tick keeps its place between the two presses, but its time is later than the second
    // press. Later firings therefore update the waiting event instead of adding another, and queue
    // order need not be time order here.
    EXPECT_GT(queued[1].getEventTime(), afterSecondPress);

    // The timer goes on after the queue is drained; stopping it takes back the waiting tick.
    EXPECT_TRUE(serveUntil([&] { return getNextEvent(e); }));
    EXPECT_EQ("GTimerEvent:TIMER_TICKED()", e.toString());
    // Gives the timer time to put a fresh tick in the queue, which the stop must then remove.
    serveFor(20);
    onProgramThread([] { stopIntervalTimer(); });
    serveFor(20);
    EXPECT_EQ(Texts{}, drainQueue());
    release(2, 2);
    drainQueue();
}

TEST_F(WindowTest, GameSlowerThanItsTimerRunsAtItsOwnPace) {
    // Fifteen ticks with 20 ms of work each take at least 300 ms, in which a 5 ms timer could fire
    // about 60 times. If each firing were queued, dozens would be left over; at most one may be.
    constexpr int kTicks = 15;
    constexpr auto kWorkPerTick = std::chrono::milliseconds(20);
    int ticks = 0, queuedAfter = 0;
    onProgramThread([&] {
        startIntervalTimer(5);
        while (ticks < kTicks) {
            GEvent e;
            waitForEvent(e);
            if (e.getEventClass() != TIMER_EVENT) continue;
            ticks++;
            std::this_thread::sleep_for(kWorkPerTick);  // the game's work for one tick
        }
        // Counts the timer events still waiting when the work is done, before the timer is
        // stopped, because stopping takes the waiting tick back.
        GEvent e;
        while (getNextEvent(e)) queuedAfter += e.getEventClass() == TIMER_EVENT;
        stopIntervalTimer();
    });
    EXPECT_EQ(kTicks, ticks);
    EXPECT_LE(queuedAfter, 1);
}

TEST_F(WindowTest, KeysGiveCharactersSpecialCodesAndModifiers) {
    // A typed event appears only where Qt supplies text, so arrows and function keys have none.
    // Return's "\r" is typed as octal 12, a newline. With Control held, the C key is pressed and
    // released as 'c' but typed as the control character 3. Shift alone makes no event at all.
    const struct {
        int qtKey;
        QString text;
        Qt::KeyboardModifiers modifiers;
        Texts events;  // pressed (and typed), then released
        int key;
        int modifierBits;
    } cases[] = {
        {Qt::Key_A,
         "a",
         {},
         {"GKeyEvent:KEY_PRESSED('a')", "GKeyEvent:KEY_TYPED('a')", "GKeyEvent:KEY_RELEASED('a')"},
         'a',
         0},
        {Qt::Key_A,
         "A",
         Qt::ShiftModifier,
         {"GKeyEvent:KEY_PRESSED('A')", "GKeyEvent:KEY_TYPED('A')", "GKeyEvent:KEY_RELEASED('A')"},
         'A',
         SHIFT_DOWN},
        {Qt::Key_Left, "", {}, {"GKeyEvent:KEY_PRESSED('\\0')", "GKeyEvent:KEY_RELEASED('\\0')"}, LEFT_ARROW_KEY, 0},
        {Qt::Key_F5,
         "",
         Qt::AltModifier,
         {"GKeyEvent:KEY_PRESSED('\\0')", "GKeyEvent:KEY_RELEASED('\\0')"},
         F5_KEY,
         ALT_DOWN},
        {Qt::Key_Escape,
         "\x1b",
         {},
         {"GKeyEvent:KEY_PRESSED('\\0')", "GKeyEvent:KEY_TYPED('\\33')", "GKeyEvent:KEY_RELEASED('\\0')"},
         ESCAPE_KEY,
         0},
        {Qt::Key_Return,
         "\r",
         {},
         {"GKeyEvent:KEY_PRESSED('\\0')", "GKeyEvent:KEY_TYPED('\\12')", "GKeyEvent:KEY_RELEASED('\\0')"},
         RETURN_KEY,
         0},
        {Qt::Key_C,
         "\x03",
         Qt::ControlModifier,
         {"GKeyEvent:KEY_PRESSED('c')", "GKeyEvent:KEY_TYPED('\\3')", "GKeyEvent:KEY_RELEASED('c')"},
         'c',
         CTRL_DOWN},
        {Qt::Key_Shift, "", Qt::ShiftModifier, {}, 0, 0},
    };
    for (const auto& c : cases) {
        sendKey(QEvent::KeyPress, c.qtKey, c.text, c.modifiers);
        // For the Shift entry, whose key is 0, both sides are false, so isKeyDown is not asked
        // about it.
        EXPECT_EQ(c.key != 0, c.key != 0 && isKeyDown(c.key)) << c.qtKey;
        sendKey(QEvent::KeyRelease, c.qtKey, c.text, c.modifiers);
        EXPECT_FALSE(c.key != 0 && isKeyDown(c.key)) << c.qtKey;
        Texts texts;
        GKeyEvent e;
        bool first = true;
        while (getNextEvent(e)) {
            texts.push_back(e.toString());
            EXPECT_EQ(c.modifierBits, e.getModifiers()) << e.toString();
            // Only the press is compared with the key: a typed event names a character, which can
            // differ, as Control with C shows.
            if (first) {
                EXPECT_EQ(c.key, e.getKey());
            }
            first = false;
        }
        EXPECT_EQ(c.events, texts);
    }
}

TEST_F(WindowTest, HeldKeyRepeatsPressedAndTypedUntilItsOneRelease) {
    constexpr quint32 kScanCode = 38;
    sendKey(QEvent::KeyPress, Qt::Key_Right, "", {}, false, kScanCode, 1000);
    // Repeats come marked as such, or as an unmarked release and press at one time.
    sendKey(QEvent::KeyRelease, Qt::Key_Right, "", {}, true, kScanCode, 1500);
    sendKey(QEvent::KeyPress, Qt::Key_Right, "", {}, true, kScanCode, 1500);
    // No settling here: running the event loop between this release and the press at the same time
    // would let the release count, and the key would seem to go up and down again.
    sendKey(QEvent::KeyRelease, Qt::Key_Right, "", {}, false, kScanCode, 1530, false);
    sendKey(QEvent::KeyPress, Qt::Key_Right, "", {}, false, kScanCode, 1530);
    EXPECT_TRUE(isKeyDown(RIGHT_ARROW_KEY));
    sendKey(QEvent::KeyRelease, Qt::Key_Right, "", {}, false, kScanCode, 1600);
    EXPECT_FALSE(isKeyDown(RIGHT_ARROW_KEY));
    // Three presses remain, from times 1000, 1500 and 1530, and one release, from 1600. The
    // releases at 1500 and 1530 belong to repeats and must leave no event.
    EXPECT_EQ((Texts{"GKeyEvent:KEY_PRESSED('\\0')", "GKeyEvent:KEY_PRESSED('\\0')", "GKeyEvent:KEY_PRESSED('\\0')",
                     "GKeyEvent:KEY_RELEASED('\\0')"}),
              drainQueue());

    // Shift pressed while a letter is held: the release still names the key as pressed.
    sendKey(QEvent::KeyPress, Qt::Key_Q, "q", {}, false, 24);
    sendKey(QEvent::KeyPress, Qt::Key_Q, "Q", Qt::ShiftModifier, true, 24);
    // The scan code is the same for both presses, so this is one physical key, and it must answer
    // as held under either letter.
    EXPECT_TRUE(isKeyDown('Q'));
    EXPECT_TRUE(isKeyDown('q'));
    // Sent with the text "Q", but reported as 'q', the name from the first press, so a program
    // that tracks keys by name sees its press matched.
    sendKey(QEvent::KeyRelease, Qt::Key_Q, "Q", Qt::ShiftModifier, false, 24);
    EXPECT_FALSE(isKeyDown('q'));
    EXPECT_EQ((Texts{"GKeyEvent:KEY_PRESSED('q')", "GKeyEvent:KEY_TYPED('q')", "GKeyEvent:KEY_PRESSED('Q')",
                     "GKeyEvent:KEY_TYPED('Q')", "GKeyEvent:KEY_RELEASED('q')"}),
              drainQueue());
}

TEST_F(WindowTest, KeyWaitAndPollingTakeKeyEventsOnly) {
    press(2, 2);
    sendKey(QEvent::KeyPress, Qt::Key_Z, "z");
    GKeyEvent key;
    // The wait drops the mouse press in front and takes the key press, leaving the typed event for
    // the poll that follows.
    onProgramThread([&] { waitForEvent(key); });
    EXPECT_EQ("GKeyEvent:KEY_PRESSED('z')", key.toString());
    EXPECT_EQ(currentWindow, key.getWindow());
    EXPECT_TRUE(getNextEvent(key));
    EXPECT_EQ(KEY_TYPED, key.getEventType());
    sendKey(QEvent::KeyRelease, Qt::Key_Z, "z");
    EXPECT_EQ(Texts{"GKeyEvent:KEY_RELEASED('z')"}, drainQueue());
}

TEST_F(WindowTest, LosingTheKeyboardReleasesEveryKey) {
    sendKey(QEvent::KeyPress, Qt::Key_Up, "", {}, false, 111);
    sendKey(QEvent::KeyPress, Qt::Key_A, "a", {}, false, 38);
    ASSERT_TRUE(isKeyDown(UP_ARROW_KEY));
    drainQueue();
    // No key release is sent: the loss of focus alone must make the releases, since the window
    // would not hear of keys let go while another has the keyboard.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(graphicsWidget(), &focusOut);
    EXPECT_FALSE(isKeyDown(UP_ARROW_KEY));
    EXPECT_FALSE(isKeyDown('a'));
    Texts released = drainQueue();
    // The order in which held keys are released is left open, so the texts are sorted before
    // comparing. A backslash sorts before 'a', which puts the arrow key first.
    std::sort(released.begin(), released.end());
    EXPECT_EQ((Texts{"GKeyEvent:KEY_RELEASED('\\0')", "GKeyEvent:KEY_RELEASED('a')"}), released);
}

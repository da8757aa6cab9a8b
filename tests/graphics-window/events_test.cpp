// Mouse events from the window, clicks, waiting and polling, the interval timer.
#include "windowfixture.h"

#include "gplatform.h"
#include "gwindowpriv.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <atomic>
#include <thread>
#include <vector>

namespace {

QWidget* graphicsWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->width() == 500 && widget->height() == 300) return widget;
    }
    return nullptr;
}

void sendMouse(QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
    QWidget* widget = graphicsWidget();
    ASSERT_NE(nullptr, widget);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void press(int x, int y) { sendMouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton); }
void release(int x, int y) { sendMouse(QEvent::MouseButtonRelease, x, y, Qt::NoButton); }
void drag(int x, int y) { sendMouse(QEvent::MouseMove, x, y, Qt::LeftButton); }
void move(int x, int y) { sendMouse(QEvent::MouseMove, x, y, Qt::NoButton); }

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
    release(1, 1);
    EXPECT_EQ((Texts{"GMouseEvent:MOUSE_PRESSED(0, 0)", "GMouseEvent:MOUSE_RELEASED(1, 1)",
                     "GMouseEvent:MOUSE_CLICKED(1, 1)"}),
              drainQueue());
}

TEST_F(WindowTest, MovedOrDraggedPressesMakeNoClick) {
    press(10, 10);
    release(12, 10);
    press(20, 20);
    drag(20, 21);
    release(20, 20);
    move(30, 31);
    EXPECT_EQ((Texts{"GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_RELEASED(12, 10)",
                     "GMouseEvent:MOUSE_PRESSED(20, 20)", "GMouseEvent:MOUSE_DRAGGED(20, 21)",
                     "GMouseEvent:MOUSE_RELEASED(20, 20)", "GMouseEvent:MOUSE_MOVED(30, 31)"}),
              drainQueue());
}

TEST_F(WindowTest, MouseEventsCarryTheCurrentWindow) {
    press(3, 4);
    GMouseEvent e;
    ASSERT_TRUE(getNextEvent(e));
    EXPECT_EQ(currentWindow, e.getWindow());
    EXPECT_EQ(3, e.getX());
    EXPECT_EQ(4, e.getY());
}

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
    onProgramThread([&] { waitForEvent(mouse); });
    EXPECT_EQ("GMouseEvent:MOUSE_PRESSED(7, 8)", mouse.toString());
    EXPECT_EQ(Texts{}, drainQueue());

    postEvent(GTimerEvent(TIMER_TICKED));
    press(7, 8);
    GEvent any;
    onProgramThread([&] { waitForEvent(any); });
    EXPECT_EQ("GTimerEvent:TIMER_TICKED()", any.toString());
    EXPECT_EQ(Texts{"GMouseEvent:MOUSE_PRESSED(7, 8)"}, drainQueue());
}

TEST_F(WindowTest, WaitForClickSleepsUntilTheUserClicks) {
    std::atomic<bool> done{false};
    GMouseEvent click;
    std::thread program([&] {
        waitForClick(click);
        done = true;
    });
    serveFor(30);
    EXPECT_FALSE(done);
    press(40, 41);
    drag(45, 45);
    release(40, 41);
    serveFor(30);
    EXPECT_FALSE(done);
    press(60, 61);
    release(60, 61);
    EXPECT_TRUE(serveUntil([&] { return done.load(); }));
    program.join();
    EXPECT_EQ("GMouseEvent:MOUSE_CLICKED(60, 61)", click.toString());
}

TEST_F(WindowTest, IntervalTimerTicksCountTimesOrUntilStopped) {
    int ticks = 0;
    auto countTicks = [&] {
        for (const std::string& text : drainQueue()) ticks += text == "GTimerEvent:TIMER_TICKED()";
    };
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
        serveFor(60);
        countTicks();
        EXPECT_EQ(c.expectedTicks, ticks) << "count " << c.count;
    }

    ticks = 0;
    onProgramThread([] {
        startIntervalTimer(100000);
        startIntervalTimer(5);
    });
    EXPECT_TRUE(serveUntil([&] {
        countTicks();
        return ticks >= 5;
    }));
    onProgramThread([] { stopIntervalTimer(); });
    countTicks();
    const int atStop = ticks;
    serveFor(60);
    countTicks();
    EXPECT_EQ(atStop, ticks);
}

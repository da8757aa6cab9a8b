// The window, its buffer and screen updates, under the offscreen platform.
#include "windowfixture.h"

#include "consolebackend.h"
#include "gbackend.h"
#include "gcolors.h"
#include "gwindowpriv.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The count is not reset between tests, so a test compares it with a value it took beforehand.
int painterCalls = 0;

void paintBlueCorner(GWindow& screen) {
    painterCalls++;
    screen.setColor("BLUE");
    screen.fillRect(0, 0, 4, 4);
}

// The call is counted before setFont fails, so a test can still wait for it.
void paintWithBadFont(GWindow& screen) {
    painterCalls++;
    screen.setFont("Serif-Heavy-12");
}

}  // namespace

TEST_F(WindowTest, DefaultWindowIs500By300AndLaterWindowsShareIt) {
    onProgramThread([] {
        EXPECT_EQ(500, gw->getWidth());
        EXPECT_EQ(300, gw->getHeight());
        // A window already exists, so the requested 200 by 100 is ignored and the object shares
        // the 500 by 300 one.
        GWindow second(200, 100);
        EXPECT_EQ(&second, currentWindow);
        EXPECT_EQ(500, second.getWidth());
        EXPECT_EQ(300, second.getHeight());
        GWindow hidden(false);
        EXPECT_TRUE(hidden.isVisible());
    });
    EXPECT_EQ(1, gp.createGWindow(200, 100));
    EXPECT_EQ(500, gw->getWidth());
}

TEST_F(WindowTest, ClosedWindowFailsQueriesButStillDraws) {
    onProgramThread([] {
        GWindow other;
        other.close();
        // Closing concerns this object only: gw stands for the same window and goes on working in
        // later tests.
        EXPECT_EQ("Graphics window has been closed", errorMessageOf([&] { other.getWidth(); }));
        EXPECT_EQ("Graphics window has been closed", errorMessageOf([&] { other.setColor("RED"); }));
        EXPECT_EQ("Graphics window has been closed", errorMessageOf([&] { other.clear(); }));
        // A line from a point to itself sets one pixel, and it lands in the shared buffer although
        // the object is closed.
        other.drawLine(5, 5, 5, 5);
    });
    EXPECT_EQ(kBlack, bufferPixel(5, 5));
}

TEST_F(WindowTest, ScreenChangesOnlyAtAnUpdate) {
    // The first update brings the screen to white, as an earlier test may have left another
    // picture there.
    onProgramThread([] { gw->repaint(); });
    ASSERT_TRUE(serveUntil([] { return screenPixel(20, 20) == kWhite; }));
    onProgramThread([] { gw->fillRect(10, 10, 20, 20); });
    // The wait gives an unwanted update the chance to show itself before the screen is checked.
    serveFor(50);
    EXPECT_EQ(kWhite, screenPixel(20, 20));
    EXPECT_EQ(kBlack, bufferPixel(20, 20));
    onProgramThread([] { repaint(); });
    EXPECT_TRUE(serveUntil([] { return screenPixel(20, 20) == kBlack; }));
}

TEST_F(WindowTest, PainterDrawsOnScreenAfterEveryUpdateButNotIntoTheBuffer) {
    onProgramThread([] {
        gw->setPainter(paintBlueCorner);
        gw->fillRect(100, 100, 9, 9);
        gw->repaint();
    });
    ASSERT_TRUE(serveUntil([] { return screenPixel(2, 2) == kBlue; }));
    EXPECT_EQ(kBlack, screenPixel(105, 105));
    EXPECT_EQ(kWhite, bufferPixel(2, 2));
    const int callsBefore = painterCalls;
    onProgramThread([] {
        gw->clear();
        gw->repaint();
    });
    // The blue corner is still there from the previous frame, so the wait needs both a new painter
    // call and the cleared square to recognise the new one.
    ASSERT_TRUE(serveUntil([&] { return painterCalls > callsBefore && screenPixel(105, 105) == kWhite; }));
    EXPECT_EQ(kBlue, screenPixel(2, 2));

    onProgramThread([] {
        gw->setPainter(nullptr);
        gw->repaint();
    });
    ASSERT_TRUE(serveUntil([] { return screenPixel(2, 2) == kWhite; }));
    const int callsAfterRemoval = painterCalls;
    onProgramThread([] { gw->repaint(); });
    // That something does not happen cannot be polled for, so the event loop is served for a fixed
    // time.
    serveFor(50);
    EXPECT_EQ(callsAfterRemoval, painterCalls);
}

namespace {

// Leaves a saved state, a colour and a font behind on purpose, without restoring them. The
// parameter hides the fixture's window of the same name.
void paintInRedBoldSerif(GWindow& gw) {
    gw.saveGraphicsState();
    gw.setColor("RED");
    gw.setFont("Serif-Bold-30");
    gw.fillRect(490, 0, 5, 5);
}

}  // namespace

TEST_F(WindowTest, PainterStateNeverLeaksIntoTheProgram) {
    onProgramThread([] { gw->setPainter(paintInRedBoldSerif); });
    std::atomic<bool> drawing{true};
    std::vector<int> colors;
    std::thread program([&] {
        gw->setColor("GREEN");
        // The repaints and short sleeps let painter calls fall between the program's drawing
        // calls. A rectangle of size 0 by 0 still marks one pixel, so 300 rounds cover x = 0 to 99
        // three times and leave exactly 100 green pixels in row 100.
        for (int i = 0; i < 300; i++) {
            repaint();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            gw->fillRect(i % 100, 100, 0, 0);
        }
        colors.push_back(convertColorToRGB(gw->getColor()));
        drawing = false;
    });
    while (drawing) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    program.join();
    onProgramThread([] {
        EXPECT_EQ("Default-10", gw->getFont());
        // The painter's saveGraphicsState must not stay on the program's stack, so restoring here
        // has to find it empty.
        EXPECT_EQ("pop: Attempting to pop an empty stack", errorMessageOf([] { gw->restoreGraphicsState(); }));
        gw->setPainter(nullptr);
    });
    EXPECT_EQ(std::vector<int>{0x00FF00}, colors);
    EXPECT_EQ(100, countPixels(0x00FF00, 0, 100, 100, 1));
    EXPECT_EQ(kWhite, bufferPixel(492, 2));
}

TEST_F(WindowTest, RepaintStillWorksAfterTheLastWindowObjectIsGone) {
    onProgramThread([] {
        {
            // The inner block destroys this object before the free function repaint runs, which
            // must still show what it drew.
            GWindow shortLived;
            shortLived.fillRect(50, 50, 3, 3);
        }
        repaint();
    });
    EXPECT_TRUE(serveUntil([] { return screenPixel(51, 51) == kBlack; }));
}

TEST_F(WindowTest, TitleIsStoredAtOnceAndShownByTheWindow) {
    onProgramThread([] {
        EXPECT_EQ("Graphics Window", gw->getWindowTitle());
        gw->setWindowTitle("Demo");
        EXPECT_EQ("Demo", gw->getWindowTitle());
    });
    // The title on the window follows through the event loop, so it is polled for, while
    // getWindowTitle answers at once.
    EXPECT_TRUE(serveUntil([] { return gbackend::shownTitle() == "Demo"; }));
}

TEST_F(WindowTest, ScreenResolutionIsTheOneReadWhenTheWindowWasMade) {
    EXPECT_GT(getScreenResolution(), 0);
    EXPECT_GT(getYResolution(), 0);
    EXPECT_GT(getScreenWidth(), 0);
    EXPECT_GT(getScreenHeight(), 0);
}

TEST_F(WindowTest, PauseUpdatesTheScreenAndRejectsNegativeTimes) {
    onProgramThread([] { gw->fillRect(30, 30, 2, 2); });
    std::string message;
    onProgramThread([&] {
        message = errorMessageOf([] { pause(-1); });
        // No repaint is called here, so the black pixel can reach the screen only through pause,
        // even with a time of zero.
        pause(0);
    });
    EXPECT_EQ("Cannot call pause() with a negative value", message);
    EXPECT_TRUE(serveUntil([] { return screenPixel(31, 31) == kBlack; }));
}

#ifdef SYS_pause
// Whether the thread is stopped in pause(), read from /proc.
bool stoppedInPause(pid_t thread) {
    // The file begins with the number of the system call the thread is blocked in, or with a word
    // when it is running. If it cannot be read, the answer is false.
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string number;
    return file >> number && number == std::to_string(SYS_pause);
}
#endif

TEST_F(WindowTest, OnceTerminatingOnlyTheEndingThreadGoesOnDrawing) {
#ifndef SYS_pause
    GTEST_SKIP() << "no pause system call to wait for on this machine";
#else
    // This style runs the test anew in a fresh process, instead of just forking one that already
    // has several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells who got through: 3 means the other thread passed its drawing call, 7
    // that the ending thread did, as it should. The pattern also demands empty error output.
    EXPECT_EXIT(
        {
            beginTermination();
            std::atomic<pid_t> drawer{0};
            std::thread([&] {
                // Zero stands for a thread that has not started yet, so the loop below waits for
                // the id first and then for the thread to stop.
                drawer = static_cast<pid_t>(syscall(SYS_gettid));
                gw->getWidth();
                _exit(3);  // a drawing thread must never get past the drawing call
            }).detach();
            while (drawer == 0 || !stoppedInPause(drawer)) std::this_thread::yield();
            gw->getWidth();
            _exit(7);
        },
        ::testing::ExitedWithCode(7), "^$");
#endif
}

TEST_F(WindowTest, FailingPainterIsReportedAndReleasesTheLock) {
    const int callsBefore = painterCalls;
    // Capturing has to start before the painter is set, or its message could be missed.
    testing::internal::CaptureStderr();
    onProgramThread([] {
        gw->setPainter(paintWithBadFont);
        gw->repaint();
    });
    ASSERT_TRUE(serveUntil([&] { return painterCalls > callsBefore; }));
    EXPECT_EQ("Error: Illegal style: Heavy\n", testing::internal::GetCapturedStderr());
    // These calls would hang if the failed painter still held the lock. The font must also be
    // unchanged, and the 0 by 0 rectangle marks the pixel checked below.
    onProgramThread([] {
        gw->setPainter(nullptr);
        gw->fillRect(0, 0, 0, 0);
        EXPECT_EQ("Default-10", gw->getFont());
    });
    EXPECT_EQ(kBlack, bufferPixel(0, 0));
}

TEST_F(WindowTest, ExitGraphicsEndsTheApplication) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitGraphics(), ::testing::ExitedWithCode(0), "^$");
}

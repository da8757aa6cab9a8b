/*
 * Runs window tests on two threads: the test's own thread owns the Qt application and serves its
 * event loop, while drawing code runs on a short-lived program thread. SetUpTestSuite starts the
 * application before it makes the shared window, as onProgramThread needs an event loop to serve.
 * Checks that depend on the screen then poll with serveUntil or wait with serveFor, and read
 * pixels through the backend.
 */
#include "windowfixture.h"

#include "errorexpect.h"
#include "gbackend.h"
#include "gplatform.h"

#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Keeps Qt's notes about the runtime folder out of the output that tests read.
void dropRuntimeFolderNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Other messages still go to standard error, where a test that expects empty output will
    // notice them.
    if (message.startsWith(QLatin1String("QStandardPaths:"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void startApplication() {
    if (qApp != nullptr) return;
    // Qt picks its platform when the application is constructed, so this must come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(dropRuntimeFolderNotes);
    // QApplication keeps references to argc and argv, so they have to outlive this function.
    static int argc = 1;
    static char name[] = "graphics-window-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

namespace {

/// Ends the application after the last test, so the font system lets go of its memory.
class ApplicationEnd : public ::testing::Environment {
public:
    void TearDown() override { delete qApp; }
};

// Registered during static initialisation, before the tests run; the test framework takes
// ownership of the object.
const auto* const applicationEnd = ::testing::AddGlobalTestEnvironment(new ApplicationEnd);

}  // namespace

void onProgramThread(const std::function<void()>& action) {
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    std::thread program([&] {
        try {
            action();
        } catch (...) {
            // An exception leaving the thread's function would end the process, so it is kept and
            // rethrown after the join.
            failure = std::current_exception();
        }
        finished = true;
    });
    while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    program.join();
    // Handles what the action queued just before it finished.
    QCoreApplication::processEvents();
    if (failure) std::rethrow_exception(failure);
}

std::string programErrorOf(const std::function<void()>& action) {
    std::string message;
    onProgramThread([&] { message = errorMessageOf(action); });
    return message;
}

bool serveUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the time, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void serveFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Once more after the time is up: a timer due by then has fired, however late this thread ran.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int bufferPixel(int x, int y) { return gbackend::pixelAt(false, x, y); }

int screenPixel(int x, int y) { return gbackend::pixelAt(true, x, y); }

int countPixels(int rgb, int x, int y, int width, int height) {
    int count = 0;
    for (int row = y; row < y + height; row++) {
        for (int column = x; column < x + width; column++) count += bufferPixel(column, row) == rgb;
    }
    return count;
}

GWindow* WindowTest::gw = nullptr;

void WindowTest::SetUpTestSuite() {
    startApplication();
    // The window is made once and kept for later suites.
    if (gw == nullptr) onProgramThread([] { gw = new GWindow(); });
}

void WindowTest::SetUp() {
    _errorsAreCatchable = true;
    onProgramThread([] {
        gw->clear();
        gw->setColor("BLACK");
        GEvent drained;
        while (getNextEvent(drained)) {}
    });
}

// The library's console frame refers to the program body.
int Main() { return 0; }

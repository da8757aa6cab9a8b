/*
 * Runs a caller's action on a new thread while the calling thread handles Qt events until it ends;
 * the application and its one window are made on the first call and kept for the rest of the
 * process.
 */
#include "windowharness.h"

#include "error.h"

#include <QApplication>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

GWindow* window = nullptr;

void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void runServed(const std::function<void()>& action) {
    std::atomic<bool> finished{false};
    std::thread program([&] {
        _errorsAreCatchable = true;
        action();
        finished = true;
    });
    while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    program.join();
    // Handles events the action posted just before it finished, which the loop may have missed.
    QCoreApplication::processEvents();
}

}  // namespace

void onProgramThread(const std::function<void()>& action) {
    if (qApp == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler(quietMessages);
        // QApplication refers to argc and argv for its whole life, so they must outlive this call.
        static int argc = 1;
        static char name[] = "tarvo-fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        runServed([] { window = new GWindow(200, 100); });
    }
    runServed(action);
}

GWindow& fuzzWindow() { return *window; }

// The library's console frame refers to the program body.
int Main() { return 0; }

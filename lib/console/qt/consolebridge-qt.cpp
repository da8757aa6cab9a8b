// The bridge from portable code to the console window: every request is
// carried out on the UI thread; callers on other threads do not wait.
#include "consolebackend.h"

#include "ConsoleTextView-qt.h"
#include "ConsoleWindow-qt.h"
#include "Glue-qt.h"

#include <QThread>

#include <cstdlib>
#include <functional>
#include <unistd.h>

std::atomic<bool> gAppTerminating{false};

namespace {

// Reads gConsoleView without a check, so callers must rule out null first.
bool onUiThread() { return QThread::currentThread() == gConsoleView->thread(); }

// Drops the request when there is no console view. On the UI thread the request has run by the
// time this returns; from another thread Qt keeps its own copy of the function, so requests must
// capture by value.
void runOnUiThread(const std::function<void()>& request) {
    if (gConsoleView == nullptr) return;
    if (onUiThread()) {
        request();
    } else {
        QMetaObject::invokeMethod(gConsoleView, request, Qt::QueuedConnection);
    }
}

}  // namespace

void mmSetConsoleProps(int points, int width, int height) {
    runOnUiThread([=] { gConsoleView->setConsoleProps(points, width, height); });
}

void mmSetConsoleOutputLimit(int maxLines, int maxMegabytes) {
    runOnUiThread([=] { gConsoleView->setOutputLimit(maxLines, consoleCharactersIn(maxMegabytes)); });
}

void CocoaConsoleResize(int x, int y, int width, int height) {
    runOnUiThread([=] {
        // The cast yields null when the view sits in some other kind of window, and the resize is
        // then skipped.
        if (auto* window = dynamic_cast<ConsoleWindow*>(gConsoleView->window())) {
            window->setFrameFromBottomLeft(x, y, width, height);
        }
    });
}

void showConsoleWithoutFocus() {
    runOnUiThread([] { gConsoleView->orderFront(); });
}

// Does not return on any path. pause() comes back after each handled signal, so the loop holds a
// calling program thread until the UI thread ends the process.
void TerminateApp() {
    if (gConsoleView == nullptr) {
        beginTermination();
        std::exit(0);
    }
    if (onUiThread()) Glue::terminate();
    QMetaObject::invokeMethod(
        gConsoleView, [] { Glue::terminate(); }, Qt::QueuedConnection);
    while (true) pause();
}

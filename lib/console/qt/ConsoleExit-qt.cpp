// exit() for the console run. The exit handlers tear down the toolkit's
// global state, so they must run on the UI thread, with its event loop
// stopped, never beside it. This definition takes the place of the C
// library's exit, which it calls in the end.
#include "ConsoleExit-qt.h"

#include "ConsoleSystem-qt.h"

#include <QObject>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<QObject*> uiReceiver{nullptr};
pthread_t uiThread;
// Set once with the receiver; reached through pointers so that programs linking only this exit get nothing more.
void (*endProcess)(int) = nullptr;
bool (*endingDecided)() = nullptr;
std::atomic<bool> exiting{false};

[[noreturn]] void waitForever() {
    while (true) pause();
}

}  // namespace

void libraryExit(int status) {
    static const ExitFunction real = systemExit();
    if (real != nullptr) real(status);
    std::fflush(nullptr);
    _exit(status);
}

void handExitsToThisThread(QObject* receiver, void (*end)(int status), bool (*decided)()) {
    uiThread = pthread_self();
    endProcess = end;
    endingDecided = decided;
    uiReceiver = receiver;
}

extern "C" void exit(int status) noexcept {
    QObject* receiver = uiReceiver;
    if (receiver == nullptr) libraryExit(status);
    if (pthread_equal(pthread_self(), uiThread)) {
        exiting = true;
        endProcess(status);
    }
    // After a crash or once the run is ending, the process ends as that decides.
    if (endingDecided() || exiting.exchange(true)) waitForever();
    QMetaObject::invokeMethod(
        receiver, [status] { endProcess(status); }, Qt::QueuedConnection);
    // A UI thread that cannot take the request in time: end without the handlers.
    const timespec step{0, 10 * 1000 * 1000};
    for (int i = 0; i < 500; i++) {
        if (endingDecided()) waitForever();
        nanosleep(&step, nullptr);
    }
    std::fflush(nullptr);
    _exit(status);
}

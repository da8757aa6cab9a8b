// exit() for the console run. The exit handlers tear down the toolkit's
// global state, so they must run on the UI thread, with its event loop
// stopped, never beside it. This definition takes the place of the C
// library's exit, which it calls in the end.
#include "ConsoleExit-qt.h"

#include <QObject>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace {

using ExitFunction = void (*)(int);

std::atomic<QObject*> uiReceiver{nullptr};
void (*prepareExit)() = nullptr;
pthread_t uiThread;
std::atomic<bool> exiting{false};

[[noreturn]] void libraryExit(int status) {
    static const auto real = reinterpret_cast<ExitFunction>(dlsym(RTLD_NEXT, "exit"));
    if (real != nullptr) real(status);
    std::fflush(nullptr);
    _exit(status);
}

[[noreturn]] void exitOnUiThread(int status) {
    if (prepareExit != nullptr) prepareExit();
    libraryExit(status);
}

[[noreturn]] void waitForever() {
    while (true) pause();
}

}  // namespace

void handExitsToThisThread(QObject* receiver, void (*prepare)()) {
    uiThread = pthread_self();
    prepareExit = prepare;
    uiReceiver = receiver;
}

extern "C" void exit(int status) noexcept {
    QObject* receiver = uiReceiver;
    if (receiver == nullptr) libraryExit(status);
    // On the UI thread, an exit called from an exit handler goes on as the C library's does.
    if (pthread_equal(pthread_self(), uiThread)) {
        exiting = true;
        exitOnUiThread(status);
    }
    if (exiting.exchange(true)) waitForever();
    QMetaObject::invokeMethod(
        receiver, [status] { exitOnUiThread(status); }, Qt::QueuedConnection);
    // A UI thread that cannot take the request in time: end without the handlers.
    const timespec step{0, 10 * 1000 * 1000};
    for (int i = 0; i < 500; i++) nanosleep(&step, nullptr);
    std::fflush(nullptr);
    _exit(status);
}

// The end of a console run. Exit handlers run on the UI thread, where the
// toolkit's own handlers expect to run, with its event loop stopped so that
// no handler meets a window half torn down; a watchdog bounds them.
#include "ConsoleEnding-qt.h"

#include "ConsoleCrash-qt.h"
#include "ConsoleExit-qt.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

extern "C" {
// The executable's own handle: its handlers are the program's and the library's, not the toolkit's.
extern void* __dso_handle __attribute__((__visibility__("hidden")));
void __cxa_finalize(void* dso);
}

namespace {

constexpr auto kFlushBound = std::chrono::seconds(1);

int terminalFd = STDERR_FILENO;
void (*prepareEnding)() = nullptr;
std::atomic<bool> bodyEnded{false};
std::atomic<bool> begun{false};

void writeToTerminal(const std::string& text) {
    if (write(terminalFd, text.data(), text.size()) < 0) return;
}

void begin() {
    begun = true;
    // Output still buffered by the program has no reader any more.
    std::signal(SIGPIPE, SIG_IGN);
    if (prepareEnding != nullptr) prepareEnding();
}

void startWatchdog() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(kExitHandlerSeconds));
        writeToTerminal("Error: the program's exit handlers did not finish within " +
                        std::to_string(kExitHandlerSeconds) + " seconds\n");
        _exit(1);
    }).detach();
}

// The program may hold a stream's lock for good (blocked, or stopped by a crash), so the flush has a bound.
[[noreturn]] void flushStreamsAndEnd(int status) {
    std::thread([status] {
        std::fflush(nullptr);
        _exit(status);
    }).detach();
    std::this_thread::sleep_for(kFlushBound);
    _exit(status);
}

}  // namespace

void prepareConsoleEnding(int fd, void (*prepare)()) {
    terminalFd = fd;
    prepareEnding = prepare;
}

void programBodyEnded() { bodyEnded = true; }

bool consoleEndingBegun() { return begun; }

void endConsoleRun(int status) {
    if (programCrashed()) {
        begin();
        _exit(status);
    }
    if (!bodyEnded) {
        // The program is still at work: destroying its objects under it would crash it mid-step.
        begin();
        flushStreamsAndEnd(status);
    }
    exitWithHandlers(status);
}

void exitWithHandlers(int status) {
    // An exit handler that calls exit goes on as the C library's does.
    if (begun.exchange(true)) libraryExit(status);
    begin();
    startWatchdog();
    // The program's own handlers first, while the toolkit they may call into is whole.
    __cxa_finalize(&__dso_handle);
    libraryExit(status);
}

// Console bridge for builds without a console window.
#include "consolebackend.h"

#include <cstdlib>
#include <unistd.h>

std::atomic<bool> gAppTerminating{false};

namespace {

thread_local bool endingHere = false;

}  // namespace

void beginTermination() {
    endingHere = true;
    gAppTerminating = true;
}

void waitIfTerminating() {
    if (!gAppTerminating || endingHere) return;
    while (true) pause();
}

void mmSetConsoleProps(int, int, int) {}

void CocoaConsoleResize(int, int, int, int) {}

void mmSetConsoleOutputLimit(int, int) {}

void TerminateApp() {
    beginTermination();
    std::exit(0);
}

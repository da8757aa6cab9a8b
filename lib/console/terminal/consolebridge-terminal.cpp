// Console bridge for builds without a console window.
#include "consolebackend.h"

#include <cstdlib>

std::atomic<bool> gAppTerminating{false};

void mmSetConsoleProps(int, int, int) {}

void CocoaConsoleResize(int, int, int, int) {}

void mmSetConsoleOutputLimit(int, int) {}

void showConsoleWithoutFocus() {}

void TerminateApp() {
    beginTermination();
    std::exit(0);
}

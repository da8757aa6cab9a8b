#ifndef TARVO_PRIVATE_CONSOLEBRIDGE_H
#define TARVO_PRIVATE_CONSOLEBRIDGE_H

#include <atomic>

/// Applies a point size and a text-area size to the console window; does nothing without one.
void mmSetConsoleProps(int pointSize, int pixelWidth, int pixelHeight);

/// Sets the console window's frame; (x, y) is its bottom-left corner, y upwards from the screen's bottom.
void CocoaConsoleResize(int x, int y, int width, int height);

/// Ends the application as the Quit command does.
[[noreturn]] void TerminateApp();

/// Set once the application is about to terminate.
extern std::atomic<bool> gAppTerminating;

#endif

#ifndef TARVO_CONSOLE_CONSOLEBACKEND_H
#define TARVO_CONSOLE_CONSOLEBACKEND_H

// The console's contract with its backends (qt/, terminal/). No toolkit type
// appears here.

#include <atomic>
#include <string>

// ---- Defined by the backend ----

/// Runs mainWrapper() once on a program thread inside the console
/// application, or in the terminal when no window system can be reached; exits.
void CustomApplicationMain(int argc, char** argv);

/// Applies a point size and a text-area size to the console window; does nothing without one.
void mmSetConsoleProps(int pointSize, int pixelWidth, int pixelHeight);

/// Sets the console window's frame; (x, y) is its bottom-left corner, y upwards from the screen's bottom.
void CocoaConsoleResize(int x, int y, int width, int height);

/// Ends the application as the Quit command does.
[[noreturn]] void TerminateApp();

/// Set once the application is about to terminate.
extern std::atomic<bool> gAppTerminating;

// ---- Defined by the portable console, read by the backend ----

/// Console font point size; 18 at load.
extern int pointSize;
/// Console text-area width in screen units; 600 at load.
extern int pixelWidth;
/// Console text-area height in screen units; 300 at load.
extern int pixelHeight;

/// The About panel's version line, with the date the library was compiled.
std::string aboutVersionText();

#endif

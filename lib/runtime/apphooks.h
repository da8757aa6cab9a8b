#ifndef TARVO_RUNTIME_APPHOOKS_H
#define TARVO_RUNTIME_APPHOOKS_H

// What the console and the graphics window ask of each other; neither
// includes the other. The console backend defines the application's calls
// below, and the graphics layer registers how its window is repainted.

#include <atomic>

/// Set once the application is about to terminate (defined by the console backend).
extern std::atomic<bool> gAppTerminating;

/// Sets gAppTerminating; the calling thread is the one that goes on to end the process.
void beginTermination();

/// Once gAppTerminating is set, every thread but the one ending the process waits here for the end.
void waitIfTerminating();

/// Ends the application as the Quit command does (defined by the console backend).
[[noreturn]] void TerminateApp();

/// Sets the console window's frame; (x, y) is its bottom-left corner, y upwards from the
/// screen's bottom (defined by the console backend).
void CocoaConsoleResize(int x, int y, int width, int height);

/// Shows the console window if it is hidden, without giving it the keyboard
/// (defined by the console backend).
void showConsoleWithoutFocus();

namespace apphooks {

/// Registers the graphics window's repaint (while the library loads).
void registerWindowRepaint(void (*repaint)());

/// Repaints the graphics window; does nothing when the program has none.
void repaintWindow();

}  // namespace apphooks

#endif

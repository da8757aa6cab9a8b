#ifndef TARVO_CONSOLE_CONSOLEBACKEND_H
#define TARVO_CONSOLE_CONSOLEBACKEND_H

// The console's contract with its backends (qt/, terminal/). No toolkit type
// appears here.

#include "apphooks.h"

#include <string>
#include <utility>

// ---- Defined by the backend ----

/// Runs mainWrapper() once on a program thread inside the console
/// application, or in the terminal when no window system can be reached; exits.
void CustomApplicationMain(int argc, char** argv);

/// Applies a point size and a text-area size to the console window; does nothing without one.
void mmSetConsoleProps(int pointSize, int pixelWidth, int pixelHeight);

// CocoaConsoleResize, TerminateApp and gAppTerminating: declared in apphooks.h, where the graphics window sees them.

// ---- Defined by the portable console, read by the backend ----

/// Console font point size; 18 at load.
extern int pointSize;
/// Console text-area width in screen units; 600 at load.
extern int pixelWidth;
/// Console text-area height in screen units; 300 at load.
extern int pixelHeight;

/// Lines the console keeps before it drops the oldest; settable with setConsoleOutputLimit.
inline constexpr int kDefaultConsoleMaxLines = 1000000;
/// MiB of text the console keeps before it drops the oldest lines.
inline constexpr int kDefaultConsoleMaxMegabytes = 128;

/// The characters that fill a number of MiB of text at two bytes each.
inline constexpr int consoleCharactersIn(int megabytes) { return megabytes * (1 << 19); }

/// Largest megabyte count whose characters still fit the console's int count.
inline constexpr int kMaxConsoleMegabytes = 2047;

/// Applies the console's output limit; does nothing without a console window.
void mmSetConsoleOutputLimit(int maxLines, int maxMegabytes);

/// The output limit the environment variable CONSOLE_OUTPUT_LIMIT ("LINES,MEGABYTES") sets, or the default;
/// a malformed value is reported on standard error and the default kept.
std::pair<int, int> consoleOutputLimitFromEnvironment();

/// The About panel's version line, with the library's build date (SOURCE_DATE_EPOCH's, else the configure date).
std::string aboutVersionText();

#endif

#ifndef TARVO_CONSOLE_CONSOLE_H
#define TARVO_CONSOLE_CONSOLE_H

/// \file
/// The console window's font and size.

#include <string>

/// Sets the console font's point size from a "name-size" description and applies the console properties.
/// \example_of{strings,console}
void setConsoleFont(const std::string& font);

/// Sets the console text area to width by height (each rounded by adding 0.5 and truncating) and applies it.
/// \example_of{strings,console}
void setConsoleSize(double width, double height);

/// Keeps at most maxLines lines and maxMegabytes MiB of text in the console, dropping the oldest lines beyond either
/// with a grey "[earlier output trimmed]" line on top; both must be at least 1 (default 1000000 lines, 128 MiB).
/// \example_of{strings,console}
void setConsoleOutputLimit(int maxLines, int maxMegabytes);

#endif

#ifndef TARVO_CONSOLE_QT_CONSOLECRASH_QT_H
#define TARVO_CONSOLE_QT_CONSOLECRASH_QT_H

#include <string>

class ConsoleTextView;

/// From now on a crash on any thread but the calling (UI) one is shown in view in red,
/// followed by the closing prompt; RETURN then ends with 128 + the signal. A crash on the
/// UI thread writes its line to terminalFd and ends the process.
void showCrashesInConsole(ConsoleTextView* view, int terminalFd);

/// From the program thread: shows line in red after everything written so far, then the
/// closing prompt; RETURN then ends with status.
void finishWithFailure(const std::string& line, int status);

/// Whether a crash has been reported in the window.
bool programCrashed();

/// The signal of the crash reported in the window, or 0.
int programCrashSignal();

#endif

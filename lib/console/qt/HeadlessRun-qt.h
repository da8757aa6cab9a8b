#ifndef TARVO_CONSOLE_QT_HEADLESSRUN_QT_H
#define TARVO_CONSOLE_QT_HEADLESSRUN_QT_H

#include <sys/types.h>

#include <cstddef>

class ConsoleTextView;

// The console side of a run under tarvo-run. Each function does nothing in
// an ordinary run.

/// Loads the input lines and arranges for the run to be recorded when it ends or times out.
void startHeadlessRun(ConsoleTextView* view);
/// A refill of standard input (program thread): answers up to count bytes of the
/// next input line and its newline, shown in the console in input colour; 0 when
/// no line is left (end of input); -1 in an ordinary run. A line longer than
/// count is answered over several refills, counted as one read.
ssize_t headlessRead(char* buffer, size_t count);
/// The body has returned and the closing prompt is out (program thread): RETURN follows.
void headlessProgramFinished();
/// Writes the recording: transcript, window picture, the last error line (UI thread, once).
void recordHeadlessRun();

#endif

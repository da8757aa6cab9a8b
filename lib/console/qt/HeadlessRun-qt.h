#ifndef TARVO_CONSOLE_QT_HEADLESSRUN_QT_H
#define TARVO_CONSOLE_QT_HEADLESSRUN_QT_H

class ConsoleTextView;

// The console side of a run under tarvo-run. Each function does nothing in
// an ordinary run.

/// Loads the input lines and arranges for the run to be recorded when it ends or times out.
void startHeadlessRun(ConsoleTextView* view);
/// The program is about to block reading standard input (program thread):
/// types the next input line into the console; true when none is left, so the read sees end-of-file.
bool headlessReadWillBlock();
/// The body has returned and the closing prompt is out (program thread): RETURN follows.
void headlessProgramFinished();
/// Writes the recording: transcript, window picture, the last error line (UI thread, once).
void recordHeadlessRun();

#endif

#ifndef TARVO_CONSOLE_QT_CONSOLESTDIO_QT_H
#define TARVO_CONSOLE_QT_CONSOLESTDIO_QT_H

#include <sys/types.h>

#include <cstddef>

class ConsoleTextView;

/// UI-side pipe ends: [0] input write end, [1] output read end, [2] error read end.
extern int gPipesToClose[3];

/// Points standard output, error and input at three pipes, installs the intercepts and hands the ends to view.
void ConnectConsoleToStdio(ConsoleTextView* view);

/// Standard input refill: brings the console forward, flushes standard output, then reads; in a headless run,
/// answers the input file's lines instead.
ssize_t patched_read(void* cookie, char* buffer, size_t count);

/// Shows input a headless run typed in its place among the output: in frames on the output pipe, written after the
/// output before it. False when standard output is not on the console's pipe.
bool writeTypedInput(const char* bytes, size_t count);

/// Records the pipes standard output and error are on now, as the console's own.
void rememberConsolePipes();

/// Standard error write: flushes standard output, then sends the text in error frames on the output pipe while both
/// streams are on the console's pipes, else writes it to descriptor 2.
ssize_t patched_errwrite(void* cookie, const char* buffer, size_t count);

/// A signal handler that does nothing.
void no_op(int signal);

#endif

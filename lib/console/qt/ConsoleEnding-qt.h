#ifndef TARVO_CONSOLE_QT_CONSOLEENDING_QT_H
#define TARVO_CONSOLE_QT_CONSOLEENDING_QT_H

/// Seconds the program's exit handlers may take before the process ends without them.
constexpr int kExitHandlerSeconds = 5;

/// Where the ending reports exit handlers that overstay; prepare runs first at every ending, on the UI thread.
void prepareConsoleEnding(int terminalFd, void (*prepare)());

/// From the program thread: its body is over (returned or failed), so ending may run the exit handlers.
void programBodyEnded();

/// Whether an ending has begun; later exits wait for it.
bool consoleEndingBegun();

/// On the UI thread: ends the process with status. After a crash nothing more runs, as when a process dies
/// of a signal; while the program body still runs only the C streams are flushed; otherwise as exitWithHandlers.
[[noreturn]] void endConsoleRun(int status);

/// On the UI thread, with its event loop stopped: the program's exit handlers and static destructors, then the
/// library's exit (the toolkit's and the C library's handlers, every C stream flushed), within a time bound.
[[noreturn]] void exitWithHandlers(int status);

#endif

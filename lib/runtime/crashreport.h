#ifndef TARVO_RUNTIME_CRASHREPORT_H
#define TARVO_RUNTIME_CRASHREPORT_H

// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), or on Windows the
// structured exceptions of faults, become one line "Error: the program crashed:
// <what>". Everything here that runs inside the handler is async-signal-safe.

#include "os/oscrash.h"

#include <csignal>
#include <cstddef>

/// Room for the longest crash line, newline included.
constexpr size_t kCrashMessageSize = 160;

/// Writes the crash line for cause (with its newline) into buffer; answers its length.
size_t formatCrashMessage(char* buffer, size_t size, const os::CrashCause& cause);

/// Shows a crash somewhere other than the terminal; runs inside the signal handler.
using CrashReporter = void (*)(int signal, const char* message, size_t length);

/// Installs the crash handler. A crash on a program thread (one that carries the calling
/// thread's name and does not report to the terminal) goes to reporter, and that thread
/// stops for good; any other crash, and every crash when reporter is null, writes the line
/// to terminalFd and ends the process with the same signal.
void installCrashHandlers(int terminalFd, CrashReporter reporter);

/// Gives the calling thread its own stack for the crash handler, so a stack overflow is reported too.
void useAlternateSignalStack();

/// Makes a crash on the calling thread end the process even when a reporter is installed.
void reportCrashesOnTerminal();

#endif

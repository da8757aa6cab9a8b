#pragma once
// Crashes as the operating system reports them: fatal signals (posix/) or structured
// exceptions (win32/); the stack the handler runs on; the calling thread's name.

#include <cstddef>
#include <cstdint>

namespace os {

/// What went wrong, in the terms of the crash line.
struct CrashCause {
    enum class Kind {
        Abort,
        SentAsSignal,  // sent by a process (kill), not by a fault
        DivisionByZero,
        IntegerOverflow,
        ArithmeticError,
        IllegalInstruction,
        BadAccess,
        StackOverflow
    };
    Kind kind = Kind::Abort;
    int signal = 0;         // the signal (SIGSEGV, ...): on Windows the C library's number for the exception
    uintptr_t address = 0;  // BadAccess: the address
};

/// Runs on the crashed thread, on a stack of its own where the system gives one, and may do
/// only what a signal handler may. context is the crashed code's registers (a ucontext_t or
/// a CONTEXT) or null.
using CrashHandler = void (*)(const CrashCause& cause, void* context);

/// From now on every crash in the process goes to handler.
void installCrashHandler(CrashHandler handler);

/// Gives the calling thread room for the crash handler, so that a stack overflow is reported too.
void prepareThreadForCrashes();

/// In the handler: makes the crash end the process as it would have without a handler (the
/// same signal or exception code), at the latest when the handler returns.
void crashWithoutHandler(const CrashCause& cause);

/// In the handler: stops the calling thread for good.
[[noreturn]] void stopThreadForever();

/// The calling thread's name (15 bytes at most); false when the system keeps none. Safe in the handler.
bool threadName(char (&name)[17]);

/// In the handler: writes out what the C library holds of standard output, with plain writes.
void writeHeldStandardOutput();

/// Writes all of bytes to the descriptor fd, giving up at the first failure. Safe in the handler.
void writeAll(int fd, const char* bytes, size_t count);

}  // namespace os

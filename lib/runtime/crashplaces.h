#ifndef TARVO_RUNTIME_CRASHPLACES_H
#define TARVO_RUNTIME_CRASHPLACES_H

// The places of a crash. The handler keeps only a copy of the crashed code's
// registers; the stack is walked and named later in a child process, while
// the crashed thread is stopped (its stack is still there) or the handler
// waits for the child.

#include "failureplaces.h"

/// In the crash handler: keeps the registers of the first crash (context is a ucontext_t). Async-signal-safe.
void keepCrashContext(void* context);

/// In the crash handler, after the message: writes the places of the crash to fd. Async-signal-safe.
void writeCrashPlaces(int fd);

/// The places of the crash kept, for a thread other than the crashed one; none when none was kept.
FailurePlaces crashPlaces();

#endif

#ifndef TARVO_RUNTIME_CRASHPLACES_H
#define TARVO_RUNTIME_CRASHPLACES_H

// The call chain of a crash, taken inside the crash handler. Everything here
// but prepareCrashPlaces() and crashChain() is async-signal-safe.

#include "callchain.h"

/// Gets ready to take crash chains; false when a sanitizer's run-time is in the program, whose
/// own crash report should stand instead of the library's.
bool prepareCrashPlaces();

/// First thing in the crash handler: when the handler was entered by a fault while a chain was
/// being taken on this thread, the taking stops there and the handler goes on with what it has.
void leaveFaultedCapture();

/// Takes the chain of the first crash from the handler's context (a ucontext_t).
void captureCrashChain(void* context);

/// From the handler: writes the places of the crash to fd.
void writeCrashPlaces(int fd);

/// The chain of the crash, or null when none was taken.
const CallChain* crashChain();

#endif

#pragma once
// What a fatal signal says of the crash; for the crash handler and its tests.

#include "os/oscrash.h"

#include <csignal>

namespace os {

/// The cause of a fatal signal with its information; stackLow is the lowest address of the
/// crashed thread's stack (0 when not known), to tell a stack overflow from other bad accesses.
CrashCause causeOfSignal(int signal, const siginfo_t* info, uintptr_t stackLow);

}  // namespace os

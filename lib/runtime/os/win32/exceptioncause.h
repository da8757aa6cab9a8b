#pragma once
// What a structured exception says of the crash; for the crash handler and its tests.

#include "os/oscrash.h"

#include <windows.h>

namespace os {

/// The cause of a fault's exception; false for exceptions that are not faults (a C++ throw, a debugger's).
bool causeOfException(const EXCEPTION_RECORD* record, CrashCause& cause);

/// The status a process ends with when cause kills it.
unsigned exitCodeOf(const CrashCause& cause);

}  // namespace os

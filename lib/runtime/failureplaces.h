#ifndef TARVO_RUNTIME_FAILUREPLACES_H
#define TARVO_RUNTIME_FAILUREPLACES_H

// The places shown under a failure's message. Symbols are loaded only once a
// failure has happened, in a child process: whatever goes wrong there (a
// broken heap, a lock held by a stopped thread, bad debug information) costs
// at most the places, never the message or the exit status.

#include "callchain.h"

#include <exception>
#include <string>
#include <vector>

/// The places of a failure: the lines shown under its message and the records for tarvo-run.
struct FailurePlaces {
    std::string text;                  // each line ends in a newline; "" when none is known
    std::vector<std::string> records;  // "function<TAB>file<TAB>line", innermost first
};

/// The places of chain.
FailurePlaces describeChain(const CallChain& chain);

/// The places of the code a signal interrupted, from a copy of the signal's context, while
/// that code's thread stays stopped. The child is made without the C library's fork
/// preparations, which may wait for locks the crashed thread holds.
FailurePlaces describeSignal(void* context);

/// The places of the throw that made exception, or none when it is not known.
FailurePlaces placesOfException(const std::exception_ptr& exception);

/// Writes the places of the code a signal interrupted to fd, from a copy of the signal's
/// context. Async-signal-safe: for the crash handler.
void writePlacesFromSignal(void* context, int fd);

/// Writes places.text to standard error (after flushing standard output) and sends the
/// records to tarvo-run.
void showPlaces(const FailurePlaces& places);

/// Sends the records to tarvo-run, one "place" line each; does nothing in an ordinary run.
void reportPlaces(const FailurePlaces& places);

/// Whether the program was built with AddressSanitizer, ThreadSanitizer or UndefinedBehaviorSanitizer.
bool sanitizerRuntimePresent();

#endif

// No places are named on Windows (no unwinder or debug-information reader is
// loaded there): every failure shows its message alone.
#include "failureplaces.h"

FailurePlaces describeChain(const CallChain&) { return FailurePlaces{}; }

FailurePlaces describeSignal(void*) { return FailurePlaces{}; }

void writePlacesFromSignal(void*, int) {}

bool sanitizerRuntimePresent() { return false; }

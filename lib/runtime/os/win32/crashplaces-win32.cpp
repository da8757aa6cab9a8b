// No places are named on Windows: the crash line stands alone.
#include "crashplaces.h"

void keepCrashContext(void*) {}

void writeCrashPlaces(int) {}

FailurePlaces crashPlaces() { return FailurePlaces{}; }

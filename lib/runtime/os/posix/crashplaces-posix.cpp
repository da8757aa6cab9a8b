// The crash handler's part: a copy of the registers, taken once.
#include "crashplaces.h"

#include <atomic>
#include <cstring>
#include <ucontext.h>

namespace {

ucontext_t crashContext;
std::atomic<bool> claimed{false};
std::atomic<bool> kept{false};

}  // namespace

void keepCrashContext(void* context) {
    if (context == nullptr || claimed.exchange(true)) return;
    std::memcpy(&crashContext, context, sizeof crashContext);
    kept = true;
}

void writeCrashPlaces(int fd) {
    if (kept) writePlacesFromSignal(&crashContext, fd);
}

FailurePlaces crashPlaces() { return kept ? describeSignal(&crashContext) : FailurePlaces{}; }

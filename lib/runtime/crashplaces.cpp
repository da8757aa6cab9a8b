// Taking a crash's call chain inside the signal handler. A corrupt stack may
// fault the walk itself: that fault comes back to the handler, which jumps
// out of the walk and keeps the frames taken so far.
#include "crashplaces.h"

#include "failureplaces.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <libunwind.h>
#include <pthread.h>

namespace {

CallChain chain;
std::atomic<bool> claimed{false};
std::atomic<bool> taken{false};
sigjmp_buf leaveWalk;
thread_local volatile sig_atomic_t walking = 0;

sigset_t faultSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaddset(&set, signal);
    return set;
}

}  // namespace

bool prepareCrashPlaces() {
    // Signal handlers may walk while the same thread is inside libunwind: no shared cache.
    unw_set_caching_policy(unw_local_addr_space, UNW_CACHE_PER_THREAD);
    return !sanitizerRuntimePresent();
}

void leaveFaultedCapture() {
    if (walking == 0) return;
    walking = 0;
    siglongjmp(leaveWalk, 1);
}

void captureCrashChain(void* context) {
    if (context == nullptr || claimed.exchange(true)) return;
    const sigset_t faults = faultSignals();
    if (sigsetjmp(leaveWalk, 1) == 0) {
        walking = 1;
        pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
        takeSignalChain(chain, context);
        walking = 0;
        pthread_sigmask(SIG_BLOCK, &faults, nullptr);
    }
    taken = true;
}

void writeCrashPlaces(int fd) {
    if (taken) writePlacesFromSignal(chain, fd);
}

const CallChain* crashChain() { return taken ? &chain : nullptr; }

// Every thread the program starts gets its stack guarantee from a TLS callback,
// which Windows calls in each new thread before the thread's own work.
#include "threadstart.h"

#include "crashreport.h"

#include <atomic>
#include <windows.h>

namespace {

std::atomic<bool> preparing{false};

void NTAPI onThreadEvent(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH && preparing) useAlternateSignalStack();
}

}  // namespace

// The loader reads the callbacks between the sections .CRT$XLA and .CRT$XLZ.
extern "C" __attribute__((section(".CRT$XLT"), used)) const PIMAGE_TLS_CALLBACK tarvoThreadStartCallback =
    onThreadEvent;

void giveNewThreadsSignalStacks() { preparing = true; }

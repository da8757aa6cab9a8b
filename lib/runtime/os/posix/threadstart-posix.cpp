// pthread_create, taking the C library's place, so that every thread starts
// on its own alternate signal stack.
#include "threadstart.h"

#include "crashreport.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

namespace {

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

std::atomic<bool> wrapping{false};

struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
};

void* startWithSignalStack(void* raw) {
    const ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    useAlternateSignalStack();
    return start.routine(start.argument);
}

CreateFunction libraryCreate() {
    // Under AddressSanitizer its own pthread_create must start the thread, or the thread goes untracked.
    static const auto real = [] {
        void* sanitizer = dlsym(RTLD_DEFAULT, "__interceptor_pthread_create");
        return reinterpret_cast<CreateFunction>(sanitizer != nullptr ? sanitizer : dlsym(RTLD_NEXT, "pthread_create"));
    }();
    return real;
}

}  // namespace

void giveNewThreadsSignalStacks() { wrapping = true; }

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) {
    const CreateFunction real = libraryCreate();
    if (real == nullptr) return EAGAIN;
    if (!wrapping) return real(thread, attributes, routine, argument);
    auto* start = new (std::nothrow) ThreadStart{routine, argument};
    if (start == nullptr) return EAGAIN;
    const int result = real(thread, attributes, startWithSignalStack, start);
    if (result != 0) delete start;
    return result;
}

// Every throw in the process passes here first, so an exception that escapes
// can tell where it was thrown: the C++ runtime's own entry is looked up
// behind this one and called with the same arguments. Looking up a throw's
// chain is here too, so that whatever reports a failure links this entry in
// (a sanitizer's run-time would otherwise satisfy the linker first).
#include "throwsite.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <typeinfo>

extern "C" {
// AddressSanitizer's own step before a throw, when the program has it: this
// entry takes the place of the sanitizer's where its run-time is linked in.
__attribute__((weak)) void __asan_handle_no_return();
}

namespace {

struct ThrowRecord {
    const void* object = nullptr;
    CallChain chain;
};
thread_local ThrowRecord lastThrow;

using ThrowEntry = void (*)(void*, std::type_info*, void (*)(void*));

void cannotThrow(void*, std::type_info*, void (*)(void*)) { std::abort(); }

ThrowEntry runtimeThrow() {
    static const ThrowEntry found = reinterpret_cast<ThrowEntry>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return found != nullptr ? found : cannotThrow;
}

// Records where object is being thrown from.
void recordThrow(const void* object) {
    // The handler may still read errno, as it was at the throw.
    const int savedErrno = errno;
    lastThrow.object = object;
    takeChainHere(lastThrow.chain);
    errno = savedErrno;
}

}  // namespace

const CallChain* throwChainOf(const std::exception_ptr& exception) {
    // libstdc++'s exception_ptr holds just the thrown object's address.
    static_assert(sizeof(std::exception_ptr) == sizeof(void*), "exception_ptr is one pointer");
    const void* object = *reinterpret_cast<const void* const*>(&exception);
    if (object == nullptr || object != lastThrow.object) return nullptr;
    return &lastThrow.chain;
}

extern "C" void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
    recordThrow(object);
    if (&__asan_handle_no_return != nullptr) __asan_handle_no_return();
    // Not declared noreturn, so this is a jump rather than a call: the exception's
    // unwinding has no frame of this entry to pass through.
    runtimeThrow()(object, type, destructor);
}

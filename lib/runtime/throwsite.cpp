// Every throw in the process passes here first, so an exception that escapes
// can tell where it was thrown: the C++ runtime's own entry is looked up
// behind this one and called with the same arguments.
#include "callchain.h"

#include <cstdlib>
#include <dlfcn.h>
#include <typeinfo>

extern "C" {
// AddressSanitizer's own step before a throw, when the program has it: this
// entry takes the place of the sanitizer's where its run-time is linked in.
__attribute__((weak)) void __asan_handle_no_return();
}

namespace {

using ThrowEntry = void (*)(void*, std::type_info*, void (*)(void*));

ThrowEntry runtimeThrow() {
    static const ThrowEntry found = reinterpret_cast<ThrowEntry>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return found;
}

}  // namespace

extern "C" [[noreturn]] void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
    recordThrow(object);
    if (&__asan_handle_no_return != nullptr) __asan_handle_no_return();
    if (ThrowEntry entry = runtimeThrow()) entry(object, type, destructor);
    std::abort();
}

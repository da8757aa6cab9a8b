// Taking call chains with libunwind. Its local unwinder is loaded at the first
// throw or failure, not linked: linking costs every program's start-up, and
// would put libunwind's copy of the C++ unwinding interface in front of the
// toolchain's.
#include "callchain.h"

#include <cstdint>
#include <dlfcn.h>
#include <ucontext.h>

namespace {

// libunwind 8's x86-64 interface, declared here so that building needs only
// its run-time library (its development package conflicts with LLVM's).
using unw_word_t = uint64_t;
using unw_regnum_t = int;
using unw_context_t = ucontext_t;
struct unw_cursor_t {
    unw_word_t opaque[256];  // libunwind uses 127
};
constexpr unw_regnum_t UNW_REG_IP = 16;
constexpr int UNW_INIT_SIGNAL_FRAME = 1;

// An endless recursion on an 8 MB stack stays well below this.
constexpr unsigned long kMaxFrames = 1ul << 22;

// The local unwinder's entries (libunwind.so names them _ULx86_64_...).
struct Unwinder {
    int (*initLocal)(unw_cursor_t*, unw_context_t*) = nullptr;
    int (*initLocal2)(unw_cursor_t*, unw_context_t*, int) = nullptr;
    int (*step)(unw_cursor_t*) = nullptr;
    int (*getReg)(unw_cursor_t*, unw_regnum_t, unw_word_t*) = nullptr;
    int (*backtrace)(void**, int) = nullptr;

    bool ready() const { return initLocal && initLocal2 && step && getReg && backtrace; }
};

template <typename Function>
void find(void* library, const char* name, Function& entry) {
    entry = reinterpret_cast<Function>(dlsym(library, name));
}

Unwinder loadUnwinder() {
    Unwinder unwinder;
    void* library = dlopen("libunwind.so.8", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return unwinder;
    find(library, "_ULx86_64_init_local", unwinder.initLocal);
    find(library, "_ULx86_64_init_local2", unwinder.initLocal2);
    find(library, "_ULx86_64_step", unwinder.step);
    find(library, "_ULx86_64_get_reg", unwinder.getReg);
    find(library, "unw_backtrace", unwinder.backtrace);
    return unwinder;
}

const Unwinder& unwinder() {
    static const Unwinder loaded = loadUnwinder();
    return loaded;
}

void walk(CallChain& chain, unw_cursor_t& cursor) {
    const Unwinder& u = unwinder();
    for (unsigned long n = 0; n < kMaxFrames; ++n) {
        unw_word_t ip = 0;
        if (u.getReg(&cursor, UNW_REG_IP, &ip) < 0 || ip == 0) return;
        chain.add(ip);
        if (u.step(&cursor) <= 0) return;
    }
}

}  // namespace

void takeSignalChain(CallChain& chain, void* context) {
    chain.clear();
    unw_cursor_t cursor;
    if (!unwinder().ready() ||
        unwinder().initLocal2(&cursor, static_cast<unw_context_t*>(context), UNW_INIT_SIGNAL_FRAME) < 0) {
        return;
    }
    chain.firstIsFaulting = true;
    walk(chain, cursor);
}

__attribute__((noinline)) void takeChainHere(CallChain& chain) {
    chain.clear();
    const Unwinder& u = unwinder();
    if (!u.ready()) return;
    constexpr int kFast = 96;
    void* addresses[kFast];
    const int count = u.backtrace(addresses, kFast);
    if (count < kFast) {
        for (int i = 0; i < count; ++i) chain.add(reinterpret_cast<uintptr_t>(addresses[i]));
        return;
    }
    // Deep: the whole walk.
    ucontext_t context;
    unw_cursor_t cursor;
    if (getcontext(&context) != 0 || u.initLocal(&cursor, reinterpret_cast<unw_context_t*>(&context)) < 0) return;
    walk(chain, cursor);
}

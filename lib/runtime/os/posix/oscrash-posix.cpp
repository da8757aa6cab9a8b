/*
 * Turns fatal POSIX signals into a CrashCause and passes it to the one installed handler.
 * installCrashHandler sets the signal actions for the whole process, while prepareThreadForCrashes
 * works for the calling thread alone, because the alternate stack and the stack's lower bound are
 * thread-local. On a signal, onFatalSignal classifies it through causeOfSignal and calls the
 * handler. crashWithoutHandler puts the default action back so that the signal can end the
 * process.
 */
#include "os/oscrash.h"
#include "os/posix/signalcause.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <pthread.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace os {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAlternateStackSize = 64 * 1024;

CrashHandler crashHandler = nullptr;

// The calling thread's stack, to tell a stack overflow from other bad accesses.
thread_local uintptr_t stackLow = 0;

struct AlternateStack {
    std::unique_ptr<char[]> memory;
    // The destructor's body runs before memory is freed, so the system stops using the alternate
    // stack while it still exists.
    ~AlternateStack() {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
};
thread_local AlternateStack alternateStack;

// A null info counts as sent, so the branches of causeOfSignal after this test can read info
// without checking it.
bool sentByAProcess(const siginfo_t* info) {
    return info == nullptr || info->si_code == SI_USER || info->si_code == SI_TKILL || info->si_code == SI_QUEUE;
}

// With low at 0x10000000, addresses from 0x0FF00000 up to but not including 0x10010000 count as an
// overflow. A low of 0 means the bound is unknown and matches nothing.
bool nearStackEnd(uintptr_t address, uintptr_t low) {
    constexpr uintptr_t kBelow = 1024 * 1024;
    constexpr uintptr_t kAbove = 64 * 1024;
    return low != 0 && address + kBelow >= low && address < low + kAbove;
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    const CrashCause cause = causeOfSignal(signal, info, stackLow);
    if (crashHandler != nullptr) crashHandler(cause, context);
}

}  // namespace

CrashCause causeOfSignal(int signal, const siginfo_t* info, uintptr_t low) {
    using Kind = CrashCause::Kind;
    CrashCause cause;
    cause.signal = signal;
    // Tested first because abort() raises the signal from within the process, which sentByAProcess
    // would otherwise report as SentAsSignal.
    if (signal == SIGABRT) {
        cause.kind = Kind::Abort;
    } else if (sentByAProcess(info)) {
        cause.kind = Kind::SentAsSignal;
    } else if (signal == SIGFPE) {
        const bool division = info->si_code == FPE_INTDIV || info->si_code == FPE_FLTDIV;
        cause.kind = division ? Kind::DivisionByZero
                     : info->si_code == FPE_INTOVF ? Kind::IntegerOverflow
                                                   : Kind::ArithmeticError;
    } else if (signal == SIGILL) {
        cause.kind = Kind::IllegalInstruction;
    } else {
        cause.address = reinterpret_cast<uintptr_t>(info->si_addr);
        cause.kind = signal == SIGSEGV && nearStackEnd(cause.address, low) ? Kind::StackOverflow : Kind::BadAccess;
    }
    return cause;
}

void installCrashHandler(CrashHandler handler) {
    // Stored before the actions are set, so a signal that arrives in between finds the handler.
    crashHandler = handler;
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_ONSTACK moves the handler to the alternate stack; after an overflow the thread's own
    // stack has no room for its frame.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Holds back the other fatal signals while the handler runs, so that one report is not
    // interrupted by another.
    for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

void prepareThreadForCrashes() {
    // A repeated call on the same thread keeps the stack already registered.
    if (!alternateStack.memory) {
        alternateStack.memory.reset(new char[kAlternateStackSize]);
        stack_t stack{};
        stack.ss_sp = alternateStack.memory.get();
        stack.ss_size = kAlternateStackSize;
        sigaltstack(&stack, nullptr);
    }
#if defined(__linux__)
    pthread_attr_t attributes;
    // On failure stackLow stays 0, and an overflow is then reported as BadAccess.
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) stackLow = reinterpret_cast<uintptr_t>(low);
    pthread_attr_destroy(&attributes);
#endif
}

void crashWithoutHandler(const CrashCause& cause) {
    // Delivered again once the handler returns, now with the default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(cause.signal, &fallback, nullptr);
    raise(cause.signal);
}

void stopThreadForever() {
    while (true) pause();
}

bool threadName(char (&name)[17]) {
#if defined(__linux__)
    name[16] = '\0';
    return prctl(PR_GET_NAME, name) == 0;
#else
    name[0] = '\0';
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0;
#endif
}

// Reads the stream's own buffer pointers.
void writeHeldStandardOutput() {
#ifdef __GLIBC__
    FILE* out = stdout;
    if (out == nullptr) return;
    char* base = out->_IO_write_base;
    char* end = out->_IO_write_ptr;
    if (base == nullptr || end <= base || end > out->_IO_buf_end) return;
    // Emptied before the write, so a later flush of the stream does not put out the same bytes
    // twice.
    out->_IO_write_ptr = base;
    writeAll(out->_fileno, base, static_cast<size_t>(end - base));
#endif
}

void writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        // An interrupted write is tried again; after another error, or when nothing was written,
        // the rest is dropped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

}  // namespace os

#include "os/oscrash.h"
#include "os/win32/exceptioncause.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <io.h>

namespace os {

namespace {

// Room the system keeps for the handler once a thread's stack has overflowed.
constexpr ULONG kHandlerStackSize = 64 * 1024;

// What is left of an overflowed stack may not hold the handler: it runs on this one
// instead, taken by the first thread to overflow.
constexpr size_t kOverflowStackSize = 64 * 1024;
alignas(16) char overflowStack[kOverflowStackSize];
std::atomic<bool> overflowStackTaken{false};
CrashCause overflowCause;

CrashHandler crashHandler = nullptr;
std::atomic<DWORD> handlingThread{0};

void reportCrash(const CrashCause& cause, void* context) {
    if (crashHandler == nullptr) return;
    // A crash inside the handler ends the process at once; one on another thread waits for
    // the first report, which ends the process.
    DWORD none = 0;
    if (!handlingThread.compare_exchange_strong(none, GetCurrentThreadId())) {
        if (none != GetCurrentThreadId()) stopThreadForever();
        return;
    }
    crashHandler(cause, context);
}

[[noreturn]] void reportOverflowOnItsOwnStack() {
    reportCrash(overflowCause, nullptr);
    crashWithoutHandler(overflowCause);
    stopThreadForever();
}

// Runs first, before any frame's handler: moves the thread onto the overflow stack.
LONG WINAPI onStackOverflow(EXCEPTION_POINTERS* exception) {
    if (exception == nullptr || exception->ExceptionRecord == nullptr ||
        exception->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    if (overflowStackTaken.exchange(true)) {
        CrashCause cause;
        causeOfException(exception->ExceptionRecord, cause);
        crashWithoutHandler(cause);
    }
    causeOfException(exception->ExceptionRecord, overflowCause);
    CONTEXT* context = exception->ContextRecord;
    // As if called: 16-byte aligned before the return address that is never used.
    context->Rsp = reinterpret_cast<DWORD64>(overflowStack + kOverflowStackSize) - 8;
    context->Rip = reinterpret_cast<DWORD64>(&reportOverflowOnItsOwnStack);
    return EXCEPTION_CONTINUE_EXECUTION;
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception) {
    CrashCause cause;
    if (exception != nullptr && causeOfException(exception->ExceptionRecord, cause)) {
        reportCrash(cause, exception->ContextRecord);
        crashWithoutHandler(cause);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// abort() raises SIGABRT before it ends the process.
void onAbort(int) {
    CrashCause cause;
    cause.kind = CrashCause::Kind::Abort;
    cause.signal = SIGABRT;
    reportCrash(cause, nullptr);
    crashWithoutHandler(cause);
}

}  // namespace

bool causeOfException(const EXCEPTION_RECORD* record, CrashCause& cause) {
    using Kind = CrashCause::Kind;
    if (record == nullptr) return false;
    cause = CrashCause{};
    switch (record->ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        cause.kind = Kind::BadAccess;
        cause.signal = SIGSEGV;
        // The second parameter of an access violation is the address it touched.
        if (record->NumberParameters >= 2) cause.address = static_cast<uintptr_t>(record->ExceptionInformation[1]);
        return true;
    case EXCEPTION_STACK_OVERFLOW: cause.kind = Kind::StackOverflow; cause.signal = SIGSEGV; return true;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: cause.kind = Kind::DivisionByZero; cause.signal = SIGFPE; return true;
    case EXCEPTION_INT_OVERFLOW: cause.kind = Kind::IntegerOverflow; cause.signal = SIGFPE; return true;
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW: cause.kind = Kind::ArithmeticError; cause.signal = SIGFPE; return true;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION: cause.kind = Kind::IllegalInstruction; cause.signal = SIGILL; return true;
    default: return false;
    }
}

unsigned exitCodeOf(const CrashCause& cause) {
    using Kind = CrashCause::Kind;
    switch (cause.kind) {
    case Kind::Abort: return 3;  // what abort() gives
    case Kind::StackOverflow: return static_cast<unsigned>(EXCEPTION_STACK_OVERFLOW);
    case Kind::DivisionByZero: return static_cast<unsigned>(EXCEPTION_INT_DIVIDE_BY_ZERO);
    case Kind::IntegerOverflow: return static_cast<unsigned>(EXCEPTION_INT_OVERFLOW);
    case Kind::ArithmeticError: return static_cast<unsigned>(EXCEPTION_FLT_INVALID_OPERATION);
    case Kind::IllegalInstruction: return static_cast<unsigned>(EXCEPTION_ILLEGAL_INSTRUCTION);
    case Kind::SentAsSignal:
    case Kind::BadAccess: break;
    }
    return static_cast<unsigned>(EXCEPTION_ACCESS_VIOLATION);
}

void installCrashHandler(CrashHandler handler) {
    crashHandler = handler;
    SetUnhandledExceptionFilter(onUnhandledException);
    AddVectoredExceptionHandler(1, onStackOverflow);
    std::signal(SIGABRT, onAbort);
    // No message box and no debugger for a crash: the line on standard error says it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

void prepareThreadForCrashes() {
    ULONG size = kHandlerStackSize;
    SetThreadStackGuarantee(&size);
    // Where the stack is committed in full (under Wine, which keeps no guarantee) a guard page
    // this far above its end raises the overflow while the system still has room to report it.
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    DWORD previous = 0;
    if (low != 0 && high - low > 4 * kHandlerStackSize) {
        VirtualProtect(reinterpret_cast<void*>(low + kHandlerStackSize), 4096, PAGE_READWRITE | PAGE_GUARD, &previous);
    }
}

void crashWithoutHandler(const CrashCause& cause) { TerminateProcess(GetCurrentProcess(), exitCodeOf(cause)); }

void stopThreadForever() {
    while (true) Sleep(INFINITE);
}

bool threadName(char (&name)[17]) {
    // Windows threads do not take their maker's name, so no thread is told apart by it.
    name[0] = '\0';
    return false;
}

// The C library's stream keeps its buffer's start and the next free byte.
void writeHeldStandardOutput() {
    FILE* out = stdout;
    if (out == nullptr) return;
    char* base = out->_base;
    char* end = out->_ptr;
    if (base == nullptr || end <= base || end - base > out->_bufsiz) return;
    out->_ptr = base;
    out->_cnt = out->_bufsiz;
    writeAll(_fileno(out), base, static_cast<size_t>(end - base));
}

void writeAll(int fd, const char* bytes, size_t count) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return;
    while (count > 0) {
        DWORD written = 0;
        const DWORD chunk = count > 1u << 30 ? 1u << 30 : static_cast<DWORD>(count);
        if (!WriteFile(handle, bytes, chunk, &written, nullptr) || written == 0) return;
        bytes += written;
        count -= written;
    }
}

}  // namespace os

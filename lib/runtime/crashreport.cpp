#include "crashreport.h"

#include "crashplaces.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAlternateStackSize = 64 * 1024;

int terminalFd = STDERR_FILENO;
std::atomic<CrashReporter> windowReporter{nullptr};
thread_local bool crashEndsProcess = false;
// Threads start with the name of the thread that made them; a toolkit's own
// threads carry names of their own.
char programThreadName[17];

// The calling thread's stack, to tell a stack overflow from other bad accesses.
thread_local uintptr_t stackLow = 0;

struct AlternateStack {
    std::unique_ptr<char[]> memory;
    ~AlternateStack() {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
};
thread_local AlternateStack alternateStack;

/// Appends text to a bounded buffer, always leaving room for the final newline.
struct LineBuilder {
    char* buffer;
    size_t size;
    size_t length = 0;

    void add(const char* text) {
        while (*text != '\0' && length + 2 < size) buffer[length++] = *text++;
    }
    void addHex(uintptr_t value) {
        char digits[2 * sizeof value + 1];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value != 0);
        add("0x");
        while (n > 0) {
            const char digit[2] = {digits[--n], '\0'};
            add(digit);
        }
    }
    size_t finish() {
        if (size == 0) return 0;
        if (length + 1 < size) buffer[length++] = '\n';
        buffer[length] = '\0';
        return length;
    }
};

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "SIGABRT";
    }
}

bool sentByAProcess(const siginfo_t* info) {
    return info == nullptr || info->si_code == SI_USER || info->si_code == SI_TKILL || info->si_code == SI_QUEUE;
}

bool nearStackEnd(uintptr_t address) {
    constexpr uintptr_t kBelow = 1024 * 1024;
    constexpr uintptr_t kAbove = 64 * 1024;
    return stackLow != 0 && address + kBelow >= stackLow && address < stackLow + kAbove;
}

void describe(LineBuilder& line, int signal, const siginfo_t* info) {
    if (signal == SIGABRT) {
        line.add("abort");
    } else if (sentByAProcess(info)) {
        line.add("signal ");
        line.add(signalName(signal));
    } else if (signal == SIGFPE) {
        const bool division = info->si_code == FPE_INTDIV || info->si_code == FPE_FLTDIV;
        line.add(division ? "division by zero" : info->si_code == FPE_INTOVF ? "integer overflow" : "arithmetic error");
    } else if (signal == SIGILL) {
        line.add("illegal instruction");
    } else {
        const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
        if (signal == SIGSEGV && nearStackEnd(address)) {
            line.add("stack overflow (calls nested too deeply)");
        } else {
            line.add("invalid memory access at ");
            line.addHex(address);
        }
    }
}

void writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t n = write(fd, bytes, count);
        if (n <= 0) return;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

// What the program printed but the C library still holds is written out with
// plain write(2), reading the stream's own buffer pointers.
void writeHeldStandardOutput() {
#ifdef __GLIBC__
    FILE* out = stdout;
    if (out == nullptr) return;
    char* base = out->_IO_write_base;
    char* end = out->_IO_write_ptr;
    if (base == nullptr || end <= base || end > out->_IO_buf_end) return;
    out->_IO_write_ptr = base;
    writeAll(out->_fileno, base, static_cast<size_t>(end - base));
#endif
}

bool onAProgramThread() {
    char name[17] = {};
    if (crashEndsProcess || prctl(PR_GET_NAME, name) != 0) return false;
    return std::strncmp(name, programThreadName, sizeof name) == 0;
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    keepCrashContext(context);
    char message[kCrashMessageSize];
    const size_t length = formatCrashMessage(message, sizeof message, signal, info);
    CrashReporter reporter = windowReporter.load();
    if (reporter == nullptr) {
        writeHeldStandardOutput();
    } else if (onAProgramThread()) {
        writeHeldStandardOutput();
        reporter(signal, message, length);
        while (true) pause();
    }
    // The terminal run, or a crash the window cannot show (its output is left
    // alone: the window may never read it again).
    writeAll(terminalFd, message, length);
    writeCrashPlaces(terminalFd);
    // Delivered again once the handler returns, now with the default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

}  // namespace

size_t formatCrashMessage(char* buffer, size_t size, int signal, const siginfo_t* info) {
    LineBuilder line{buffer, size};
    line.add("Error: the program crashed: ");
    describe(line, signal, info);
    return line.finish();
}

void installCrashHandlers(int fd, CrashReporter reporter) {
    if (sanitizerRuntimePresent()) return;  // the sanitizer reports crashes itself
    terminalFd = fd;
    if (prctl(PR_GET_NAME, programThreadName) != 0) programThreadName[0] = '\0';
    windowReporter = reporter;
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

void useAlternateSignalStack() {
    if (!alternateStack.memory) {
        alternateStack.memory.reset(new char[kAlternateStackSize]);
        stack_t stack{};
        stack.ss_sp = alternateStack.memory.get();
        stack.ss_size = kAlternateStackSize;
        sigaltstack(&stack, nullptr);
    }
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) stackLow = reinterpret_cast<uintptr_t>(low);
    pthread_attr_destroy(&attributes);
}

void reportCrashesOnTerminal() { crashEndsProcess = true; }

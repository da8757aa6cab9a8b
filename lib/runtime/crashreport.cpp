/*
 * Turns a fatal fault into one line of text and chooses where it goes. installCrashHandlers
 * records the terminal descriptor, the calling thread's name and the reporter, which onCrash reads
 * when a crash arrives. With a reporter installed, a crash on a thread of that name is handed to
 * it and the thread stops; otherwise the line and the crash's places go to the terminal and the
 * process ends. A thread can opt out of the reporter through its own crashEndsProcess flag.
 */
#include "crashreport.h"

#include "crashplaces.h"
#include "failureplaces.h"

#include <atomic>
#include <cstring>

namespace {

int terminalFd = 2;
std::atomic<CrashReporter> windowReporter{nullptr};
thread_local bool crashEndsProcess = false;
// Threads start with the name of the thread that made them; a toolkit's own
// threads carry names of their own.
char programThreadName[17];
// Stays false when the name could not be read; crashes then go to the terminal even with a
// reporter installed.
bool programThreadNamed = false;

/// Appends text to a bounded buffer, always leaving room for the final newline.
struct LineBuilder {
    char* buffer;
    size_t size;
    size_t length = 0;

    // Text that does not fit is cut. Two bytes stay free for finish: a 160-byte buffer takes 158
    // characters, then the newline and the terminating zero.
    void add(const char* text) {
        while (*text != '\0' && length + 2 < size) buffer[length++] = *text++;
    }
    void addHex(uintptr_t value) {
        char digits[2 * sizeof value + 1];
        int n = 0;
        // Digits come out lowest first and are added in reverse: 0x1f yields f, then 1. The test
        // at the end makes zero print as 0x0.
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
#ifdef SIGBUS
    case SIGBUS: return "SIGBUS";
#endif
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "SIGABRT";
    }
}

void describe(LineBuilder& line, const os::CrashCause& cause) {
    using Kind = os::CrashCause::Kind;
    switch (cause.kind) {
    case Kind::Abort: line.add("abort"); break;
    case Kind::SentAsSignal:
        line.add("signal ");
        line.add(signalName(cause.signal));
        break;
    case Kind::DivisionByZero: line.add("division by zero"); break;
    case Kind::IntegerOverflow: line.add("integer overflow"); break;
    case Kind::ArithmeticError: line.add("arithmetic error"); break;
    case Kind::IllegalInstruction: line.add("illegal instruction"); break;
    case Kind::StackOverflow: line.add("stack overflow (calls nested too deeply)"); break;
    case Kind::BadAccess:
        line.add("invalid memory access at ");
        line.addHex(cause.address);
        break;
    }
}

bool onAProgramThread() {
    char name[17] = {};
    if (crashEndsProcess || !programThreadNamed || !os::threadName(name)) return false;
    return std::strncmp(name, programThreadName, sizeof name) == 0;
}

void onCrash(const os::CrashCause& cause, void* context) {
    keepCrashContext(context);
    char message[kCrashMessageSize];
    const size_t length = formatCrashMessage(message, sizeof message, cause);
    // Loaded once, so the null test and the call below use the same pointer.
    CrashReporter reporter = windowReporter.load();
    if (reporter == nullptr) {
        os::writeHeldStandardOutput();
    } else if (onAProgramThread()) {
        os::writeHeldStandardOutput();
        reporter(cause.signal, message, length);
        // The thread must not return from the handler, since it would go back to the code that
        // crashed.
        os::stopThreadForever();
    }
    // The terminal run, or a crash the window cannot show (its output is left
    // alone: the window may never read it again).
    os::writeAll(terminalFd, message, length);
    writeCrashPlaces(terminalFd);
    os::crashWithoutHandler(cause);
}

}  // namespace

size_t formatCrashMessage(char* buffer, size_t size, const os::CrashCause& cause) {
    LineBuilder line{buffer, size};
    line.add("Error: the program crashed: ");
    describe(line, cause);
    return line.finish();
}

void installCrashHandlers(int fd, CrashReporter reporter) {
    if (sanitizerRuntimePresent()) return;  // the sanitizer reports crashes itself
    terminalFd = fd;
    programThreadNamed = os::threadName(programThreadName);
    // These values are stored before the handler is installed, so a crash straight afterwards
    // already finds them.
    windowReporter = reporter;
    os::installCrashHandler(onCrash);
}

void useAlternateSignalStack() { os::prepareThreadForCrashes(); }

void reportCrashesOnTerminal() { crashEndsProcess = true; }

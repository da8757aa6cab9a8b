/*
 * Checks the wording of crash messages and what a crashing program leaves behind. The message
 * tests fill in a signal or exception record by hand, turn it into an os::CrashCause and format
 * that, so nothing really crashes. The death tests, built everywhere but on Windows, run a
 * faulting body through runInTerminal in a child process and check its standard error and the
 * signal that ends it. Escaping C++ exceptions are tried in this process, because runInTerminal
 * turns them into a return value.
 */
#include "crashreport.h"
#include "errorexpect.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>
#ifdef _WIN32
#include "os/win32/exceptioncause.h"
#else
#include "os/posix/signalcause.h"
#endif

// No test here calls this; each hands its own body to runInTerminal.
int Main() { return 0; }

namespace {

// A smaller size makes the formatter treat the buffer as shorter than it is; it must not exceed
// kCrashMessageSize. Each call also checks that the returned length leaves out the terminating
// NUL.
std::string formatted(const os::CrashCause& cause, size_t size = kCrashMessageSize) {
    char buffer[kCrashMessageSize];
    const size_t length = formatCrashMessage(buffer, size, cause);
    EXPECT_EQ(length, std::string(buffer).size());
    return std::string(buffer, length);
}

#ifndef _WIN32
// All other fields stay zero, si_signo included, so the signal number is passed to causeOfSignal
// separately.
siginfo_t infoFor(int code, uintptr_t address) {
    siginfo_t info{};
    info.si_code = code;
    info.si_addr = reinterpret_cast<void*>(address);
    return info;
}

TEST(CrashMessage, SaysPlainlyWhatWentWrong) {
    // Taken as the lowest stack address. SIGSEGV 16 bytes below it or 100 above it counts as a
    // stack overflow, but 4 MiB below, at 0x7fefffc00000, it is an ordinary bad access, and so is
    // SIGBUS at the nearer address. A signal sent by a process (SI_USER, SI_QUEUE) is only named,
    // since it reports no fault.
    constexpr uintptr_t kStackLow = 0x7ff000000000;
    const struct {
        int signal;
        int code;
        uintptr_t address;
        const char* what;
    } cases[] = {
        {SIGFPE, FPE_INTDIV, 0, "division by zero"},
        {SIGFPE, FPE_FLTDIV, 0, "division by zero"},
        {SIGFPE, FPE_INTOVF, 0, "integer overflow"},
        {SIGFPE, FPE_FLTINV, 0, "arithmetic error"},
        {SIGSEGV, SEGV_MAPERR, 0, "invalid memory access at 0x0"},
        {SIGSEGV, SEGV_ACCERR, 0x7f00deadbeef, "invalid memory access at 0x7f00deadbeef"},
        {SIGBUS, BUS_ADRERR, 0x1000, "invalid memory access at 0x1000"},
        {SIGILL, ILL_ILLOPC, 0x401000, "illegal instruction"},
        {SIGABRT, SI_TKILL, 0, "abort"},
        {SIGSEGV, SI_USER, 0, "signal SIGSEGV"},
        {SIGFPE, SI_QUEUE, 0, "signal SIGFPE"},
        // Just below the stack's lowest address is its guard; far below is another fault.
        {SIGSEGV, SEGV_MAPERR, kStackLow - 16, "stack overflow (calls nested too deeply)"},
        {SIGSEGV, SEGV_ACCERR, kStackLow + 100, "stack overflow (calls nested too deeply)"},
        {SIGSEGV, SEGV_MAPERR, kStackLow - (4 << 20), "invalid memory access at 0x7fefffc00000"},
        {SIGBUS, BUS_ADRERR, kStackLow - 16, "invalid memory access at 0x7feffffffff0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const siginfo_t info = infoFor(c.code, c.address);
        EXPECT_EQ(formatted(os::causeOfSignal(c.signal, &info, kStackLow)),
                  std::string("Error: the program crashed: ") + c.what + "\n");
    }
}
#else
TEST(CrashMessage, SaysPlainlyWhatWentWrong) {
    const struct {
        DWORD code;
        ULONG_PTR address;
        const char* what;
    } cases[] = {
        {EXCEPTION_INT_DIVIDE_BY_ZERO, 0, "division by zero"},
        {EXCEPTION_FLT_DIVIDE_BY_ZERO, 0, "division by zero"},
        {EXCEPTION_INT_OVERFLOW, 0, "integer overflow"},
        {EXCEPTION_FLT_INVALID_OPERATION, 0, "arithmetic error"},
        {EXCEPTION_ACCESS_VIOLATION, 0, "invalid memory access at 0x0"},
        {EXCEPTION_ACCESS_VIOLATION, 0x7f00deadbeef, "invalid memory access at 0x7f00deadbeef"},
        {EXCEPTION_IN_PAGE_ERROR, 0x1000, "invalid memory access at 0x1000"},
        {EXCEPTION_ILLEGAL_INSTRUCTION, 0, "illegal instruction"},
        {EXCEPTION_PRIV_INSTRUCTION, 0, "illegal instruction"},
        {EXCEPTION_STACK_OVERFLOW, 0, "stack overflow (calls nested too deeply)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXCEPTION_RECORD record{};
        record.ExceptionCode = c.code;
        // For an access violation, Windows puts the kind of access in element 0 and the address in
        // element 1, so both must count as present.
        record.NumberParameters = 2;
        record.ExceptionInformation[1] = c.address;
        os::CrashCause cause;
        ASSERT_TRUE(os::causeOfException(&record, cause));
        EXPECT_EQ(formatted(cause), std::string("Error: the program crashed: ") + c.what + "\n");
        // A zero exit code would make the crash look like success to whoever started the program.
        EXPECT_NE(os::exitCodeOf(cause), 0u);
    }
}

// Windows also uses this mechanism for events such as breakpoints and debug output, so
// causeOfException must return false for them.
TEST(CrashMessage, ExceptionsThatAreNoFaultsAreLeftAlone) {
    for (DWORD code : {DWORD(0x20474343), DWORD(0xE06D7363), DWORD(EXCEPTION_BREAKPOINT), DWORD(DBG_PRINTEXCEPTION_C)}) {
        EXCEPTION_RECORD record{};
        record.ExceptionCode = code;
        os::CrashCause cause;
        EXPECT_FALSE(os::causeOfException(&record, cause)) << std::hex << code;
    }
}
#endif

// The all-ones address is the widest a 64-bit pointer can print. With size 12 there is room for
// ten characters of text, the newline and the NUL; size 2 leaves only the newline, and size 1 only
// the NUL.
TEST(CrashMessage, AShortBufferKeepsTheNewlineAndNeverOverflows) {
    os::CrashCause cause;
    cause.kind = os::CrashCause::Kind::BadAccess;
    cause.signal = SIGSEGV;
    cause.address = 0xffffffffffffffff;
    EXPECT_EQ(formatted(cause), "Error: the program crashed: invalid memory access at 0xffffffffffffffff\n");
    EXPECT_EQ(formatted(cause, 12), "Error: the\n");
    EXPECT_EQ(formatted(cause, 2), "\n");
    EXPECT_EQ(formatted(cause, 1), "");
}

#ifndef _WIN32
// The faults, kept from the sanitizers, which would report them first.
__attribute__((no_sanitize("undefined"))) int divideByZero() {
    // Volatile keeps the compiler from working out the division beforehand or dropping it.
    volatile int zero = 0;
    // HeldOutputIsWrittenBeforeTheProcessDies looks for this text. It has no newline, so a
    // line-buffered stream would hold it too.
    std::printf("held in the buffer");
    return 7 / zero;
}

__attribute__((no_sanitize("undefined"))) int writeThroughNull() {
    // The outer volatile hides from the compiler that the pointer is null, and the inner one keeps
    // the store from being removed.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

// Volatile, so the compiler cannot assume that the recursion never ends.
volatile bool forever = true;

__attribute__((no_sanitize("address", "undefined"))) int recurseForever(int depth) {
    // Takes at least 1 KiB of stack per call, so an 8 MiB stack is gone within about 8000 calls.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    // Adding frame[0] after the call returns keeps this from being a tail call, which could reuse
    // one frame forever.
    return forever ? recurseForever(depth + 1) + frame[0] : 0;
}

int overflowTheStack() { return recurseForever(0); }

int callAbort() { std::abort(); }

// If the body returns instead of crashing, the child exits normally and the KilledBySignal check
// fails.
void runAndExit(int (*body)()) { std::exit(runInTerminal(body)); }

// The threadsafe style starts the test program anew for each child. The patterns are anchored at
// both ends, so nothing but the message and the places may be on standard error.
TEST(CrashInTerminalDeathTest, WritesTheLineAndDiesWithTheSameSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAndExit(divideByZero), ::testing::KilledBySignal(SIGFPE),
                std::string("^Error: the program crashed: division by zero\n") + kPlacesPattern + "$");
    EXPECT_EXIT(runAndExit(writeThroughNull), ::testing::KilledBySignal(SIGSEGV),
                std::string("^Error: the program crashed: invalid memory access at 0x0\n") + kPlacesPattern + "$");
    EXPECT_EXIT(runAndExit(callAbort), ::testing::KilledBySignal(SIGABRT),
                std::string("^Error: the program crashed: abort\n") + kPlacesPattern + "$");
}

// A handler cannot run on a stack that is used up; without a separate stack for it the process
// would die with no message.
TEST(CrashInTerminalDeathTest, StackOverflowIsReportedFromTheAlternateStack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAndExit(overflowTheStack), ::testing::KilledBySignal(SIGSEGV),
                std::string("^Error: the program crashed: stack overflow \\(calls nested too deeply\\)\n") +
                    kPlacesPattern + "$");
}

// Output the C library still held when the program crashed is written out first.
TEST(CrashInTerminalDeathTest, HeldOutputIsWrittenBeforeTheProcessDies) {
    // Forked, not run again, so that the child writes to this very file.
    GTEST_FLAG_SET(death_test_style, "fast");
    // A writable array, because mkstemp replaces the X characters in place.
    char path[] = "/tmp/tarvo-crash-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    auto crashIntoFile = [&] {
        std::fflush(stdout);
        std::freopen(path, "w", stdout);
        // The 18 characters divideByZero prints never fill this buffer, so they reach the file
        // only if the crash path flushes it. This must follow freopen and come before any output
        // to the new stream.
        std::setvbuf(stdout, nullptr, _IOFBF, 4096);
        runAndExit(divideByZero);
    };
    EXPECT_EXIT(crashIntoFile(), ::testing::KilledBySignal(SIGFPE), "division by zero");
    char text[64] = {};
    FILE* file = std::fopen(path, "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(text, std::fread(text, 1, sizeof text - 1, file)), "held in the buffer");
    std::fclose(file);
    close(fd);
    std::remove(path);
}

#endif

// What the C++ library says of an index out of range; it differs between libraries.
std::string outOfRangeMessage() {
    try {
        (void)std::string("abc").at(5);
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no exception";
}

TEST(RunInTerminal, EscapingExceptionsBecomeOneLineAndResultOne) {
    // Must outlive cases, which keeps a pointer into this string.
    const std::string outOfRange = "Error: " + outOfRangeMessage() + "\n";
    const struct {
        // The lambdas state "-> int" because one that only throws would otherwise return void and
        // not convert to this pointer type.
        int (*body)();
        const char* line;
    } cases[] = {
        {[]() -> int { throw std::runtime_error("my own failure"); }, "Error: my own failure\n"},
        {[]() -> int { return std::string("abc").at(5); }, outOfRange.c_str()},
        {[]() -> int { throw 42; }, "Error: unknown exception\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runInTerminal(c.body), 1);
        // Searching at position 0 only makes this a prefix check, so further lines may follow the
        // message.
        EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind(c.line, 0), 0u);
    }
    // A body that returns normally has its result passed on; 9 cannot be confused with the 1 used
    // for failures.
    EXPECT_EQ(runInTerminal([] { return 9; }), 9);
}

}  // namespace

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

int Main() { return 0; }

namespace {

siginfo_t infoFor(int code, uintptr_t address) {
    siginfo_t info{};
    info.si_code = code;
    info.si_addr = reinterpret_cast<void*>(address);
    return info;
}

std::string formatted(int signal, const siginfo_t* info, size_t size = kCrashMessageSize) {
    char buffer[kCrashMessageSize];
    const size_t length = formatCrashMessage(buffer, size, signal, info);
    EXPECT_EQ(length, std::string(buffer).size());
    return std::string(buffer, length);
}

TEST(CrashMessage, SaysPlainlyWhatWentWrong) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const siginfo_t info = infoFor(c.code, c.address);
        EXPECT_EQ(formatted(c.signal, &info), std::string("Error: the program crashed: ") + c.what + "\n");
    }
}

TEST(CrashMessage, AShortBufferKeepsTheNewlineAndNeverOverflows) {
    const siginfo_t info = infoFor(SEGV_MAPERR, 0xffffffffffffffff);
    EXPECT_EQ(formatted(SIGSEGV, &info), "Error: the program crashed: invalid memory access at 0xffffffffffffffff\n");
    EXPECT_EQ(formatted(SIGSEGV, &info, 12), "Error: the\n");
    EXPECT_EQ(formatted(SIGSEGV, &info, 2), "\n");
    EXPECT_EQ(formatted(SIGSEGV, &info, 1), "");
}

// The faults, kept from the sanitizers, which would report them first.
__attribute__((no_sanitize("undefined"))) int divideByZero() {
    volatile int zero = 0;
    std::printf("held in the buffer");
    return 7 / zero;
}

__attribute__((no_sanitize("undefined"))) int writeThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

volatile bool forever = true;

__attribute__((no_sanitize("address", "undefined"))) int recurseForever(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return forever ? recurseForever(depth + 1) + frame[0] : 0;
}

int overflowTheStack() { return recurseForever(0); }

int callAbort() { std::abort(); }

void runAndExit(int (*body)()) { std::exit(runInTerminal(body)); }

TEST(CrashInTerminalDeathTest, WritesTheLineAndDiesWithTheSameSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAndExit(divideByZero), ::testing::KilledBySignal(SIGFPE),
                std::string("^Error: the program crashed: division by zero\n") + kPlacesPattern + "$");
    EXPECT_EXIT(runAndExit(writeThroughNull), ::testing::KilledBySignal(SIGSEGV),
                std::string("^Error: the program crashed: invalid memory access at 0x0\n") + kPlacesPattern + "$");
    EXPECT_EXIT(runAndExit(callAbort), ::testing::KilledBySignal(SIGABRT),
                std::string("^Error: the program crashed: abort\n") + kPlacesPattern + "$");
}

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
    char path[] = "/tmp/tarvo-crash-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    auto crashIntoFile = [&] {
        std::fflush(stdout);
        std::freopen(path, "w", stdout);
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

TEST(RunInTerminal, EscapingExceptionsBecomeOneLineAndResultOne) {
    const struct {
        int (*body)();
        const char* line;
    } cases[] = {
        {[]() -> int { throw std::runtime_error("my own failure"); }, "Error: my own failure\n"},
        {[]() -> int { return std::string("abc").at(5); }, "Error: basic_string::at"},
        {[]() -> int { throw 42; }, "Error: unknown exception\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runInTerminal(c.body), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind(c.line, 0), 0u);
    }
    EXPECT_EQ(runInTerminal([] { return 9; }), 9);
}

}  // namespace

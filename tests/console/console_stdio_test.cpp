// The standard-stream intercepts on a real pipe: stale input is dropped before
// a refill, standard output is flushed before the read waits, and error writes
// travel in frames on the output pipe, after the output written before them.
#include "qt/ConsoleDecoding-qt.h"
#include "qt/ConsoleStdio-qt.h"

#include "blockedread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

int Main() { return 0; }

namespace {

// Puts pipes in place of descriptors 0 and 2, so a test can type into input[1] and read from
// errors[0] what reaches standard error.
class StdioInterceptTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedStdin = dup(STDIN_FILENO);
        savedStderr = dup(STDERR_FILENO);
        ASSERT_EQ(pipe(input), 0);
        ASSERT_EQ(pipe(errors), 0);
        dup2(input[0], STDIN_FILENO);
        dup2(errors[1], STDERR_FILENO);
    }
    // The saved descriptors go back first; dup2 closes the pipe copies on 0 and 2, and the loop
    // then closes the remaining originals.
    void TearDown() override {
        dup2(savedStdin, STDIN_FILENO);
        dup2(savedStderr, STDERR_FILENO);
        for (int fd : {savedStdin, savedStderr, input[0], input[1], errors[0], errors[1]}) close(fd);
    }
    // If SetUp stops early, descriptors not yet opened stay -1, on which dup2 and close fail
    // without touching an open one.
    int savedStdin = -1, savedStderr = -1;
    int input[2] = {-1, -1};
    int errors[2] = {-1, -1};
};

// Types text once the reading thread sleeps in read on standard input.
std::thread typeWhenBlocked(pid_t reader, int inputEnd, const std::string& text,
                            const std::function<void()>& whileBlocked = {}) {
    // Capturing by copy keeps text and whileBlocked alive after the caller's temporaries are gone.
    // What whileBlocked itself refers to must live until the join. Text is written even when the
    // wait fails, so the reader is not left hanging.
    return std::thread([=] {
        if (!waitUntilBlockedInRead(reader, STDIN_FILENO)) ADD_FAILURE() << "the read never waited for input";
        if (whileBlocked) whileBlocked();
        EXPECT_EQ(write(inputEnd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    });
}

TEST_F(StdioInterceptTest, RefillKeepsInputTypedBeforeTheRead) {
    // 3001 bytes are more than one 1024-byte buffer holds, so at least three reads are needed, and
    // later ones must not lose what was waiting.
    std::string typed(3000, 'e');
    typed += '\n';
    ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::string got;
    char buffer[1024];
    while (got.size() < typed.size()) {
        const ssize_t n = patched_read(nullptr, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        got.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, typed);
}

TEST_F(StdioInterceptTest, RefillFlushesStandardOutputBeforeTheReadWaits) {
    int savedStdout = dup(STDOUT_FILENO);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    // If the prompt was not flushed, the typist's read fails at once and the comparison fails; a
    // blocking read would stop the typist before it types, and both threads would wait forever.
    fcntl(output[0], F_SETFL, O_NONBLOCK);
    // Sends text buffered earlier to the real standard output, so that the pipe receives only the
    // prompt.
    std::fflush(stdout);
    dup2(output[1], STDOUT_FILENO);
    std::fputs("Prompt? ", stdout);
    std::string shownWhileWaiting;
    // The thread id is taken here, on the thread that is about to block in patched_read, not
    // inside the new thread.
    std::thread typist = typeWhenBlocked(currentThreadId(), input[1], "y\n", [&] {
        char shown[16];
        const ssize_t n = read(output[0], shown, sizeof shown);
        if (n > 0) shownWhileWaiting.assign(shown, static_cast<size_t>(n));
    });
    char buffer[8];
    const ssize_t n = patched_read(nullptr, buffer, sizeof buffer);
    // The join has to come before shownWhileWaiting is read, since the other thread writes it.
    typist.join();
    // Restored before the checks so that their failure messages reach the real output.
    dup2(savedStdout, STDOUT_FILENO);
    EXPECT_EQ(shownWhileWaiting, "Prompt? ");
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "y\n");
    for (int fd : {savedStdout, output[0], output[1]}) close(fd);
}

// Reads until end of file or an error. A descriptor whose write end is still open must be
// non-blocking, or the last read would wait instead of ending the loop.
std::string readAvailable(int fd) {
    std::string bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
}

// Standard output on a pipe of its own for the test's length, as in the console run.
class ErrorWriteTest : public StdioInterceptTest {
protected:
    void SetUp() override {
        StdioInterceptTest::SetUp();
        std::fflush(stdout);
        savedStdout = dup(STDOUT_FILENO);
        ASSERT_EQ(pipe(output), 0);
        for (int fd : {output[0], errors[0]}) fcntl(fd, F_SETFL, O_NONBLOCK);
        dup2(output[1], STDOUT_FILENO);
        // Comes last, when descriptors 1 and 2 are already the test's pipes; patched_errwrite
        // later behaves differently once either is replaced.
        rememberConsolePipes();
    }
    // Flushes while descriptor 1 is still the pipe, so leftover text does not reach the real
    // output, then undoes the set-up in reverse order.
    void TearDown() override {
        std::fflush(stdout);
        dup2(savedStdout, STDOUT_FILENO);
        for (int fd : {savedStdout, output[0], output[1]}) close(fd);
        StdioInterceptTest::TearDown();
    }
    // The output pipe's runs as "o:" or "e:" and their bytes.
    std::string shownOutput() {
        // Runs are joined with '|', and reading empties the pipe, so a second call would show only
        // newer output.
        std::string runs;
        OutputPipeSplitter splitter;
        const std::string bytes = readAvailable(output[0]);
        splitter.split(
            bytes.data(), static_cast<int>(bytes.size()), [&](const char* run, int count, ConsoleStyle style) {
                const char* kind = style == ConsoleStyle::Error ? "e:" : style == ConsoleStyle::Input ? "i:" : "o:";
                runs += std::string(runs.empty() ? "" : "|") + kind + std::string(run, count);
            });
        return runs;
    }
    int savedStdout = -1;
    int output[2] = {-1, -1};
};

TEST_F(ErrorWriteTest, ErrorTextTravelsInFramesAfterTheOutputWrittenBeforeIt) {
    std::fputs("o1 ", stdout);
    // "o1 " is still in stdout's buffer here; it can come first in the pipe only if this call
    // flushes stdout before writing its frame.
    EXPECT_EQ(patched_errwrite(nullptr, "e1\n", 3), 3);
    std::fputs("o2\n", stdout);
    std::fflush(stdout);
    EXPECT_EQ(shownOutput(), "o:o1 |e:e1\n|o:o2\n");
    EXPECT_EQ(readAvailable(errors[0]), "");
}

TEST_F(ErrorWriteTest, LongErrorTextIsSplitIntoFramesOfOneAtomicWriteEach) {
    std::string message(10000, 'e');
    // Every 100th byte is a letter that moves on from 'a' to 'z' and repeats after 2600 bytes, so
    // a lost or swapped piece changes the text.
    for (size_t i = 0; i < message.size(); i += 100) message[i] = static_cast<char>('a' + i / 100 % 26);
    EXPECT_EQ(patched_errwrite(nullptr, message.data(), message.size()), static_cast<ssize_t>(message.size()));
    const std::string bytes = readAvailable(output[0]);
    size_t at = 0;
    std::string text;
    while (at < bytes.size()) {
        ASSERT_EQ(bytes.compare(at, kErrorFrameMarkSize, kErrorFrameMark, kErrorFrameMarkSize), 0);
        // The length is two bytes, low one first: 0x10 then 0x0f means 0x0f10, or 3856. The
        // unsigned casts stop bytes above 0x7f from turning negative.
        const size_t length = static_cast<unsigned char>(bytes[at + 4]) | static_cast<unsigned char>(bytes[at + 5])
                                                                              << 8;
        // Linux writes up to 4096 bytes to a pipe in one piece, and the header counts towards
        // that. The 10000 bytes therefore need at least three frames.
        EXPECT_LE(length + kErrorFrameHeaderSize, 4096u);
        text += bytes.substr(at + kErrorFrameHeaderSize, length);
        at += kErrorFrameHeaderSize + length;
    }
    EXPECT_EQ(text, message);
}

TEST_F(ErrorWriteTest, ErrorGoesToDescriptorTwoWhenEitherStreamIsRedirected) {
    int elsewhere[2];
    ASSERT_EQ(pipe(elsewhere), 0);
    // Only standard output differs from the remembered pipe here, and the text must arrive on
    // descriptor 2 without a frame.
    dup2(elsewhere[1], STDOUT_FILENO);
    EXPECT_EQ(patched_errwrite(nullptr, "plain\n", 6), 6);
    // Put back before the second case, so that there only standard error is redirected.
    dup2(output[1], STDOUT_FILENO);
    EXPECT_EQ(readAvailable(errors[0]), "plain\n");
    dup2(elsewhere[1], STDERR_FILENO);
    EXPECT_EQ(patched_errwrite(nullptr, "file\n", 5), 5);
    dup2(errors[1], STDERR_FILENO);
    fcntl(elsewhere[0], F_SETFL, O_NONBLOCK);
    EXPECT_EQ(readAvailable(elsewhere[0]), "file\n");
    EXPECT_EQ(shownOutput(), "");
    for (int fd : elsewhere) close(fd);
}

}  // namespace

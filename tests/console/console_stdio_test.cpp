// The standard-stream intercepts on a real pipe: stale input is dropped before
// a refill, standard output is flushed before the read waits, and each write to
// standard error is framed by two pauses.
#include "qt/ConsoleStdio-qt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

int Main() { return 0; }

namespace {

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
    void TearDown() override {
        dup2(savedStdin, STDIN_FILENO);
        dup2(savedStderr, STDERR_FILENO);
        for (int fd : {savedStdin, savedStderr, input[0], input[1], errors[0], errors[1]}) close(fd);
    }
    int savedStdin = -1, savedStderr = -1;
    int input[2] = {-1, -1};
    int errors[2] = {-1, -1};
};

TEST_F(StdioInterceptTest, refillDropsInputTypedBeforeTheReadAndWaitsForFreshInput) {
    ASSERT_EQ(write(input[1], "stale\n", 6), 6);
    std::thread typist([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(write(input[1], "fresh\n", 6), 6);
    });
    char buffer[64];
    ssize_t n = patched_read(nullptr, buffer, sizeof buffer);
    typist.join();
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "fresh\n");
}

TEST_F(StdioInterceptTest, refillFlushesStandardOutputFirst) {
    int savedStdout = dup(STDOUT_FILENO);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    std::fflush(stdout);
    dup2(output[1], STDOUT_FILENO);
    std::fputs("Prompt? ", stdout);
    ASSERT_EQ(write(input[1], "x\n", 2), 2);
    std::thread typist([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(write(input[1], "y\n", 2), 2);
    });
    char buffer[8];
    patched_read(nullptr, buffer, sizeof buffer);
    typist.join();
    dup2(savedStdout, STDOUT_FILENO);
    char shown[16] = {};
    EXPECT_EQ(read(output[0], shown, sizeof shown), 8);
    EXPECT_STREQ(shown, "Prompt? ");
    for (int fd : {savedStdout, output[0], output[1]}) close(fd);
}

TEST_F(StdioInterceptTest, errorWriteIsWholeAndTakesAtLeastTwoPauses) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(patched_errwrite(nullptr, "Error: x\n", 9), 9);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    char buffer[16] = {};
    EXPECT_EQ(read(errors[0], buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "Error: x\n");
}

}  // namespace

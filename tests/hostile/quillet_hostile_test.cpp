// quillet on data files that fight back: a pipe whose writer is slow, a file
// cut short while it is read, bytes that are not text. Each row runs in the
// console run without a display (messages go on) and in the NOCONSOLE run
// (the first failure ends the program).
#include "run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string kClosing = "\nEverything's been read in and printed out.\n";
const std::string kArrayCommas = "Oops!  Commas need to separate elements in a JSON array.";

using Clock = std::chrono::steady_clock;

/// Writes pieces into the pipe at path once a reader opens it, pausing between them.
void slowWriter(const std::string& path, const std::vector<std::string>& pieces, int pauseMs) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    int fd = -1;
    while (fd < 0 && Clock::now() < deadline) {
        fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd < 0) return;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    for (const std::string& piece : pieces) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        if (write(fd, piece.data(), piece.size()) != ssize_t(piece.size())) break;
    }
    close(fd);
}

/// Watches path for reads from now on; the returned action cuts the file to
/// size at the first one (or after 30 s without any).
std::function<void()> truncateOnFirstRead(const std::string& path, off_t size) {
    int watch = inotify_init1(IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(inotify_add_watch(watch, path.c_str(), IN_ACCESS), 0);
    return [watch, path, size] {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 30000) == 1) {
            EXPECT_EQ(truncate(path.c_str(), size), 0);
        }
        close(watch);
    };
}

struct Hostile {
    const char* name;
    /// Makes quillet-data.txt in dir; returns what must run beside the program, if anything.
    std::function<std::function<void()>(const std::string& dir)> prepare;
    /// Checks the run; console is true for the run that goes on after failures.
    std::function<void(const ProgramResult& result, bool console)> check;
};

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; i++) out += text;
    return out;
}

/// Every byte value but the quote and the backslash, NUL included, then both escaped.
std::string everyByteString() {
    std::string s = "\"";
    for (int b = 0; b < 256; b++) {
        if (b != '"' && b != '\\') s.push_back(char(b));
    }
    return s + "\\\"\\\\\"";
}

void expectPrinted(const ProgramResult& result, const std::string& lines) {
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, lines + kClosing);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

// A dictionary with a NUL key, a value and a key that are not UTF-8, and a lone surrogate.
const char kBinaryDictionary[] = "{\"\0\":\"\xff\xfe\",\"\xc0\xaf\":[\"\xed\xa0\x80\"]}";
const std::string kBinary(kBinaryDictionary, sizeof kBinaryDictionary - 1);

const int kTruncatedValues = 400000;
const int kKeptValues = 50000;

const Hostile kHostile[] = {
    {"pipe with a slow writer, tokens split across writes",
     [](const std::string& dir) -> std::function<void()> {
         const std::string path = dir + "/quillet-data.txt";
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return [path] { slowWriter(path, {"[1", "2,\"a", "b\\", "\"c\"", ",tr", "ue]\n{\"k", "\":[]}", " 7"}, 60); };
     },
     [](const ProgramResult& result, bool) { expectPrinted(result, "[12,\"ab\\\"c\",true]\n{\"k\":[]}\n7\n"); }},
    {"pipe whose writer stops inside a value",
     [](const std::string& dir) -> std::function<void()> {
         const std::string path = dir + "/quillet-data.txt";
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return [path] { slowWriter(path, {"[1]", " [2,"}, 60); };
     },
     [](const ProgramResult& result, bool console) {
         EXPECT_FALSE(result.timedOut);
         if (console) {
             EXPECT_EQ(result.out, "[1]\n" + kArrayCommas + "\n" + kClosing);
             EXPECT_EQ(result.status, 0);
         } else {
             EXPECT_EQ(result.out, "[1]\n");
             EXPECT_EQ(withoutPlaces(result.err), "Error: " + kArrayCommas + "\n");
             EXPECT_EQ(result.status, 1);
         }
     }},
    {"file cut short while it is read",
     [](const std::string& dir) -> std::function<void()> {
         const std::string path = dir + "/quillet-data.txt";
         writeFile(path, repeated("[1,2,3]\n", kTruncatedValues));
         // The cut falls inside a value, after the comma of the next one.
         return truncateOnFirstRead(path, off_t(kKeptValues) * 8 + 3);
     },
     [](const ProgramResult& result, bool console) {
         // Where the reader stands when the file shrinks is a race: whole
         // values up to there, then at most the message for the one cut.
         EXPECT_FALSE(result.timedOut);
         const std::string& out = result.out;
         size_t pos = 0;
         int values = 0;
         while (out.compare(pos, 8, "[1,2,3]\n") == 0) pos += 8, values++;
         EXPECT_GE(values, kKeptValues);
         EXPECT_LE(values, kTruncatedValues);
         std::string tail = out.substr(pos);
         if (console) {
             EXPECT_TRUE(tail == kClosing || tail == kArrayCommas + "\n" + kClosing) << tail.substr(0, 200);
             EXPECT_EQ(result.status, 0);
         } else if (tail.empty()) {
             EXPECT_EQ(withoutPlaces(result.err), "Error: " + kArrayCommas + "\n");
             EXPECT_EQ(result.status, 1);
         } else {
             EXPECT_EQ(tail, kClosing);
             EXPECT_EQ(result.status, 0);
         }
     }},
    {"NUL and bytes that are not UTF-8 in strings and keys",
     [](const std::string& dir) -> std::function<void()> {
         writeFile(dir + "/quillet-data.txt", everyByteString() + "\n" + kBinary);
         return nullptr;
     },
     [](const ProgramResult& result, bool) { expectPrinted(result, everyByteString() + "\n" + kBinary + "\n"); }},
};

class QuilletHostile : public ::testing::Test {
protected:
    // A writer whose reader has gone gets an error, not the end of the test.
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }

    ProgramResult run(const Hostile& row, bool console) {
        const std::string dir = makeTempDir();
        EXPECT_FALSE(dir.empty());
        std::function<void()> beside = row.prepare(dir);
        std::thread helper;
        if (beside) helper = std::thread(beside);
        ProgramResult result;
        if (console) {
            result = runProgram(QUILLET_PATH, dir,
                                {{"NOCONSOLE", nullptr},
                                 {"DISPLAY", nullptr},
                                 {"WAYLAND_DISPLAY", nullptr},
                                 {"QT_QPA_PLATFORM", nullptr}},
                                60);
        } else {
            result = runProgram(QUILLET_PATH, dir, {{"NOCONSOLE", ""}}, 60);
        }
        if (helper.joinable()) helper.join();
        removeTree(dir);
        return result;
    }
};

TEST_F(QuilletHostile, EveryRowInBothRunModes) {
    for (const Hostile& row : kHostile) {
        for (bool console : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (console ? ", console run" : ", NOCONSOLE run"));
            row.check(run(row, console), console);
        }
    }
}

}  // namespace

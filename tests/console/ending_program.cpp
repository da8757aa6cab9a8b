// One way of ending per row, chosen by the environment variable ROW: files
// left open, handlers at exit, long input lines, and crashes on other threads
// while threads still write or draw. OUT names the file a row writes.
#include "gwindow.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

const std::string row = setting("ROW");

std::ofstream results;

struct AtExit {
    ~AtExit() {
        if (row == "static-abort") std::abort();
        if (row == "dtor-hang") {
            while (true) pause();
        }
    }
} atExit;

volatile bool forever = true;

__attribute__((no_sanitize("address", "undefined"))) int recurseForever(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return forever ? recurseForever(depth + 1) + frame[0] : 0;
}

__attribute__((no_sanitize("undefined"))) void writeThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// The crash comes once the other thread is well under way; how far it got goes to CRASH_LOG.
void crashOnce(const std::atomic<long>& progress, long enough) {
    while (progress < enough) std::this_thread::yield();
    const std::string done = std::to_string(progress.load()) + "\n";
    std::FILE* log = std::fopen(setting("CRASH_LOG").c_str(), "w");
    if (log != nullptr) {
        std::fputs(done.c_str(), log);
        std::fclose(log);
    }
    writeThroughNull();
}

void writeTenLinesUnclosed() {
    std::FILE* file = std::fopen(setting("OUT").c_str(), "w");
    for (int i = 1; i <= 10; i++) std::fprintf(file, "line %d\n", i);
}

// Each line's length and a checksum of its bytes, on standard output and in OUT, so that long lines can be
// checked without printing them.
int echoLineSizes() {
    std::ofstream sizes(setting("OUT"));
    std::string line;
    while (std::getline(std::cin, line)) {
        unsigned long sum = 0;
        for (unsigned char ch : line) sum = (sum * 31 + ch) % 1000000007UL;
        std::cout << "size " << line.size() << " " << sum << std::endl;
        sizes << "size " << line.size() << " " << sum << std::endl;
    }
    sizes << "end of input" << std::endl;
    return 0;
}

}  // namespace

int Main() {
    std::cout << "row " << row << std::endl;
    if (row == "file") writeTenLinesUnclosed();
    if (row == "ofstream") {
        results.open(setting("OUT"));
        for (int i = 1; i <= 10; i++) results << "line " << i << "\n";
    }
    if (row == "exit-thread") {
        writeTenLinesUnclosed();
        std::thread([] { std::exit(5); }).join();
    }
    if (row == "quit-running") {
        writeTenLinesUnclosed();
        std::cout << "waiting" << std::endl;
        while (true) pause();
    }
    if (row == "lines") return echoLineSizes();
    if (row == "thread-overflow") std::thread([] { recurseForever(0); }).join();
    if (row == "flood-crash") {
        static std::atomic<long> printed{0};
        std::thread([] {
            for (long i = 0;; i++) {
                std::cout << "line " << i << '\n';
                printed = i + 1;
            }
        }).detach();
        crashOnce(printed, 2000);
    }
    if (row == "draw-crash") {
        static GWindow gw(200, 100);
        static std::atomic<long> drawn{0};
        std::thread([] {
            for (long i = 0;; i++) {
                gw.setColor(i % 2 ? "RED" : "BLUE");
                gw.fillRect(i % 150, 10, 40, 40);
                gw.getWidth();
                drawn = i + 1;
            }
        }).detach();
        crashOnce(drawn, 50);
    }
    if (row == "late-crash") {
        // A thread left running crashes once the body is over.
        static std::atomic<long> bodyOver{0};
        std::thread([] { crashOnce(bodyOver, 1); }).detach();
        bodyOver = 1;
        return 0;
    }
    if (row == "save-full") {
        GWindow gw(200, 100);
        gw.fillRect(10, 10, 20, 20);
        saveGraphicsImage(setting("OUT"));
        std::cout << "saved" << std::endl;
    }
    return 0;
}

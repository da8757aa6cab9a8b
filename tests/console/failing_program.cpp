// One misbehaving program per row, chosen by the environment variable ROW.
// Each row prints a complete line and a partial one before it goes wrong.
#include "gwindow.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

volatile int quotient;

// The faults themselves, kept from the sanitizers, which would report them first.
__attribute__((no_sanitize("undefined"))) int divide(volatile int a, volatile int b) { return a / b; }

__attribute__((no_sanitize("undefined"))) void writeThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

volatile bool forever = true;

__attribute__((no_sanitize("address", "undefined"))) int recurseForever(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return forever ? recurseForever(depth + 1) + frame[0] : 0;
}

__attribute__((no_sanitize("undefined"))) void crashWhilePainting(GWindow&) { writeThroughNull(); }

int printUntilExitFromAnotherThread() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::exit(3);
    }).detach();
    for (long i = 0;; i++) std::cout << "line " << i << '\n';
}

}  // namespace

int Main() {
    const char* chosen = std::getenv("ROW");
    const std::string row = chosen ? chosen : "";
    std::cout << "before " << row << std::endl;
    if (row == "exit-thread") return printUntilExitFromAnotherThread();
    if (row == "wait") {
        std::cout << "working\n";  // a complete line shows without a flush
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    std::cout << "partial";
    if (row == "divide") return divide(7, 0);
    if (row == "thread-divide") std::thread([] { quotient = divide(7, 0); }).join();
    if (row == "null") writeThroughNull();
    if (row == "recurse") return recurseForever(0);
    if (row == "abort") std::abort();
    if (row == "at") return std::string("abc").at(5);
    if (row == "runtime") throw std::runtime_error("my own failure");
    if (row == "int") throw 42;
    if (row == "exit") std::exit(4);
    if (row == "draw") {
        GWindow gw(200, 100);
        gw.setColor("RED");
        gw.fillRect(20, 20, 60, 40);
        return 0;
    }
    if (row == "status") return 3;
    if (row == "ui-crash") {
        // The painter runs on the UI thread.
        GWindow gw(200, 100);
        gw.setPainter(crashWhilePainting);
        gw.repaint();
        std::this_thread::sleep_for(std::chrono::seconds(30));
    }
    return 0;
}

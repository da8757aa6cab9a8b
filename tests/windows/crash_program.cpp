// Fails as the environment variable FAILURE says, after some output, part of it still held
// in the C library's buffer.
#include "error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Both the pointer and what it points to are volatile, so the compiler has to load the null and
// carry out the store.
volatile int* volatile nowhere = nullptr;
volatile int zero = 0;
volatile bool forever = true;

int recurseForever(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    // Adding frame[0] after the call keeps this from being a tail call, so each level holds on to
    // its kilobyte of stack.
    return forever ? recurseForever(depth + 1) + frame[0] : 0;
}

}  // namespace

int Main() {
    const char* failure = std::getenv("FAILURE");
    const std::string what = failure != nullptr ? failure : "";
    // Static because stdout goes on using the buffer after Main returns, until the flush at exit.
    static char buffer[4096];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    // std::endl flushes this line out, while the printf text below stays in the buffer.
    std::cout << "output before the failure" << std::endl;
    std::printf("held in the buffer");
    if (what == "null-pointer") *nowhere = 1;
    if (what == "division") return 7 / zero;
    if (what == "stack-overflow") return recurseForever(0);
    if (what == "stack-overflow-in-thread") std::thread([] { recurseForever(0); }).join();
    if (what == "abort") std::abort();
    if (what == "uncaught-error") error("the data ran out");
    if (what == "uncaught-exception") throw std::runtime_error("my own failure");
    return 0;
}

// Writes the file named by FLOOD_FILE to standard output line by line, with
// FLOOD_ENDLESS set numbered lines without end (FLOOD_WIDTH characters long), or with FLOOD_ERRORS=N that
// many numbered lines to std::cerr. With LATENCY_FILE set, a helper
// thread logs when each typed line arrives.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void logTypedLines(const char* path) {
    std::FILE* log = std::fopen(path, "w");
    if (log == nullptr) return;
    std::string line;
    char c;
    while (read(STDIN_FILENO, &c, 1) == 1) {
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        std::fprintf(log, "%.6f %s\n", nowSeconds(), line.c_str());
        std::fflush(log);
        line.clear();
    }
}

}  // namespace

int Main() {
    if (const char* latency = std::getenv("LATENCY_FILE")) std::thread(logTypedLines, latency).detach();
    if (std::getenv("FLOOD_ENDLESS") != nullptr) {
        const char* width = std::getenv("FLOOD_WIDTH");
        const std::string padding(width ? static_cast<size_t>(std::max(0, std::atoi(width) - 30)) : 0, '.');
        for (long i = 0;; i++) std::printf("endless line %09ld abcdefg%s\n", i, padding.c_str());
    }
    if (const char* errors = std::getenv("FLOOD_ERRORS")) {
        const long count = std::atol(errors);
        for (long i = 0; i < count; i++) std::cerr << "debug line " << i << "\n";
        return 0;
    }
    const char* path = std::getenv("FLOOD_FILE");
    std::ifstream input(path ? path : "");
    std::string line;
    while (std::getline(input, line)) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}

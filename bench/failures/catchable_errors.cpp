// 200,000 catchable library errors: stringToInteger("x") in a try. Prints
// the loop's own time to standard error.
#include "error.h"
#include "strlib.h"

#include <chrono>
#include <cstdio>
#include <ctime>

int Main() {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    long caught = 0;
    for (int i = 0; i < 200000; ++i) {
        try {
            stringToInteger("x");
        } catch (ErrorException&) {
            ++caught;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::fprintf(stderr, "loop %.1f ms, cpu %.1f ms, %ld caught\n", ms, cpuMs, caught);
    return caught == 200000 ? 0 : 1;
}

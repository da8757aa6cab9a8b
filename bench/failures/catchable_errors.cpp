// 200,000 catchable library errors: stringToInteger("x") in a try. Prints
// the loop's own time to standard error.
#include "error.h"
#include "strlib.h"

#include <chrono>
#include <cstdio>

int Main() {
    const auto start = std::chrono::steady_clock::now();
    long caught = 0;
    for (int i = 0; i < 200000; ++i) {
        try {
            stringToInteger("x");
        } catch (ErrorException&) {
            ++caught;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "loop %.1f ms, %ld caught\n", ms, caught);
    return caught == 200000 ? 0 : 1;
}

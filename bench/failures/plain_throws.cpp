// The peer: a plain C++ program throwing and catching the same message 200,000 times.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

namespace {

// Kept out of line so each throw unwinds through a real call frame into the caller's catch; no
// return is needed because every call throws.
__attribute__((noinline)) int parse(const std::string& text) {
    // The message is built anew on each call, so its string work counts in the measured time.
    throw std::invalid_argument("stringToInteger: Illegal integer format (" + text + ")");
}

}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    long caught = 0;
    for (int i = 0; i < 200000; ++i) {
        try {
            parse("x");
        } catch (std::invalid_argument&) {
            ++caught;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Processor time, not elapsed time: at 1,000,000 ticks a second, 250,000 ticks give 250 ms.
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::fprintf(stderr, "loop %.1f ms, cpu %.1f ms, %ld caught\n", ms, cpuMs, caught);
    return caught == 200000 ? 0 : 1;
}

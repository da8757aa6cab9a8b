// The peer: a plain C++ program throwing and catching the same message 200,000 times.
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

__attribute__((noinline)) int parse(const std::string& text) {
    throw std::invalid_argument("stringToInteger: Illegal integer format (" + text + ")");
}

}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    long caught = 0;
    for (int i = 0; i < 200000; ++i) {
        try {
            parse("x");
        } catch (std::invalid_argument&) {
            ++caught;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "loop %.1f ms, %ld caught\n", ms, caught);
    return caught == 200000 ? 0 : 1;
}

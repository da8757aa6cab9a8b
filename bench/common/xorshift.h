#ifndef TARVO_BENCH_COMMON_XORSHIFT_H
#define TARVO_BENCH_COMMON_XORSHIFT_H

// The fixed random sequence the benchmarks build their inputs from, so every
// run measures the same data.
#include <cstdint>

/// The next number below bound from the sequence.
inline uint32_t nextRandom(uint32_t bound) {
    static uint64_t state = 0x9E3779B97F4A7C15ULL;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state % bound);
}

#endif

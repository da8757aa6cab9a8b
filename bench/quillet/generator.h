#ifndef TARVO_BENCH_QUILLET_GENERATOR_H
#define TARVO_BENCH_QUILLET_GENERATOR_H

// The shared part of the data generators: the random sequence and the main loop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

/// The state of the xorshift sequence; each generator starts it at its own seed.
extern uint64_t generatorState;

/// The next number below bound from the fixed sequence, so every run writes the same file.
inline uint32_t next(uint32_t bound) {
    generatorState ^= generatorState << 13;
    generatorState ^= generatorState >> 7;
    generatorState ^= generatorState << 17;
    return static_cast<uint32_t>(generatorState % bound);
}

/// `NAME MEGABYTES OUTFILE`: writes values from appendValue, one a line, until the file has the size.
template <typename AppendValue>
int writeDataFile(int argc, char** argv, const char* name, AppendValue appendValue) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MEGABYTES OUTFILE\n", name);
        return 2;
    }
    const size_t target = static_cast<size_t>(std::atol(argv[1])) * 1000 * 1000;
    FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    size_t written = 0;
    std::string value;
    while (written < target) {
        value.clear();
        appendValue(value);
        value.push_back('\n');
        std::fwrite(value.data(), 1, value.size(), file);
        written += value.size();
    }
    std::fclose(file);
    return 0;
}

#endif

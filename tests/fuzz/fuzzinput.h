#ifndef TARVO_TESTS_FUZZ_FUZZINPUT_H
#define TARVO_TESTS_FUZZ_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

/// Takes a fuzz input apart: leading bytes choose settings, the rest is text.
class FuzzInput {
public:
    FuzzInput(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}

    /// The next byte, or 0 once the input is used up.
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    /// The next count bytes (fewer at the end).
    std::string take(size_t count) {
        size_t n = count < size - pos ? count : size - pos;
        std::string out(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        return out;
    }
    /// Everything not yet taken.
    std::string rest() { return take(size - pos); }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

/// Stops the run so that libFuzzer records the input; message says what went wrong.
[[noreturn]] void fuzzFailure(const std::string& message);

#endif

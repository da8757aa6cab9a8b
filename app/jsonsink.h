#ifndef QUILLET_JSONSINK_H
#define QUILLET_JSONSINK_H

#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

/// Printed text gathered in a plain buffer, which keeps its room from one
/// value to the next (one sink at a time on a thread); short pieces are
/// copied without a call. When the buffer cannot grow, the sink is failed:
/// it drops what it holds and takes later pieces without keeping them, so a
/// walk that frees as it prints still finishes.
class JSONSink {
public:
    JSONSink();
    JSONSink(const JSONSink&) = delete;
    JSONSink& operator=(const JSONSink&) = delete;
    ~JSONSink();

    /// Appends one character.
    void put(char ch) {
        if (cursor == limit && !grow(1)) return;
        *cursor++ = ch;
    }
    /// Appends size characters from text.
    void put(const char* text, size_t size) {
        if (!room(size)) return;
        std::memcpy(cursor, text, size);
        cursor += size;
    }
    /// Appends text. A short one is copied as a whole block of its buffer,
    /// which holds capacity() + 1 bytes.
    void put(const std::string& text) {
        size_t size = text.size();
        if (!room(size + kShortPiece)) return;
        if (size <= kShortPiece && text.capacity() + 1 >= kShortPiece) {
            std::memcpy(cursor, text.data(), kShortPiece);
        } else {
            std::memcpy(cursor, text.data(), size);
        }
        cursor += size;
    }
    /// Appends n in decimal.
    void putInteger(int n) {
        if (!room(kIntegerDigits)) return;
        if (n < 0) {
            cursor = std::to_chars(cursor, limit, n).ptr;
            return;
        }
        // Two digits at a time from the right, into a scratch block with room
        // after the digits, so one fixed-size copy moves them.
        char scratch[2 * kIntegerDigits];
        char* const end = scratch + kIntegerDigits;
        char* first = end;
        unsigned value = static_cast<unsigned>(n);
        while (value >= 100) {
            first -= 2;
            std::memcpy(first, kDigitPairs + 2 * (value % 100), 2);
            value /= 100;
        }
        if (value >= 10) {
            first -= 2;
            std::memcpy(first, kDigitPairs + 2 * value, 2);
        } else {
            *--first = static_cast<char>('0' + value);
        }
        std::memcpy(cursor, first, kIntegerDigits);
        cursor += end - first;
    }

    /// Refuses rooms larger than bytes, as if memory ran out; 0 lifts the
    /// limit. For tests, on the calling thread.
    static void limitRoom(size_t bytes);

    /// Appends everything gathered to out.
    void moveTo(std::string& out);
    /// Whether a piece was lost for want of memory.
    bool failed() const { return lost; }
    /// The text gathered.
    const char* data() const { return start; }
    /// How many characters are gathered.
    size_t size() const { return static_cast<size_t>(cursor - start); }

private:
    static constexpr size_t kShortPiece = 16;
    static constexpr size_t kIntegerDigits = 12;
    static constexpr char kDigitPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";

    char* start;
    char* cursor;
    char* limit;
    bool lost = false;

    // Whether needed more characters fit, after growing if need be.
    bool room(size_t needed) { return static_cast<size_t>(limit - cursor) >= needed || grow(needed); }
    bool grow(size_t needed);
};

#endif

#ifndef QUILLET_JSONSINK_H
#define QUILLET_JSONSINK_H

#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

/// Printed text gathered in a plain buffer, which keeps its room from one
/// value to the next (one sink at a time on a thread); short pieces are
/// copied without a call.
class JSONSink {
public:
    JSONSink();
    JSONSink(const JSONSink&) = delete;
    JSONSink& operator=(const JSONSink&) = delete;
    ~JSONSink();

    /// Appends one character.
    void put(char ch) {
        if (cursor == limit) grow(1);
        *cursor++ = ch;
    }
    /// Appends size characters from text.
    void put(const char* text, size_t size) {
        room(size);
        std::memcpy(cursor, text, size);
        cursor += size;
    }
    /// Appends text. A short one is copied as a whole block of its buffer,
    /// which holds capacity() + 1 bytes.
    void put(const std::string& text) {
        size_t size = text.size();
        room(size + kShortPiece);
        if (size <= kShortPiece && text.capacity() + 1 >= kShortPiece) {
            std::memcpy(cursor, text.data(), kShortPiece);
        } else {
            std::memcpy(cursor, text.data(), size);
        }
        cursor += size;
    }
    /// Appends n in decimal.
    void putInteger(int n) {
        room(kIntegerDigits);
        cursor = std::to_chars(cursor, limit, n).ptr;
    }

    /// Appends everything gathered to out.
    void moveTo(std::string& out);

private:
    static constexpr size_t kShortPiece = 16;
    static constexpr size_t kIntegerDigits = 12;

    char* start;
    char* cursor;
    char* limit;

    void room(size_t needed) {
        if (static_cast<size_t>(limit - cursor) < needed) grow(needed);
    }
    void grow(size_t needed);
};

#endif

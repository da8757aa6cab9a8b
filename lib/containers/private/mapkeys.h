// Key order for Map's tree walks: std::less, with string keys compared a word
// at a time.

#ifndef TARVO_CONTAINERS_PRIVATE_MAPKEYS_H
#define TARVO_CONTAINERS_PRIVATE_MAPKEYS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#if defined(_MSC_VER) && !defined(__clang__)
#include <stdlib.h>
#endif

namespace _mk {

/// A word loaded from text, with its bytes put in the text's order.
// MSVC defines neither byte-order macro, and all its targets are little-endian.
inline std::uint64_t inTextOrder(std::uint64_t word) {
#if defined(_MSC_VER) && !defined(__clang__)
    word = _byteswap_uint64(word);
#elif __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}
inline std::uint32_t inTextOrder(std::uint32_t word) {
#if defined(_MSC_VER) && !defined(__clang__)
    word = _byteswap_ulong(word);
#elif __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap32(word);
#endif
    return word;
}

/// sizeof(Word) bytes of text at p as a number whose order is the bytes' order.
template <typename Word>
inline Word textBytes(const unsigned char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return inTextOrder(word);
}

/// Eight bytes of text at p in their order.
inline std::uint64_t textWord(const unsigned char* p) { return textBytes<std::uint64_t>(p); }
/// Four bytes of text at p in their order.
inline std::uint32_t textHalfWord(const unsigned char* p) { return textBytes<std::uint32_t>(p); }

/// The sign of memcmp(a, b, n). Up to 16 bytes are read as two overlapping
/// words from each side, never past the n bytes; only longer runs call memcmp.
inline int compareText(const unsigned char* a, const unsigned char* b, std::size_t n) {
    std::uint64_t x;
    std::uint64_t y;
    if (n >= 8) {
        if (n > 16) {
            int sign = std::memcmp(a, b, n);
            return (sign > 0) - (sign < 0);
        }
        x = textWord(a);
        y = textWord(b);
        if (x == y) {
            x = textWord(a + n - 8);
            y = textWord(b + n - 8);
        }
    } else if (n >= 4) {
        x = std::uint64_t(textHalfWord(a)) << 32 | textHalfWord(a + n - 4);
        y = std::uint64_t(textHalfWord(b)) << 32 | textHalfWord(b + n - 4);
    } else if (n > 0) {
        x = std::uint64_t(a[0]) << 16 | std::uint64_t(a[n / 2]) << 8 | a[n - 1];
        y = std::uint64_t(b[0]) << 16 | std::uint64_t(b[n / 2]) << 8 | b[n - 1];
    } else {
        return 0;
    }
    return (x > y) - (x < y);
}

/// -1, 0 or +1 as k1 sorts before, with or after k2 by std::less: byte-wise,
/// a proper prefix first.
inline int compareStrings(const std::string& k1, const std::string& k2) {
    std::size_t n1 = k1.size();
    std::size_t n2 = k2.size();
    const unsigned char* a = reinterpret_cast<const unsigned char*>(k1.data());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(k2.data());
    int sign = compareText(a, b, n1 < n2 ? n1 : n2);
    return sign != 0 ? sign : (n1 > n2) - (n1 < n2);
}

/// The first eight bytes of s in their order, zeros past its end: heads that
/// differ order their strings as std::less does, equal ones leave it to the
/// rest of the text.
inline std::uint64_t headOf(const std::string& s) {
    std::size_t n = s.size();
    const unsigned char* text = reinterpret_cast<const unsigned char*>(s.data());
    if (s.capacity() < 8) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; i++) word |= std::uint64_t(text[i]) << (56 - 8 * i);
        return word;
    }
    // Eight bytes from data() lie inside the string's storage: the top
    // min(size, 8) of them are kept, without a branch on the size.
    std::uint64_t word = textWord(text);
    unsigned drop = 8 * (8 - static_cast<unsigned>(n < 8 ? n : 8));
    std::uint64_t keep = (~std::uint64_t(0) << (drop & 63)) & (std::uint64_t(0) - (n != 0));
    return word & keep;
}

/// One key compared with many others by std::less.
template <typename Key>
class KeyProbe {
public:
    explicit KeyProbe(const Key& probed) : key(probed) {}
    /// -1, 0 or +1 as the probed key sorts before, with or after other.
    int operator()(const Key& other) const {
        std::less<Key> less;
        if (less(key, other)) return -1;
        if (less(other, key)) return 1;
        return 0;
    }

private:
    const Key& key;
};

/// A string key compared with many others: its first eight bytes are read
/// once, and most comparisons end on the first eight bytes of the other key.
template <>
class KeyProbe<std::string> {
public:
    explicit KeyProbe(const std::string& probed) : key(probed), head(headOf(probed)) {}
    int operator()(const std::string& other) const {
        std::uint64_t otherHead = headOf(other);
        if (head != otherHead) return head < otherHead ? -1 : 1;
        return compareStrings(key, other);
    }

private:
    const std::string& key;
    std::uint64_t head;
};

}  // namespace _mk

#endif

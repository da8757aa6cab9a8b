#ifndef TARVO_SCANNER_TEXTRUNS_H
#define TARVO_SCANNER_TEXTRUNS_H

/// \file
/// Where runs of string body and of digits end in a buffer, found many bytes
/// at a time where the machine allows; every way gives the same answer.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__GNUC__)
#define TARVO_RUN_INLINE __attribute__((always_inline)) inline
#else
#define TARVO_RUN_INLINE inline
#endif

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define TARVO_RUN_WORDS 1
#endif

namespace textruns {

/// The first quote or backslash in [p, stop), or stop; a byte at a time.
TARVO_RUN_INLINE const char* quotedEndBytes(const char* p, const char* stop, char quote) {
    while (p != stop && *p != quote && *p != '\\') ++p;
    return p;
}

/// The first byte of [p, stop) that is not a digit, or stop; a byte at a time.
TARVO_RUN_INLINE const char* digitsEndBytes(const char* p, const char* stop) {
    while (p != stop && *p >= '0' && *p <= '9') ++p;
    return p;
}

#if defined(TARVO_RUN_WORDS)
/// quotedEndBytes, eight bytes at a time while they last.
TARVO_RUN_INLINE const char* quotedEndWords(const char* p, const char* stop, char quote) {
    const uint64_t ones = 0x0101010101010101ULL;
    const uint64_t highs = 0x8080808080808080ULL;
    const uint64_t quotes = ones * static_cast<unsigned char>(quote);
    const uint64_t backslashes = ones * uint64_t('\\');
    while (stop - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        uint64_t a = word ^ quotes;
        uint64_t b = word ^ backslashes;
        // The lowest flag marks the first zero byte of a or b exactly.
        uint64_t hits = (((a - ones) & ~a) | ((b - ones) & ~b)) & highs;
        if (hits != 0) return p + (__builtin_ctzll(hits) >> 3);
        p += 8;
    }
    return quotedEndBytes(p, stop, quote);
}

/// digitsEndBytes, eight bytes at a time while they last.
TARVO_RUN_INLINE const char* digitsEndWords(const char* p, const char* stop) {
    while (stop - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        uint64_t x = word ^ 0x3030303030303030ULL;
        // A byte is flagged unless it was 0x30-0x39; a carry out of a flagged
        // byte only reaches the bytes after it.
        uint64_t flagged = (x & 0xF0F0F0F0F0F0F0F0ULL) | ((x + 0x0606060606060606ULL) & 0x1010101010101010ULL);
        if (flagged != 0) return p + (__builtin_ctzll(flagged) >> 3);
        p += 8;
    }
    return digitsEndBytes(p, stop);
}
#endif

#if defined(__SSE2__)
/// quotedEndBytes, sixteen bytes at a time while they last.
TARVO_RUN_INLINE const char* quotedEndSse2(const char* p, const char* stop, char quote) {
    const __m128i quotes = _mm_set1_epi8(quote);
    const __m128i backslashes = _mm_set1_epi8('\\');
    while (stop - p >= 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, quotes), _mm_cmpeq_epi8(chunk, backslashes)));
        if (mask != 0) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
    return quotedEndBytes(p, stop, quote);
}

/// digitsEndBytes, sixteen bytes at a time while they last.
TARVO_RUN_INLINE const char* digitsEndSse2(const char* p, const char* stop) {
    const __m128i zeros = _mm_set1_epi8('0');
    const __m128i tens = _mm_set1_epi8(10);
    while (stop - p >= 16) {
        __m128i offsets = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), zeros);
        // Offsets of 10 and up, as unsigned bytes, are not digits.
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(offsets, tens), offsets));
        if (mask != 0) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
    return digitsEndBytes(p, stop);
}
#endif

/// The first quote or backslash in [p, stop), or stop, the fastest way here.
TARVO_RUN_INLINE const char* quotedEnd(const char* p, const char* stop, char quote) {
#if defined(__SSE2__)
    return quotedEndSse2(p, stop, quote);
#elif defined(TARVO_RUN_WORDS)
    return quotedEndWords(p, stop, quote);
#else
    return quotedEndBytes(p, stop, quote);
#endif
}

/// The first byte of [p, stop) that is not a digit, or stop, the fastest way here.
TARVO_RUN_INLINE const char* digitsEnd(const char* p, const char* stop) {
#if defined(__SSE2__)
    return digitsEndSse2(p, stop);
#elif defined(TARVO_RUN_WORDS)
    return digitsEndWords(p, stop);
#else
    return digitsEndBytes(p, stop);
#endif
}

}  // namespace textruns

#endif

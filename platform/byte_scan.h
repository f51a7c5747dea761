// Copying bytes up to the first control byte, 16 bytes at a time where the processor has SSE2
// (every x86-64 has it). The line reader runs it over every block it reads: one pass both
// finds the end of the run and copies it.
#pragma once

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korva {

// Copies the bytes of [p, end) to out, as far as out_end leaves room, until the first byte
// whose code (0-255) is at most last, and returns the position of the first byte not copied:
// that byte, the byte out had no room for, or end. Nothing is stored at or past out_end;
// bytes after the stop may be copied too, up to out_end. One unsigned compare stands for the
// whole set of bytes a reader looks at; the caller sorts the few control bytes lines hold.
inline const char* copy_until_code_at_most(const char* p, const char* end, char* out, char* out_end,
                                           unsigned char last) {
    std::ptrdiff_t n = std::min(end - p, out_end - out);
    const char* const stop = p + n;
#if defined(__SSE2__)
    const __m128i vlast = _mm_set1_epi8(static_cast<char>(last));
    // x <= last exactly where min(x, last) == x, unsigned.
    auto hits = [&](__m128i x) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, vlast), x)));
    };
    // Two vectors a round: most runs (data records of 60 to 100 columns) end in the third.
    for (; stop - p >= 32; p += 32, out += 32) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), y);
        if (unsigned bits = hits(x) | hits(y) << 16) return p + __builtin_ctz(bits);
    }
    if (stop - p >= 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
        if (unsigned bits = hits(x)) return p + __builtin_ctz(bits);
        p += 16;
        out += 16;
    }
    // The last bytes of a run of 16 or more: the 16 that end it, those already looked at
    // copied again as they were, so that nothing is read or stored outside the run. A record
    // read in place ends its run at its last column, a few bytes past a multiple of 16.
    if (const std::ptrdiff_t rest = stop - p; rest > 0 && n >= 16) {
        const char* from = stop - 16;
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + rest - 16), x);
        if (unsigned bits = hits(x) & (0xffffu << (16 - rest))) return from + __builtin_ctz(bits);
        return stop;
    }
#endif
    for (; p < stop; ++p, ++out) {
        if (static_cast<unsigned char>(*p) <= last) return p;
        *out = *p;
    }
    return stop;
}

// The first byte of [p, end) whose code is at most last, or end; nothing is read outside it.
inline const char* find_code_at_most(const char* p, const char* end, unsigned char last) {
#if defined(__SSE2__)
    const __m128i vlast = _mm_set1_epi8(static_cast<char>(last));
    auto hits = [&](const char* at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, vlast), x)));
    };
    const bool whole_vector = end - p >= 16;
    for (; end - p >= 32; p += 32)
        if (unsigned bits = hits(p) | hits(p + 16) << 16) return p + __builtin_ctz(bits);
    if (end - p >= 16) {
        if (unsigned bits = hits(p)) return p + __builtin_ctz(bits);
        p += 16;
    }
    // The last bytes of a run of 16 or more: the 16 that end it, those already looked at
    // masked off.
    if (const std::ptrdiff_t rest = end - p; rest > 0 && whole_vector) {
        const char* from = end - 16;
        const unsigned bits = hits(from) & (0xffffu << (16 - rest));
        return bits ? from + __builtin_ctz(bits) : end;
    }
#endif
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) <= last) return p;
    return end;
}

}  // namespace korva

// Copying bytes up to the first of three byte values, 16 bytes at a time where the processor
// has SSE2 (every x86-64 has it). The line reader runs it over every block it reads: one pass
// both finds the end of the run and copies it.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korva {

// Copies the bytes of [p, end) to out until the first byte equal to a, b or c, and returns
// that byte's position; end when there is none in range. Nothing is stored at or past
// out_end: when out fills up first, the result is the first byte not copied (which is then
// none of a, b, c, or end). Bytes after the stop may be copied too, up to out_end.
inline const char* copy_until_first_of3(const char* p, const char* end, char* out, char* out_end,
                                        char a, char b, char c) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    // Two vectors a round: most runs (data records of 60 to 100 columns) end in the third.
    while (end - p >= 32 && out_end - out >= 32) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), y);
        __m128i hx = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                                  _mm_cmpeq_epi8(x, vc));
        __m128i hy = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, va), _mm_cmpeq_epi8(y, vb)),
                                  _mm_cmpeq_epi8(y, vc));
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hx)) |
                        static_cast<unsigned>(_mm_movemask_epi8(hy)) << 16;
        if (bits) return p + __builtin_ctz(bits);
        p += 32;
        out += 32;
    }
    while (end - p >= 16 && out_end - out >= 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                                   _mm_cmpeq_epi8(x, vc));
        if (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit)))
            return p + __builtin_ctz(bits);
        p += 16;
        out += 16;
    }
#endif
    for (; p < end; ++p, ++out) {
        if (*p == a || *p == b || *p == c || out == out_end) return p;
        *out = *p;
    }
    return end;
}

}  // namespace korva

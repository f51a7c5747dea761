// The decimal digits of an integer, '-' first when negative, written into a small buffer:
// the one digit writer behind the print-line and field writers.
#pragma once

#include <cstdint>

namespace korva {

inline constexpr int kDecimalChars = 20;  // the longest 64-bit integer with its sign

// Writes n into out (most significant digit first) and returns the number of characters.
inline int decimal_text(int64_t n, char (&out)[kDecimalChars]) {
    char rev[kDecimalChars];
    int len = 0;
    uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    do {
        rev[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (n < 0) rev[len++] = '-';
    for (int i = 0; i < len; ++i) out[i] = rev[len - 1 - i];
    return len;
}

}  // namespace korva

// Numbers stored into and normalised inside record fields: STOFLD, RDRFLD and CNVNUM with its
// reason code CNVRC. The field conversion itself is CNVFLD (engine/files/field_conversion.h).
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/files/field_conversion.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Reason code of the last CNVNUM call, 0-6. Written by CNVNUM only.
extern int32_t CNVRC;

// Stores the low `width` (4, 2 or 1) bytes of value at record(position...), least
// significant first; bytes outside the record are dropped. Any other width reports message
// 216 and stops.
void STOFLD(int32_t value, TextRef record, int position, int width);

// Floats below this size hold every whole number exactly (2^24).
inline constexpr float kWholeFloatBound = 16777216.0f;

// The real x as a 32-bit integer, rounded half away from zero by the field conversion; the
// missing-data marker 1500000000 when it does not fit. Inline: a table pass rounds every value
// of every case.
inline int32_t RDRFLD(float x) {
    // A whole number below 2^24 in size (every code of a usual field) is its own integer, found
    // without the rounding's steps in double precision.
    if (std::fabs(x) < kWholeFloatBound) {
        const auto whole = static_cast<int32_t>(x);
        if (static_cast<float>(whole) == x) return whole;
    }
    // CNVFLD's 'F' to 'I' of a 4-byte field without decimals, whose value fits the field.
    int64_t k = 0;
    return scaled_real_integer(x, k) ? static_cast<int32_t>(k) : kBadIntScan;
}

// Rewrites the character number in record(position..position+width-1) in place as a
// zero-filled field with `decimals` implied places and '-' first when negative. Result 0
// accepted, 1 all '&', 2 all '-', 3 no digits, 4 refused; CNVRC (written) tells 4 apart:
// 4 a character not allowed, 5 the value does not fit, 6 a blank inside the number.
int CNVNUM(TextRef record, int position, int width, int16_t decimals);

}  // namespace korva

// A field of the raw case buffer: the case's records read one after another, followed by two
// "*" guard bytes. A field reaching past the records (records shorter than the dictionary's
// layout) holds nothing of the case: a number there is bad data, a character field reads
// blank, and the guard bytes are never taken for a value.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva {

inline constexpr int32_t kCaseGuardBytes = 2;

// Whether columns location..location+width-1 reach past the case's records in buffer.
inline bool past_case_records(TextView buffer, int32_t location, int32_t width) {
    return location + width - 1 > buffer.size() - kCaseGuardBytes;
}

// Loads the field (location, width, decimals, type) of the raw case into the 4 bytes of value
// at column at: the characters of an alphabetic field, else the number as a 4-byte real.
// status (OUT) 0 or -1 as the field conversion's; fill as its fill on a failed number or
// text. A field past the records: status -1 for a number, blanks for text.
void load_case_field(TextView buffer, int32_t location, int32_t width, int32_t decimals,
                     char type, TextRef value, int32_t at, TextView fill, int32_t& status);

}  // namespace korva

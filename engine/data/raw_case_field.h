// A field of the raw case buffer: the case's records read one after another, followed by two
// "*" guard bytes. A field reaching past the records (records shorter than the dictionary's
// layout) holds nothing of the case: a number there is bad data, a character field reads
// blank, and the guard bytes are never taken for a value. A line shorter than its record is
// padded with blanks, which are missing columns, not digits' neighbours: a number whose field
// takes any of them is bad data too, while a character field reads them as blanks.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"
#include "platform/fileformat/case_records.h"

namespace korva {

inline constexpr int32_t kCaseGuardBytes = 2;

// Whether columns location..location+width-1 reach past the case's records in buffer.
inline bool past_case_records(TextView buffer, int32_t location, int32_t width) {
    return fileformat::past_records(buffer.size() - kCaseGuardBytes, location, width);
}

// Where the lines of a case's records ended (the file format's rule of short lines).
using CaseLines = fileformat::CaseLineEnds;

// Loads the field (location, width, decimals, type) of the raw case into the 4 bytes of value
// at column at: the characters of an alphabetic field, else the number as a 4-byte real.
// status (OUT) 0 or -1 as the field conversion's; fill as its fill on a failed number or
// text. A field past the records, and a number over a short line's padding (lines tells where
// the lines ended): status -1 for a number, blanks for text past the records.
void load_case_field(TextView buffer, int32_t location, int32_t width, int32_t decimals,
                     char type, TextRef value, int32_t at, TextView fill, int32_t& status,
                     const CaseLines& lines = {});

}  // namespace korva

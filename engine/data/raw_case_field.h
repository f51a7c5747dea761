// A field of the raw case buffer: the case's records read one after another, followed by two
// "*" guard bytes. A field reaching past the records (records shorter than the dictionary's
// layout) holds nothing of the case: a number there is bad data, a character field reads
// blank, and the guard bytes are never taken for a value. A line shorter than its record is
// padded with blanks, which are missing columns, not digits' neighbours: a number whose field
// takes any of them is bad data too, while a character field reads them as blanks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/files/fixed_text.h"

namespace korva {

inline constexpr int32_t kCaseGuardBytes = 2;

// Whether columns location..location+width-1 reach past the case's records in buffer.
inline bool past_case_records(TextView buffer, int32_t location, int32_t width) {
    return location + width - 1 > buffer.size() - kCaseGuardBytes;
}

// Where the lines of a case's records ended: the record length and, per record, the characters
// its line held; the columns after them up to the record length are padding.
struct CaseLines {
    int32_t record_length = 0;
    std::vector<int32_t> lengths;  // per record; empty unless some line is short

    // Whether some record of the case is padded.
    bool padded() const { return !lengths.empty(); }
    // Whether columns location..location+width-1 of the case take a padded column; a case of
    // full lines answers at once, since every field of it asks.
    bool takes_padding(int32_t location, int32_t width) const {
        return any_short_line(location, width, [&](int32_t line_end) {
            return location + width - 1 > line_end;
        });
    }
    // Whether a line of the case ends inside columns location..location+width-1: the field
    // holds some columns of its line and some of the padding after it.
    bool ends_inside(int32_t location, int32_t width) const {
        return any_short_line(location, width, [&](int32_t line_end) {
            return location <= line_end && location + width - 1 > line_end;
        });
    }

private:
    // Whether test(line end) holds for a short line of a record that the columns touch; the
    // line end is the case's column of the line's last character.
    template <class Test>
    bool any_short_line(int32_t location, int32_t width, Test test) const {
        if (lengths.empty() || record_length <= 0 || width <= 0 || location < 1) return false;
        const int32_t last = location + width - 1;
        const int32_t records = static_cast<int32_t>(lengths.size());
        for (int32_t r = (location - 1) / record_length;
             r <= (last - 1) / record_length && r < records; ++r) {
            const int32_t line_end = r * record_length + lengths[static_cast<size_t>(r)];
            if (line_end < (r + 1) * record_length && test(line_end)) return true;
        }
        return false;
    }
};

// Loads the field (location, width, decimals, type) of the raw case into the 4 bytes of value
// at column at: the characters of an alphabetic field, else the number as a 4-byte real.
// status (OUT) 0 or -1 as the field conversion's; fill as its fill on a failed number or
// text. A field past the records, and a number over a short line's padding (lines tells where
// the lines ended): status -1 for a number, blanks for text past the records.
void load_case_field(TextView buffer, int32_t location, int32_t width, int32_t decimals,
                     char type, TextRef value, int32_t at, TextView fill, int32_t& status,
                     const CaseLines& lines = {});

}  // namespace korva

// AGGREG's formulas: the widths and decimals of the statistics fields, each statistic of a
// group from its exact whole-number sums in the units of its field, and the fixed-width
// writing of a whole number of any field width. Pure: no I/O, no shared records.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"

namespace korva::aggreg {

// Width and decimals of a SUM (added_width 3, added_decimals 0) or MEAN, VARI, SD (both DEC)
// field of a variable of width w and decimals d: cut to 9 columns by dropping decimals, never
// narrower than w.
void statistic_field(int32_t w, int32_t d, int32_t added_width, int32_t added_decimals,
                     int32_t& width, int32_t& decimals);

// SUM, MEAN, VARI or SD of a group's accumulator (whole numbers with d decimals) in units of
// 10^-field_decimals, rounded half away from zero. less_one: the variance divides by n - 1.
__int128 scaled_statistic(Statistic statistic, const Accumulator& a, int32_t d,
                          int32_t field_decimals, bool less_one);

// Whether a group's statistic has a value: a variance or standard deviation dividing by n - 1
// has none for one valid value (0/0).
bool has_value(Statistic statistic, const Accumulator& a, bool less_one);

// value (whole number with `from` decimals) in units of 10^-to, rounded half away from zero.
__int128 rescaled(int64_t value, int32_t from, int32_t to);

// value right-justified and zero-filled in text(pos..pos+width-1), '-' first when negative;
// false (nothing written) when it does not fit.
bool put_whole_number(__int128 value, TextRef text, int32_t pos, int32_t width);

// The missing-data code of a statistics field: width nines up to 7 columns, else -999999.
int64_t all_nines_code(int32_t width);

}  // namespace korva::aggreg

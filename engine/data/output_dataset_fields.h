// The output writer's numeric fields and its error report: a 4-byte word (a real in the
// variable's units or an integer already in units of its last decimal) as the integer that is
// written, that integer zero-filled into a field, and the error block of its failures.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"

namespace korva {

// The word as an integer in units of the last of decimals places: a real (real true) scaled by
// 10^decimals and rounded half away from zero (1500000000 when it does not fit), else the
// integer itself.
int32_t output_integer(int32_t word, int32_t decimals, bool real);

// An exact copied value in units of the last of decimals places, rounded half away from zero;
// none when that does not fit 32 bits.
std::optional<int32_t> exact_integer(double value, int32_t decimals);

// value right-justified and zero-filled in text(pos..pos+width-1), '-' first when negative;
// false when it does not fit or the width is outside 1-12.
bool put_output_number(int32_t value, TextRef text, int pos, int width);

// Error block of level 2 holding message written to the listing with items; result := 1.
void output_failure(int32_t message, std::initializer_list<FormatValue> items, int32_t& result);

}  // namespace korva

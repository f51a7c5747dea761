// Standard option lines: the bad-data, missing-data and run-option lines that most programs
// print after their parameters, as catalogue messages chosen by the option's value; printed in
// the listing (OPTBAD, OPTMDV, OPTRUN) or written to a unit of the caller's (OPTBDU, OPTMDU,
// OPTRNU).
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva {

// Prints the bad-data option line of code 1-4; other codes print nothing.
void OPTBAD(int32_t code);
// Writes the bad-data option line of code 1-4 to unit.
void OPTBDU(int32_t unit, int32_t code);
// Prints the missing-data line whose digit in codes (4 characters, the program's digits for
// the four choices in order) equals code; none equal prints nothing.
void OPTMDV(int32_t code, TextView codes);
// Writes the same choice of missing-data line to unit.
void OPTMDU(int32_t unit, int32_t code, TextView codes);
// Prints the run-option lines for choice1, variable, limit, value and choice2.
void OPTRUN(int32_t choice1, int32_t variable, int32_t limit, int32_t value, int32_t choice2);
// Writes the run-option lines to unit; the second names the input dataset by its
// definition-name suffix (no line when the suffix is blank).
void OPTRNU(int32_t unit, int32_t choice1, TextView input_suffix, int32_t limit, int32_t value,
            int32_t choice2);

}  // namespace korva

// Recode compiler driver: RECOMP compiles the recode statements of a job step from a unit into
// the compiled program on work unit 49.
#pragma once

#include <cstdint>

namespace korva {

// Compiles the step's recode statements read from unit. first_word: not read; length: work
// word for the statement length; real_constants: 1 when numeric constants are reals;
// result (OUT): 0 success, 9 failure (the main program then fails the step).
void RECOMP(int32_t& first_word, int32_t& length, int32_t& real_constants, int32_t& result,
            int32_t unit);

}  // namespace korva

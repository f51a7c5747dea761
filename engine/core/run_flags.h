// RUNFLG, the two run flags the dataset layer and the recode executor read: whether the step
// has a compiled recode program, and whether the run has opened its first dataset.
#pragma once

#include <cstdint>

namespace korva {

// Written by the main program (recode_active), the dispatcher (first_open := -1 before each
// run), the first dataset open of a run, and FACTOR and REVOV during their runs.
struct RunflgRecord {
    int32_t recode_active = 0;  // 1 while the step has a compiled recode program, else 0
    int32_t first_open = 0;     // -1 until the run's first dataset open clears it
};

extern RunflgRecord RUNFLG;

}  // namespace korva

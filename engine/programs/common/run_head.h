// The head of an analysis program's run record: what the title, the run's filter and the global
// parameter statement set for reading the input dataset. A program's record derives from it
// and adds its own settings.
#pragma once

#include <cstdint>

#include "engine/files/cache_lines_apart.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/program_frame.h"

namespace korva::program {

// A run's record is written for every case (its counts, its sums) while the read threads read
// their own memory: on cache lines of its own, whatever the program adds to it.
struct alignas(kCacheLine) RunHead {
    RunTitle title;
    int32_t filter = 0;               // the run's filter statement, 0 none
    FixedText<4> suffix;              // INFI
    int32_t bad_data = 1;             // BADD: 1 STOP, 2 SKIP, 3 MD1, 4 MD2
    int32_t dictionary_print = 0;     // 0 none, 1 DICT, 2 CDIC
    int32_t case_limit = kEveryCase;  // MAXC
};

}  // namespace korva::program

// What the two analysis paths of ZOVURUZ share after the data pass: the statistics of the
// basic sample by group, the work-space check against MEMO, and the listings of the cases.
#pragma once

#include <cstdint>

#include "engine/programs/zovuruz/zovuruz_state.h"
#include "engine/programs/zovuruz/zovuruz_stats.h"

namespace korva::zovuruz {

// The weighted statistics of the basic cases of every group.
GroupStatistics basic_statistics(const ZovuruzRun& s);

// True when MEMO is below need: message (need, MEMO) in an error block, MEMO raised to need.
bool memory_short(ZovuruzRun& s, int64_t need, int32_t message);

// The analysed cases of PRIN=DATA: two groups (DSLST2), more groups (DSLSTM).
void DSLST2(const ZovuruzRun& s);
void DSLSTM(const ZovuruzRun& s);

}  // namespace korva::zovuruz

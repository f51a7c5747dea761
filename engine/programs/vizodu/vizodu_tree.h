// The phases of the tree growing that call one another: the split search SRCBST, the split
// application SRCAPL and the split description SRCSPL.
#pragma once

#include <cstdint>

#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

// SRCBST: the best split of group s.split.group into s.finals[s.nsplit] and s.split; 0 chosen,
// 1 the group cannot be split (gain 0).
int32_t SRCBST(Run& s);
// SRCAPL: carries out the split made by the previous step, if any, and loads the code blocks
// of the group s.split.chosen into SSTAT. 0 done, 1 a work file could not be read (reported).
int32_t SRCAPL(Run& s);
// SRCSPL: the three lines describing split r (group below 1: without the group number).
void SRCSPL(const Run& s, const SplitRecord& r, int32_t group);

}  // namespace korva::vizodu

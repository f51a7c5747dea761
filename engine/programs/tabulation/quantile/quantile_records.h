// The analysis records of QUANTILE's work unit 3: one per accepted analysis statement, written
// in statement order and read back from the first.
#pragma once

#include "engine/programs/tabulation/quantile/quantile_state.h"

namespace korva::quantile {

void write_analysis(const AnalysisRecord& record);
// The next record; false at the end of the unit.
bool read_analysis(AnalysisRecord& record);

}  // namespace korva::quantile

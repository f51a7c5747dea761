// The split file (unit 7): one 92-byte record per split statement, the first 23 words of a
// split record, written by the parameter reading and read by the tree growing.
#pragma once

#include "engine/programs/vizodu/vizodu_state.h"
#include "engine/programs/vizodu/vizodu_work_files.h"

namespace korva::vizodu {

void write_split_statement(const SplitRecord& r);
// The next record into words 1-23 of r (its gain is left as it was).
WorkRead read_split_statement(SplitRecord& r);

}  // namespace korva::vizodu

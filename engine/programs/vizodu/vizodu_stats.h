// Pure formulas of VIZODU over the code blocks: the statistics of a group from its sums, the
// record of group 1, and the split criterion SRCEVL.
#pragma once

#include <cstdint>
#include <span>

#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

// Statistics (words 2 .. NSTAT2-1) of a group of count cases from its sums (cells 1 .. NSTAT1-1
// of a code block, [0] unused). False for REGR when the covariate has no spread (SSx <= 0); the
// line is then flat through the mean.
bool group_statistics(const Run& s, int32_t count, std::span<const double> sums, SubgroupStats& out);

// Record of group 1 from block 0 of the code blocks, as 4-byte reals.
GroupRecord first_group(const Run& s, const CodeBlocks& blocks);

// The subgroup statistics as a group record of 4-byte reals, status open.
GroupRecord as_group_record(const Run& s, const SubgroupStats& stats);

// SRCEVL: evaluates s.split (words 6-23) on the blocks; sets s.left, s.right and the split's
// gain. 0 admissible and at least the threshold, 1 not admissible, 2 below the threshold.
// incremental: the running sums hold codes 1 .. m-1 of the same list (m > 1).
int32_t SRCEVL(Run& s, const CodeBlocks& blocks, bool incremental);

}  // namespace korva::vizodu

// Lines RANK prints about lists of alternatives: their codes, names and values as the items of
// a formatted write, and the code-and-name list of class members and best alternatives.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/files/format_text.h"
#include "engine/programs/rank/rank_state.h"

namespace korva::rank {

// Alternatives as indexes (from 0) into the run's table.
using Members = std::vector<int32_t>;

std::vector<FormatValue> code_items(const RankRun& s, const Members& members);
std::vector<FormatValue> name_items(const RankRun& s, const Members& members);
std::vector<FormatValue> real_items(const std::vector<float>& values);
// Every alternative, in index order.
Members all_alternatives(const RankRun& s);
// Code and name of each member, five to a line.
void print_code_name_list(const RankRun& s, const Members& members);
// True when a member is an alternative that no data code filled.
bool has_unfilled(const RankRun& s, const Members& members);

}  // namespace korva::rank

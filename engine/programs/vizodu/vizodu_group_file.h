// Records of the group files ISR02 and ISR03: blocks of IDXBLK 16-bit case group numbers and
// the code blocks of one group, both 8·STATSZ bytes long.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/vizodu/vizodu_state.h"
#include "engine/programs/vizodu/vizodu_work_files.h"

namespace korva::vizodu {

void write_group_block(int32_t unit, const std::vector<int16_t>& numbers);
WorkRead read_group_block(int32_t unit, std::vector<int16_t>& numbers);
void write_blocks(int32_t unit, const Run& s, const CodeBlocks& blocks);
WorkRead read_blocks(int32_t unit, const Run& s, CodeBlocks& blocks);

}  // namespace korva::vizodu

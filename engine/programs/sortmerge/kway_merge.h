// MRGK, the k-way merge both engines end with: the current line of every input in a heap
// ordered by CMPREC, the least written first, until every input has ended.
#pragma once

#include <cstdint>
#include <span>

#include "engine/programs/sortmerge/sort_lines.h"

namespace korva {

// How a merge or a load ended when it did not end well.
struct LineFault {
    int32_t kind = 0;    // 0 none, kLineTooLong or kLineFailed
    int32_t line = 0;    // for kLineTooLong: the number of the line
};

// MRGK: merges the inputs into out; written OUT the records written. False with fault set
// when a line of an input is too long or cannot be read.
bool MRGK(std::span<SortLineReader*> inputs, SortRecordWriter& out, int32_t& written,
          LineFault& fault);

// Merges the files open on slots into the file open on target, reading and writing in blocks
// of block_bytes, then closes them all; as MRGK otherwise.
bool merge_slots(std::span<const int32_t> slots, int32_t target, int32_t block_bytes,
                 int32_t& written, LineFault& fault);

// Stops the engine for fault, as the engine's text reader does for the same line.
[[noreturn]] void stop_for_line(const LineFault& fault);

}  // namespace korva

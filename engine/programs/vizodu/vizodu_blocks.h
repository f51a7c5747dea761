// Code blocks and case records of VIZODU: SRCACC adds a case record to the blocks, SRCTOT
// completes them and builds block 0 from the first predictor; the 8·STATSZ-byte form the group
// files hold; and the words of a case record.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/files/little_endian.h"
#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

// A case record of RECLEN bytes: 4-byte real words and 16-bit half-words, both from 1.
struct CaseRecord {
    std::vector<uint8_t> bytes;
    float word(int32_t k) const { return load_f32(bytes.data() + 4 * size_t(k - 1)); }
    void set_word(int32_t k, float v) { store_f32(bytes.data() + 4 * size_t(k - 1), v); }
    int32_t word_i32(int32_t k) const { return load_i32(bytes.data() + 4 * size_t(k - 1)); }
    int16_t half(int32_t h) const { return load_i16(bytes.data() + 2 * size_t(h - 1)); }
    void set_half(int32_t h, int16_t v) { store_i16(bytes.data() + 2 * size_t(h - 1), v); }
};

// Means, slope and intercept of regression block k from its sums. A covariate without spread
// gives the flat line through the mean: slope 0, intercept the mean of y.
void complete_regression(CodeBlocks& blocks, int32_t k);

void SRCACC(const Run& s, const CaseRecord& record, CodeBlocks& blocks);
void SRCTOT(const Run& s, CodeBlocks& blocks);

// The blocks as one group-file record, and back.
void store_blocks(const CodeBlocks& blocks, std::span<uint8_t> record);
void load_blocks(std::span<const uint8_t> record, CodeBlocks& blocks);

// Block of code index c in the blocks (categories come first in SCODES under CHI).
inline int32_t block_of(const Run& s, int32_t code_index) { return code_index - s.ncat; }

}  // namespace korva::vizodu

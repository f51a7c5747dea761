// Group-file records, little-endian.
#include "engine/programs/vizodu/vizodu_group_file.h"

#include "engine/files/little_endian.h"
#include "engine/programs/vizodu/vizodu_blocks.h"

namespace korva::vizodu {

// The record length follows from the vector's size, so the reader must pass a vector of the same
// size.
void write_group_block(int32_t unit, const std::vector<int16_t>& numbers) {
    std::vector<uint8_t> bytes(numbers.size() * 2);
    for (size_t i = 0; i < numbers.size(); ++i) store_i16(bytes.data() + 2 * i, numbers[i]);
    SRCWKW(unit, bytes);
}

// The size of numbers on entry sets the length asked for; its contents change only when a whole
// record came back.
WorkRead read_group_block(int32_t unit, std::vector<int16_t>& numbers) {
    std::vector<uint8_t> bytes(numbers.size() * 2);
    const WorkRead got = SRCWKR(unit, bytes);
    if (got == WorkRead::Record)
        for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = load_i16(bytes.data() + 2 * i);
    return got;
}

// The buffer starts as zeros, so cells of the record that the blocks don't reach are written as
// zero.
void write_blocks(int32_t unit, const Run& s, const CodeBlocks& blocks) {
    std::vector<uint8_t> bytes(size_t(8 * s.statsz));
    store_blocks(blocks, bytes);
    SRCWKW(unit, bytes);
}

// On any result but Record the blocks keep their earlier values, so the caller must test the
// result before using them.
WorkRead read_blocks(int32_t unit, const Run& s, CodeBlocks& blocks) {
    std::vector<uint8_t> bytes(size_t(8 * s.statsz));
    const WorkRead got = SRCWKR(unit, bytes);
    if (got == WorkRead::Record) load_blocks(bytes, blocks);
    return got;
}

}  // namespace korva::vizodu

// Split-statement records: seven 32-bit words and 32 16-bit code indexes, little-endian.
#include "engine/programs/vizodu/vizodu_split_file.h"

#include <array>

#include "engine/files/little_endian.h"

namespace korva::vizodu {

// Packs a split statement into a fixed record and unpacks it again: seven words fill bytes 0 to
// 27, and 32 half-words follow from byte 28, 92 bytes in all. Both functions must list the words
// in the same order.
void write_split_statement(const SplitRecord& r) {
    std::array<uint8_t, kSplitStatementBytes> b{};
    const int32_t words[7] = {r.group, r.first, r.second, r.chosen, r.predictor, r.m, r.n};
    for (size_t i = 0; i < 7; ++i) store_i32(b.data() + 4 * i, words[i]);
    for (size_t i = 0; i < size_t(kListCodes); ++i) store_i16(b.data() + 28 + 2 * i, int16_t(r.codes[i]));
    SRCWKW(kSplitUnit, b);
}

WorkRead read_split_statement(SplitRecord& r) {
    std::array<uint8_t, kSplitStatementBytes> b{};
    const WorkRead got = SRCWKR(kSplitUnit, b);
    // On anything but a full record r is left untouched and the caller gets the reason.
    if (got != WorkRead::Record) return got;
    int32_t* words[7] = {&r.group, &r.first, &r.second, &r.chosen, &r.predictor, &r.m, &r.n};
    for (size_t i = 0; i < 7; ++i) *words[i] = load_i32(b.data() + 4 * i);
    for (size_t i = 0; i < size_t(kListCodes); ++i) r.codes[i] = load_i16(b.data() + 28 + 2 * i);
    return WorkRead::Record;
}

}  // namespace korva::vizodu

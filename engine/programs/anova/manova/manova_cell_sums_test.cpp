/*
 * Checks that CellSums adds up case records exactly as a plain loop does. Both start from equal
 * zeroed designs and read the same packed records, a 4-byte cell followed by v 4-byte floats, in
 * the same order. Counts, means (still sums here) and raw squares are then compared for 1 to 6
 * values per case.
 */
#include "engine/programs/anova/manova/manova_cell_sums.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/programs/common/fixed_count.h"

namespace korva::manova {
namespace {

// The cells' sums as the data pass made them one case record at a time.
void add_case_by_case(Design& d, int32_t v, const char* record) {
    const int32_t c = load_i32(record);
    ++d.counts[size_t(c)];
    for (int32_t i = 0; i < v; ++i) {
        const float x = load_f32(record + 4 * (i + 1));
        d.means(i, c) += x;
        // Widening x first makes the square exact in double, so only the addition rounds.
        d.raw_squares[size_t(i)] += double(x) * x;
    }
}

Design empty_design(int32_t v, int32_t cells) {
    Design d;
    d.cells = cells;
    d.counts.assign(size_t(cells), 0);
    d.means = Matrix(v, cells);
    d.raw_squares.assign(size_t(v), 0.0);
    return d;
}

template <int32_t V>
void add_all(Design& d, int32_t v, const std::vector<char>& records, size_t bytes) {
    CellSums<V> sums(d, v);
    for (size_t at = 0; at < records.size(); at += bytes) sums.add(records.data() + at);
    // With V above 0 the squares live in the object until this call; without it raw_squares would
    // stay zero.
    sums.finish();
}

// Stricter than ==: a sum differing only in the sign of zero fails too.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), 8 * a.size()) == 0;
}

std::vector<double> matrix_values(Matrix& m) {
    return std::vector<double>(m.data(), m.data() + size_t(m.rows()) * size_t(m.cols()));
}

// Large values with a small spread, in cells visited in no order, where a changed order of
// additions shows in the last bits.
TEST(CellSums, GiveTheCaseByCaseSumsBitForBit) {
    const int32_t cells = 5;
    for (int32_t v = 1; v <= 6; ++v) {
        const size_t bytes = 4 + 4 * size_t(v);
        std::vector<char> records;
        for (int32_t k = 0; k < 3000; ++k) {
            std::vector<char> record(bytes);
            // The unsigned product wraps, scattering the cases: k = 0, 1, 2 go to cells 0, 4, 1.
            store_i32(record.data(), int32_t((uint32_t(k) * 2654435761u >> 7) % uint32_t(cells)));
            for (int32_t i = 0; i < v; ++i) {
                // Even-numbered values run from 400000 to 400112, odd ones from -30 to 82, so sums
                // of both signs occur.
                const float x = (i % 2 == 0 ? 4.0e5f : -30.0f) + float((k * 37 + i * 11) % 1009) / 9.0f;
                store_f32(record.data() + 4 * (i + 1), x);
            }
            records.insert(records.end(), record.begin(), record.end());
        }
        Design expected = empty_design(v, cells), summed = empty_design(v, cells);
        for (size_t at = 0; at < records.size(); at += bytes)
            add_case_by_case(expected, v, records.data() + at);
        program::with_fixed_count<kMostFixedAnalysed>(
            v, [&](auto analysed) { add_all<analysed>(summed, v, records, bytes); });
        EXPECT_EQ(summed.counts, expected.counts) << v;
        EXPECT_TRUE(same_bits(summed.raw_squares, expected.raw_squares)) << v;
        EXPECT_TRUE(same_bits(matrix_values(summed.means), matrix_values(expected.means))) << v;
    }
}

}  // namespace
}  // namespace korva::manova

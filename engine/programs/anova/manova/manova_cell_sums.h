// The cells' counts and sums of MANOVA's data pass, taken case by case in case order: a case
// record (its cell, then the v analysed values) adds one to its cell's count, its values to the
// cell's sums and their squares to the sums of squares. With the number of values known (V > 0)
// the sums of squares stay in registers until finish; V = 0 takes any number.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/files/little_endian.h"
#include "engine/programs/anova/manova/manova_state.h"

namespace korva::manova {

template <int32_t V>
class CellSums {
public:
    // The sums of d, started by start_cells, of v analysed values.
    CellSums(Design& d, int32_t v)
        : v_(V > 0 ? V : v), cells_(d.cells), counts_(d.counts.data()), means_(d.means.data()),
          stored_squares_(d.raw_squares) {
        if constexpr (V > 0) {
            for (int32_t i = 0; i < V; ++i) squares_[size_t(i)] = stored_squares_[size_t(i)];
        }
    }
    void add(const char* record) {
        const int32_t c = load_i32(record);
        ++counts_[c];
        for (int32_t i = 0; i < v_; ++i) {
            const float x = load_f32(record + 4 * (i + 1));
            means_[size_t(i) * size_t(cells_) + size_t(c)] += x;
            squares()[size_t(i)] += double(x) * x;
        }
    }
    // The sums of squares back into the design.
    void finish() {
        if constexpr (V > 0) {
            for (int32_t i = 0; i < V; ++i) stored_squares_[size_t(i)] = squares_[size_t(i)];
        }
    }

private:
    double* squares() {
        if constexpr (V > 0) {
            return squares_.data();
        } else {
            return stored_squares_.data();
        }
    }

    int32_t v_;
    int32_t cells_;
    int64_t* counts_;
    double* means_;  // v x cells, by rows
    std::vector<double>& stored_squares_;
    std::array<double, size_t(V > 0 ? V : 1)> squares_{};
};

}  // namespace korva::manova

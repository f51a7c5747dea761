// Hand-made dissimilarities for DAZIVIVU's unit tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/common/matrix_printer.h"

namespace korva::dazivivu {

// A packed triangle from the strict lower triangle given row by row ((2,1), (3,1), (3,2), ...).
inline std::vector<float> packed(int32_t n, const std::vector<float>& lower) {
    std::vector<float> d(size_t(TRIIDX(n, n)), 0.0f);
    size_t k = 0;
    for (int32_t i = 2; i <= n; ++i)
        for (int32_t j = 1; j < i; ++j) d[size_t(TRIIDX(i, j) - 1)] = lower.at(k++);
    return d;
}

}  // namespace korva::dazivivu

// The sweep of a symmetric matrix held as a packed lower triangle, in the reversible form:
// sweeping a pivot moves it into the solved set, sweeping it again takes it out and restores
// the matrix. For a solved set S: the S x S block holds minus the inverse of the original S
// block, the S x U block the coefficients of U on S, the U x U block the residual moments.
#pragma once

#include <cstdint>
#include <span>

namespace korva::program {

// Position (from 0) of element (i, j) of a packed lower triangle, indexes from 0.
inline int32_t packed_index(int32_t i, int32_t j) {
    return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i;
}

// Sweeps pivot k (from 0) of the packed symmetric matrix a of order n. The diagonal a(k,k) is
// positive for a pivot outside the solved set and negative inside; the caller checks it.
void sweep_pivot(std::span<double> a, int32_t n, int32_t k);

}  // namespace korva::program

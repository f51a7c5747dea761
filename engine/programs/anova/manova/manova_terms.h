// The factorial design of MANOVA: each factor's contrast matrix (nominal or Helmert), the
// order of the effects, and the design terms of all effects as vectors over the cells with the
// degrees of freedom of the effects. Pure.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/anova/manova/manova_matrix.h"

namespace korva::manova {

// CONT codes.
enum ContrastKind : int32_t { kNominal = 1, kHelmert = 2 };

// K: levels x levels, column 0 all ones. kind 2 Helmert, else nominal.
Matrix contrast_matrix(int32_t levels, int32_t kind);

// The effects as sets of 0-based factor numbers: the constant (empty), then by size, within a
// size in descending colexicographic order (the set with the larger largest factor first).
std::vector<std::vector<int32_t>> effect_order(int32_t factors);

struct DesignTerms {
    Matrix terms;                  // NC x NC: row t term t over the cells (first factor slowest)
    std::vector<int32_t> degrees;  // one per effect, in effect order
};

// The design terms of the complete factorial of these contrast matrices.
DesignTerms design_terms(const std::vector<Matrix>& contrasts);

// The level numbers (0-based) of cell c (0-based), first factor most significant.
std::vector<int32_t> cell_levels(int32_t cell, const std::vector<int32_t>& level_counts);

// Moves the row at position i to position order[i] - 1, i = 0..order.size()-1.
void reorder_terms(Matrix& terms, const std::vector<int32_t>& order);

}  // namespace korva::manova

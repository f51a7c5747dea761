// The rectangular shape's read list and cell sums, shared by its data pass and its printing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/programs/correlation/pearson/pearson_stats.h"

namespace korva::pearson {

struct PearsonRun;

// Builds the read list of the row and column variables (each variable once, however often
// and in whichever list it is named) followed by the weight, and the lists' positions in it.
void PEAMRG(PearsonRun& s);

// The five matrices of the cells, row r and column c (from 0) at c * rows + r.
struct RectMatrices {
    int32_t rows = 0, columns = 0;
    std::vector<double> counts, means, sds, correlations, covariances;
    std::vector<char> with_cases;  // the cell's mean and sd have a value
    std::vector<char> correlated;  // its correlation and covariance have a value
    template <typename T>
    T at(const std::vector<T>& kind, int32_t r, int32_t c) const {
        return kind[std::size_t(c) * std::size_t(rows) + std::size_t(r)];
    }
};

// Prints the matrices under their sections and headings.
void PEARPR(const PearsonRun& s, const RectMatrices& m);

}  // namespace korva::pearson

// Contrast matrices, effect order and design terms.
#include "engine/programs/anova/manova/manova_terms.h"

#include <algorithm>
#include <functional>

namespace korva::manova {

// Builds a complete factorial design over the cells: contrast columns for each factor, an ordered
// list of factor sets, and rows of contrast products. design_terms numbers the cells through
// cell_levels and the effects through effect_order, whose order by size lets an effect extend a
// smaller one already built. reorder_terms permutes the rows of a term matrix in place.
Matrix contrast_matrix(int32_t levels, int32_t kind) {
    Matrix k(levels, levels);
    for (int32_t l = 0; l < levels; ++l) k(l, 0) = 1.0;
    for (int32_t j = 1; j < levels; ++j) {
        k(j - 1, j) = 1.0;
        if (kind == kHelmert) {
            // Makes the column sum to 0: with 3 levels, column 1 is 1, -1/2, -1/2 and column 2 is
            // 0, 1, -1.
            for (int32_t l = j; l < levels; ++l) k(l, j) = -1.0 / double(levels - j);
        } else {
            k(levels - 1, j) = -1.0;
        }
    }
    return k;
}

std::vector<std::vector<int32_t>> effect_order(int32_t factors) {
    std::vector<std::vector<int32_t>> effects;
    // Bit f of the mask stands for factor f, so mask 0 gives the empty set of the constant.
    for (uint32_t mask = 0; mask < (1u << factors); ++mask) {
        std::vector<int32_t> set;
        for (int32_t f = factors - 1; f >= 0; --f)
            if (mask & (1u << f)) set.push_back(f);  // largest first
        effects.push_back(std::move(set));
    }
    // Three factors give {}, {2}, {1}, {0}, {2,1}, {2,0}, {1,0}, {2,1,0}; the comparison needs the
    // sets still written largest first.
    std::stable_sort(effects.begin(), effects.end(),
                     [](const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
                         if (a.size() != b.size()) return a.size() < b.size();
                         return std::lexicographical_compare(b.begin(), b.end(), a.begin(),
                                                             a.end());
                     });
    for (auto& e : effects) std::sort(e.begin(), e.end());
    return effects;
}

std::vector<int32_t> cell_levels(int32_t cell, const std::vector<int32_t>& level_counts) {
    std::vector<int32_t> levels(level_counts.size());
    // Peels off the last factor first, as it varies fastest: with counts {2, 3}, cell 5 gives 5 %
    // 3 = 2, then 1 % 2 = 1, so levels {1, 2}.
    for (size_t f = level_counts.size(); f-- > 0;) {
        levels[f] = cell % level_counts[f];
        cell /= level_counts[f];
    }
    return levels;
}

DesignTerms design_terms(const std::vector<Matrix>& contrasts) {
    std::vector<int32_t> counts;
    int32_t cells = 1;
    for (const Matrix& k : contrasts) {
        counts.push_back(k.rows());
        cells *= k.rows();
    }
    std::vector<std::vector<int32_t>> levels(static_cast<size_t>(cells));
    for (int32_t c = 0; c < cells; ++c) levels[size_t(c)] = cell_levels(c, counts);

    DesignTerms d{Matrix(cells, cells), {}};
    const auto effects = effect_order(int32_t(contrasts.size()));
    // The rows each effect received, to build the effects of one more factor on.
    std::vector<std::vector<int32_t>> rows_of(effects.size());
    int32_t next = 0;
    for (int32_t c = 0; c < cells; ++c) d.terms(next, c) = 1.0;
    rows_of[0] = {next++};
    d.degrees.push_back(1);
    for (size_t e = 1; e < effects.size(); ++e) {
        // The smallest factor is split off; the rest is a set one smaller, so it stands earlier in
        // the order and its rows are complete.
        const int32_t f = effects[e].front();
        const std::vector<int32_t> rest(effects[e].begin() + 1, effects[e].end());
        const size_t base =
            size_t(std::find(effects.begin(), effects.end(), rest) - effects.begin());
        // In a 2 x 3 design the effects {}, {1}, {0}, {0,1} get 1, 2, 1 and 2 rows, which together
        // fill the 6 rows.
        for (int32_t j = 1; j < counts[size_t(f)]; ++j)
            for (int32_t row : rows_of[base]) {
                for (int32_t c = 0; c < cells; ++c)
                    d.terms(next, c) =
                        contrasts[size_t(f)](levels[size_t(c)][size_t(f)], j) * d.terms(row, c);
                rows_of[e].push_back(next++);
            }
        d.degrees.push_back(int32_t(rows_of[e].size()));
    }
    return d;
}

void reorder_terms(Matrix& terms, const std::vector<int32_t>& order) {
    // The copy is needed because a destination row may be a source still to be moved; order {3, 1,
    // 2} sends row 0 to row 2.
    const Matrix old = terms;
    for (size_t i = 0; i < order.size(); ++i)
        for (int32_t c = 0; c < terms.cols(); ++c) terms(order[i] - 1, c) = old(int32_t(i), c);
}

}  // namespace korva::manova

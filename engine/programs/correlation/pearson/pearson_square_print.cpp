// The square shape's listings: cases used, the statistics of every pair, the statistics of
// every row variable and the two regressions of every pair; the pair matrices and the
// variables' results are kept for the matrix listings and files.
#include <algorithm>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/correlation/pearson/pearson_square.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

namespace {

// Line counter marks of the listings.
constexpr int32_t kPairPageFrom = 34;
constexpr int32_t kPairLineFrom = 57;
constexpr int32_t kVariableLineFrom = 55;
constexpr int32_t kTopOfPage = 10;
constexpr int32_t kRegressionsPerPage = 44;

struct RegressionLine {
    int32_t i, j;
    Regression g;
};

void pair_page(PearsonRun& s, bool block) {
    page_title(s);
    if (block) HBEGIN(2);
    show(msg::kPeaPairHeading);
    if (block) HEND();
    show(msg::kPeaPairColumns);
    s.pair_lines = kTopOfPage;
}

void open_pair_listing(PearsonRun& s) {
    if (s.weighted()) show(msg::kPeaWeightedPairs);
    open_section(msg::kPeaPairSection);
    if (s.pair_lines >= kPairPageFrom) pair_page(s, true);
}

void print_pair(PearsonRun& s, int32_t i, int32_t j, const PairStatistics& p) {
    if (s.pair_lines >= kPairLineFrom) pair_page(s, false);
    put("(' ',I5,' -',I5,F14.0,4F14.3,F10.3,F16.4)",
        {i, j, p.w, p.mean_i, p.sd_i, p.mean_j, p.sd_j, p.t, p.r});
    ++s.pair_lines;
}

void track(float v, float& low, float& high) {
    low = std::min(low, v);
    high = std::max(high, v);
}

void list_variables(PearsonRun& s, const SquareSums& q) {
    open_section(msg::kPeaVariableSection);
    int32_t lines = s.pair_lines;
    if (lines >= kPairPageFrom) {
        page_title(s);
        lines = 3;
    }
    HBEGIN(2);
    show(msg::kPeaVariableHeading);
    HEND();
    show(msg::kPeaVariableColumns);
    lines += 7;
    s.results.assign(size_t(q.n), VariableResult{});
    for (int32_t a = 0; a < q.n; ++a) {
        const VariableStatistics v = variable_statistics(q.variables[size_t(a)], q.shift[size_t(a)]);
        put("(' ',A24,I6,I12,I11,1PE24.7,1PE20.7,0PF18.3,0PF12.3)",
            {s.names[size_t(a)].str(), int32_t(s.rows[size_t(a)]), int32_t(v.n), int32_t(v.w),
             v.sum, v.sum_squares, v.mean, v.sd});
        s.results[size_t(a)] = VariableResult{float(v.mean), float(v.sd), float(int32_t(v.n))};
        if (++lines >= kVariableLineFrom) {
            page_title(s);
            show(msg::kPeaVariableColumns);
            lines = kTopOfPage;
        }
    }
    s.pair_lines = lines;
}

void regression_page(const PearsonRun& s) {
    page_title(s);
    HBEGIN(2);
    show(msg::kPeaRegressionHeading);
    HEND();
    show(msg::kPeaRegressionColumns);
}

void list_regressions(const PearsonRun& s, const std::vector<RegressionLine>& lines) {
    open_section(msg::kPeaRegressionSection);
    regression_page(s);
    int32_t on_page = 0;
    for (const RegressionLine& l : lines) {
        put("(2(' ',I5),2F16.4,5X,2I6,2F16.4)",
            {l.i, l.j, l.g.b_ij, l.g.a_ij, l.j, l.i, l.g.b_ji, l.g.a_ji});
        if (++on_page == kRegressionsPerPage) {
            regression_page(s);
            on_page = 0;
        }
    }
}

}  // namespace

void list_square_statistics(PearsonRun& s, const SquareSums& q, SquareMatrices& m) {
    show(msg::kPeaCasesUsed, {int32_t(q.cases_used)});
    if (s.weighted()) show(msg::kPeaTotalWeight, {q.total_weight});
    if (s.print_pairs) open_pair_listing(s);
    const size_t pairs = q.pair_count();
    m.correlations.assign(pairs, 0.0f);
    m.covariances.assign(pairs, 0.0f);
    if (s.print_cross_products) m.cross_products.assign(pairs, 0.0f);
    std::vector<RegressionLine> regressions;
    for (int32_t a = 0; a < q.n; ++a) {
        for (int32_t b = a + 1; b < q.n; ++b) {
            const size_t k = q.pair(a, b);
            const PairSums& sums = q.pairs[k];
            const PairStatistics p =
                pair_statistics(sums, q.shift[size_t(a)], q.shift[size_t(b)], s.weighted(),
                                q.variables[size_t(a)].n, q.variables[size_t(b)].n);
            const int32_t i = s.rows[size_t(a)], j = s.rows[size_t(b)];
            if (s.print_cross_products) {
                m.cross_products[k] =
                    float(raw_cross_product(sums, q.shift[size_t(a)], q.shift[size_t(b)]));
                track(m.cross_products[k], m.cross_min, m.cross_max);
            }
            if (s.print_pairs) print_pair(s, i, j, p);
            m.correlations[k] = float(p.r);
            m.covariances[k] = float(p.covariance);
            track(m.covariances[k], m.covariance_min, m.covariance_max);
            if (s.print_regressions) regressions.push_back({i, j, regression(p)});
        }
    }
    list_variables(s, q);
    if (s.print_regressions) list_regressions(s, regressions);
}

}  // namespace korva::pearson

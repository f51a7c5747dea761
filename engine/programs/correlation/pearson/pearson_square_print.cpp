// The square shape's listings: cases used, the statistics of every pair, the statistics of
// every row variable and the two regressions of every pair; the pair matrices and the
// variables' results are kept for the matrix listings and files. A statistic without a value
// is printed as asterisks, the marker value staying in the matrices for the matrix file; a
// warning names the variables whose correlations have none.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/pearson/pearson_layouts.h"
#include "engine/programs/correlation/pearson/pearson_square.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

namespace {

// Line counter marks of the listings.
constexpr int32_t kPairPageFrom = 34;
// Tested before a pair is printed, so with the counter at 10 under the headings a page takes 47
// pairs, on counts 10 to 56.
constexpr int32_t kPairLineFrom = 57;
// Tested after a variable is printed, unlike the pair mark: from 10 the count reaches 55 after 45
// variables.
constexpr int32_t kVariableLineFrom = 55;
constexpr int32_t kTopOfPage = 10;
constexpr int32_t kRegressionsPerPage = 44;

// One pair kept for the regression listing; i and j are variable numbers, not positions in the row
// list.
struct RegressionLine {
    int32_t i, j;
    Regression g;
};

void pair_page(PearsonRun& s, bool block) {
    page_title(s);
    // The heading stands in a block only on the page that opens the listing; continuation pages
    // repeat it without one.
    if (block) HBEGIN(2);
    program::show(program::Printing::Direct, msg::kPeaPairHeading);
    if (block) HEND();
    program::show(program::Printing::Direct, msg::kPeaPairColumns);
    s.pair_lines = kTopOfPage;
}

void open_pair_listing(PearsonRun& s) {
    if (s.weighted()) program::show(program::Printing::Direct, msg::kPeaWeightedPairs);
    open_section(msg::kPeaPairSection);
    // The counter starts at 60 in PearsonRun, so the first pair listing of a step meets this test
    // and gets its page and headings here.
    if (s.pair_lines >= kPairPageFrom) pair_page(s, true);
}

void print_pair(PearsonRun& s, int32_t i, int32_t j, const PairStatistics& p) {
    if (s.pair_lines >= kPairLineFrom) pair_page(s, false);
    // Without a case the pair has no mean and no standard deviation either.
    const bool cases = p.w > 0;
    using namespace layout;
    static const std::string format = "(' ',I5,' -',I5," +
                                      fields({kPairWeight, kPairMean, kPairSd, kPairMean, kPairSd,
                                              kPairT, kPairCorrelation}) +
                                      ")";
    // t and r carry separate flags because a pair of two cases can have a correlation while t,
    // with no degrees of freedom left, prints as asterisks.
    put(format,
        {i, j, p.w, shown(p.mean_i, cases), shown(p.sd_i, cases), shown(p.mean_j, cases),
         shown(p.sd_j, cases), shown(p.t, p.t_defined), shown(p.r, p.correlated)});
    ++s.pair_lines;
}

// Names the variables of the pairs without a correlation: a variable correlated with none of
// the others, and both variables of every other such pair (a pair with a variable named for
// all its pairs names only that one).
void warn_uncorrelated(const SquareSums& q, const std::vector<char>& correlated,
                       const std::vector<int16_t>& rows) {
    // Counts by position in the row list how many pairs of each variable lack a correlation. With
    // four variables and the first one constant the counts are 3, 1, 1, 1: only the first reaches
    // n - 1 and is named, since the other three lack a correlation only with it.
    std::vector<int32_t> missing(size_t(q.n), 0);
    for (int32_t a = 0; a < q.n; ++a)
        for (int32_t b = a + 1; b < q.n; ++b)
            if (!correlated[q.pair(a, b)]) ++missing[size_t(a)], ++missing[size_t(b)];
    std::vector<char> none(size_t(q.n)), named(size_t(q.n));
    for (int32_t a = 0; a < q.n; ++a)
        none[size_t(a)] = named[size_t(a)] = missing[size_t(a)] == q.n - 1;
    // A second pass is needed because a pair can be judged only once it is known whether either of
    // its variables fails with all the others.
    for (int32_t a = 0; a < q.n; ++a)
        for (int32_t b = a + 1; b < q.n; ++b)
            if (!correlated[q.pair(a, b)] && !none[size_t(a)] && !none[size_t(b)])
                named[size_t(a)] = named[size_t(b)] = 1;
    for (int32_t a = 0; a < q.n; ++a) {
        // A single row variable has no pairs, so its count 0 equals n - 1 and marks it as named;
        // the test for 0 keeps it out of the warning.
        if (!named[size_t(a)] || missing[size_t(a)] == 0) continue;
        warn_no_correlation(rows[size_t(a)], missing[size_t(a)]);
    }
}

void track(float v, float& low, float& high) {
    low = std::min(low, v);
    high = std::max(high, v);
}

// Runs after the pairs because it carries on their line count, and fills s.results whichever
// listings are chosen.
void list_variables(PearsonRun& s, const SquareSums& q) {
    open_section(msg::kPeaVariableSection);
    int32_t lines = s.pair_lines;
    if (lines >= kPairPageFrom) {
        page_title(s);
        // With the 7 added below for the headings this gives 10, the same count as kTopOfPage.
        // Without a pair listing the counter is still at its starting 60, so the variables begin a
        // new page too.
        lines = 3;
    }
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kPeaVariableHeading);
    HEND();
    program::show(program::Printing::Direct, msg::kPeaVariableColumns);
    lines += 7;
    s.results.assign(size_t(q.n), VariableResult{});
    using namespace layout;
    static const std::string variable_format =
        "(' ',A24,I6,I12,I11," +
        fields({kVariableSum, kVariableSumSquares, kVariableMean, kVariableSd}) + ")";
    for (int32_t a = 0; a < q.n; ++a) {
        const VariableStatistics v = variable_statistics(q.variables[size_t(a)], q.shift[size_t(a)]);
        const bool cases = v.n > 0;
        put(variable_format,
            {s.names[size_t(a)].str(), int32_t(s.rows[size_t(a)]), int32_t(v.n), int32_t(v.w),
             v.sum, v.sum_squares, shown(v.mean, cases), shown(v.sd, cases)});
        s.results[size_t(a)] = VariableResult{float(v.mean), float(v.sd), float(int32_t(v.n))};
        if (++lines >= kVariableLineFrom) {
            page_title(s);
            program::show(program::Printing::Direct, msg::kPeaVariableColumns);
            lines = kTopOfPage;
        }
    }
    s.pair_lines = lines;
}

void regression_page(const PearsonRun& s) {
    page_title(s);
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kPeaRegressionHeading);
    HEND();
    program::show(program::Printing::Direct, msg::kPeaRegressionColumns);
}

void list_regressions(const PearsonRun& s, const std::vector<RegressionLine>& lines) {
    open_section(msg::kPeaRegressionSection);
    regression_page(s);
    int32_t on_page = 0;
    for (const RegressionLine& l : lines) {
        // One flag covers all four values: both slopes divide by a standard deviation, so they
        // exist together or not at all.
        const bool d = l.g.defined;
        put("(2(' ',I5),2F16.4,5X,2I6,2F16.4)",
            {l.i, l.j, shown(l.g.b_ij, d), shown(l.g.a_ij, d), l.j, l.i, shown(l.g.b_ji, d),
             shown(l.g.a_ji, d)});
        if (++on_page == kRegressionsPerPage) {
            regression_page(s);
            on_page = 0;
        }
    }
}

}  // namespace

// Computes each pair once and feeds the pair listing, the matrices and the regressions from that
// one result.
void list_square_statistics(PearsonRun& s, const SquareSums& q, SquareMatrices& m) {
    program::show(program::Printing::Direct, msg::kPeaCasesUsed, {int32_t(q.cases_used)});
    if (s.weighted())
        program::show(program::Printing::Direct, msg::kPeaTotalWeight, {q.total_weight});
    if (s.print_pairs) open_pair_listing(s);
    const size_t pairs = q.pair_count();
    m.correlations.assign(pairs, 0.0f);
    m.covariances.assign(pairs, 0.0f);
    m.correlated.assign(pairs, 0);
    if (s.print_cross_products) m.cross_products.assign(pairs, 0.0f);
    // Collected during the pair loop and printed after the variables' listing, so the two listings
    // do not interleave.
    std::vector<RegressionLine> regressions;
    for (int32_t a = 0; a < q.n; ++a) {
        for (int32_t b = a + 1; b < q.n; ++b) {
            // The same index addresses the pair's sums and its element in each matrix.
            const size_t k = q.pair(a, b);
            const PairSums& sums = q.pairs[k];
            // The two valid counts matter only in a weighted run: with 10 and 8 valid cases t is
            // based on the smaller, 8, and has 6 degrees of freedom.
            const PairStatistics p =
                pair_statistics(sums, q.shift[size_t(a)], q.shift[size_t(b)], s.weighted(),
                                q.variables[size_t(a)].n, q.variables[size_t(b)].n);
            const int32_t i = s.rows[size_t(a)], j = s.rows[size_t(b)];
            if (s.print_cross_products) {
                // The sums are about the shifts, so the raw product is rebuilt. One case of weight
                // 1 with values 102 and 53 and shifts 100 and 50 gives 6 + 50 * 2 + 100 * 3 + 5000
                // = 5406, which is 102 * 53.
                m.cross_products[k] =
                    float(raw_cross_product(sums, q.shift[size_t(a)], q.shift[size_t(b)]));
                track(m.cross_products[k], m.cross_min, m.cross_max);
            }
            if (s.print_pairs) print_pair(s, i, j, p);
            m.correlations[k] = float(p.r);
            m.correlated[k] = p.correlated;
            m.covariances[k] = float(p.covariance);
            track(m.covariances[k], m.covariance_min, m.covariance_max);
            if (s.print_regressions) regressions.push_back({i, j, regression(p)});
        }
    }
    // Needs the flags of all pairs, so it cannot move into the loop.
    warn_uncorrelated(q, m.correlated, s.rows);
    list_variables(s, q);
    if (s.print_regressions) list_regressions(s, regressions);
}

}  // namespace korva::pearson

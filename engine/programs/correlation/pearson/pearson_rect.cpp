// The rectangular shape: the read list of both lists, the one data pass into the sums of every
// row by column cell, and the cell statistics with the warnings of a negative variance, given
// per block of columns as a block holds at most 300 cells.
#include "engine/programs/correlation/pearson/pearson_rect.h"

#include <algorithm>

#include "engine/core/message_numbers.h"
#include "engine/programs/correlation/pearson/pearson_cases.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

namespace {

// Computes a mean, standard deviation, correlation and covariance for each pair of a row and a
// column variable in one pass over the data. PEARCT has PEAMRG build the read list first, because
// the sums are sized by it and the cases are indexed through its positions, which count from 1.
// Each case then goes through add_rect_case into RectSums, and after the pass cell_results turns
// the sums into the matrices that PEARPR prints.
constexpr int32_t kCellsPerBlock = 300;

constexpr PassMessages kRectMessages = {
    msg::kPeaRectDictionarySection, msg::kPeaRectAlphabetic,    msg::kPeaRectParametersOnly,
    msg::kPeaRectCaseLimit,         msg::kPeaRectEndOfData,     msg::kPeaRectBadValues,
    msg::kPeaRectWeightDropped,     msg::kPeaRectDatasetCases,
    kRectLargest,                   " of 1E9 or more",
};

// The position counts from 1. A variable absent from the list would give its size plus 1, so
// callers look up only variables already placed in it.
int32_t position_in(const std::vector<int16_t>& list, int16_t v) {
    return int32_t(std::find(list.begin(), list.end(), v) - list.begin()) + 1;
}

// Sums of every cell about the shift of each read-list variable.
struct RectSums {
    int32_t rows, columns;
    std::vector<CellSums> cells;  // c * rows + r
    std::vector<double> shift;    // per read-list position
    std::vector<char> shifted;
    int64_t cases_used = 0;
};

// The first valid value of a variable becomes its shift, and sums are taken of the differences
// from it, which loses less precision when values are large and close together: 1000 then 1003
// give 0 then 3. Callers must test for a missing value first, or a missing code would become the
// shift.
double centred(RectSums& q, int32_t position, float value) {
    const size_t p = size_t(position - 1);
    if (!q.shifted[p]) {
        q.shift[p] = value;
        q.shifted[p] = 1;
    }
    return double(value) - q.shift[p];
}

void add_rect_case(RectSums& q, const PearsonRun& s, std::span<const float> values,
                   std::vector<double>& dx, std::vector<char>& valid_x) {
    ++q.cases_used;
    const double w = s.weighted() ? double(values[size_t(s.weight_position - 1)]) : 1.0;
    if (w >= kRectMissingFrom) return;
    // The row deviations are worked out once per case and reused for every column. A missing row
    // leaves an earlier case's number in dx, so valid_x must be tested before dx is read.
    for (int32_t r = 0; r < q.rows; ++r) {
        const int32_t p = s.row_positions[size_t(r)];
        const float x = values[size_t(p - 1)];
        valid_x[size_t(r)] = x < kRectMissingFrom;
        if (valid_x[size_t(r)]) dx[size_t(r)] = centred(q, p, x);
    }
    for (int32_t c = 0; c < q.columns; ++c) {
        const int32_t p = s.column_positions[size_t(c)];
        const float y = values[size_t(p - 1)];
        // Missing values are dropped cell by cell: a missing column value skips that column's
        // cells, a missing row value one cell in each column. Each cell therefore needs its own
        // sums for both variables.
        if (y >= kRectMissingFrom) continue;
        const double dy = centred(q, p, y);
        const double wy = w * dy;
        CellSums* cell = q.cells.data() + size_t(c) * size_t(q.rows);
        for (int32_t r = 0; r < q.rows; ++r) {
            if (!valid_x[size_t(r)]) continue;
            const double d = dx[size_t(r)];
            CellSums& k = cell[r];
            // n counts cases and w adds weights. With weight 2, d 3 and dy 4, wy is 8, and the
            // case adds 2 to w, 24 to xy, 8 to y, 32 to yy, 6 to x and 18 to xx.
            k.n += 1;
            k.w += w;
            k.xy += wy * d;
            k.y += wy;
            k.yy += wy * dy;
            k.x += w * d;
            k.xx += w * d * d;
        }
    }
}

// Names each column variable with the number of row variables it has no correlation with.
void warn_uncorrelated(const RectMatrices& m, const std::vector<int16_t>& columns) {
    for (int32_t c = 0; c < m.columns; ++c) {
        int32_t missing = 0;
        for (int32_t r = 0; r < m.rows; ++r)
            missing += !m.at(m.correlated, r, c);
        if (missing != 0) warn_no_correlation(columns[size_t(c)], missing);
    }
}

RectMatrices cell_results(const RectSums& q, const PearsonRun& s) {
    RectMatrices m;
    m.rows = q.rows;
    m.columns = q.columns;
    const size_t cells = q.cells.size();
    for (auto* kind : {&m.counts, &m.means, &m.sds, &m.correlations, &m.covariances})
        kind->assign(cells, 0.0);
    m.with_cases.assign(cells, 0);
    m.correlated.assign(cells, 0);
    // Whole columns per block: 7 rows give 42 columns, or 294 cells. Above 300 rows the division
    // gives 0, and the floor of 1 keeps the remainder and quotient below from dividing by 0.
    const int32_t per_block = std::max(1, kCellsPerBlock / q.rows);
    for (int32_t c = 0; c < q.columns; ++c) {
        for (int32_t r = 0; r < q.rows; ++r) {
            const size_t k = size_t(c) * size_t(q.rows) + size_t(r);
            const CellStatistics cell =
                cell_statistics(q.cells[k], q.shift[size_t(s.column_positions[size_t(c)] - 1)]);
            m.counts[k] = cell.w;
            m.means[k] = cell.mean_y;
            m.sds[k] = cell.sd_y;
            m.correlations[k] = cell.r;
            m.covariances[k] = cell.covariance;
            m.with_cases[k] = cell.with_cases;
            m.correlated[k] = cell.correlated;
            // Both numbers count from 1: with 42 columns per block, c = 50 is column 9 of block 2.
            const int32_t in_block = c % per_block + 1, block = c / per_block + 1;
            if (cell.negative_y)
                program::show_error(1, msg::kPeaNegativeColumnVariance, {r + 1, in_block, block});
            if (cell.negative_x)
                program::show_error(1, msg::kPeaNegativeRowVariance, {r + 1, in_block, block});
        }
    }
    warn_uncorrelated(m, s.columns);
    return m;
}

}  // namespace

void PEAMRG(PearsonRun& s) {
    // The two lists merged head by head, each variable kept at its first place.
    std::vector<int16_t> merged;
    size_t i = 0, j = 0;
    while (i < s.rows.size() || j < s.columns.size()) {
        // The exhausted-columns test comes first so that s.columns[j] is not read past its end.
        // Equal heads are taken once, from the rows, and both lists move on.
        if (j == s.columns.size() || (i < s.rows.size() && s.rows[i] <= s.columns[j])) {
            if (j < s.columns.size() && s.rows[i] == s.columns[j]) ++j;
            merged.push_back(s.rows[i++]);
        } else {
            merged.push_back(s.columns[j++]);
        }
    }
    // The lists need not be sorted, so the merge can still repeat a variable: rows 5, 2 and
    // columns 2, 5 merge to 2, 5, 2. Keeping first places gives 2, 5, with row positions 2, 1 and
    // column positions 1, 2.
    s.read_list.clear();
    for (int16_t v : merged)
        if (std::find(s.read_list.begin(), s.read_list.end(), v) == s.read_list.end())
            s.read_list.push_back(v);
    s.row_positions.clear();
    s.column_positions.clear();
    for (int16_t v : s.rows) s.row_positions.push_back(position_in(s.read_list, v));
    for (int16_t v : s.columns) s.column_positions.push_back(position_in(s.read_list, v));
    s.weight_position = 0;
    if (s.weighted()) {
        // The weight goes last, after the positions are set, so its position is simply the new
        // length of the list.
        s.read_list.push_back(int16_t(s.weight));
        s.weight_position = int32_t(s.read_list.size());
    }
}

void PEARCT(PearsonRun& s, Workspace& W) {
    PEAMRG(s);
    RectSums q{int32_t(s.rows.size()), int32_t(s.columns.size()), {}, {}, {}};
    q.cells.assign(s.rows.size() * s.columns.size(), CellSums{});
    q.shift.assign(s.read_list.size(), 0.0);
    q.shifted.assign(s.read_list.size(), 0);
    std::vector<double> dx(s.rows.size(), 0.0);
    std::vector<char> valid_x(s.rows.size(), 0);
    const PassResult read = read_cases(s, W, kRectMessages, [&](std::span<const float> values) {
        add_rect_case(q, s, values, dx, valid_x);
    });
    // A run that asked for no case ends normally here, before the check for too few cases and
    // without matrices.
    if (read == PassResult::NoCaseAsked) return;
    if (read == PassResult::Failed) end_step();
    if (q.cases_used < 3) program::fail_step(program::Printing::Direct, msg::kPeaRectTooFewCases);
    PEARPR(s, cell_results(q, s));
}

}  // namespace korva::pearson

// MNVDES: the kept cases sorted into the cells with their counts, means and within-cells
// cross-products; the cell and design listings; the design weighted by the cell counts, the
// correlations of its terms, the orthonormal terms, the orthogonal estimates and the inverse of
// the triangular factor.
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/little_endian.h"
#include "engine/programs/anova/manova/manova_rows.h"
#include "engine/programs/anova/manova/manova_state.h"
#include "engine/programs/common/fixed_count.h"

namespace korva::manova {

namespace {

// A term whose remainder after the terms before it is at most this share of its length is
// taken as dependent on them.
constexpr double kDependenceTolerance = 1e-8;

std::vector<int32_t> level_counts(const ManovaRun& s) {
    std::vector<int32_t> counts;
    for (const Factor& f : s.factors) counts.push_back(int32_t(f.codes.size()));
    return counts;
}

}  // namespace

void start_cells(ManovaRun& s) {
    Design& d = s.design;
    const int32_t v = s.analysed();
    d.cells = s.cells;
    d.counts.assign(size_t(s.cells), 0);
    d.means = Matrix(v, s.cells);
    d.within = Matrix(v, v);
    d.raw_squares.assign(size_t(v), 0.0);
}

namespace {

// The cross-products about each cell's mean of the cases on the work file added to W's lower
// triangle, case by case; of V variables (0: any number), so that a few are summed in
// registers.
template <int32_t V>
void add_cross_products(ManovaRun& s, Design& d) {
    const int32_t v = V > 0 ? V : s.analysed();
    constexpr size_t kLower = size_t(V * (V + 1) / 2);
    using Values = std::conditional_t<(V > 0), std::array<double, size_t(V)>, std::vector<double>>;
    using Lower = std::conditional_t<(V > 0), std::array<double, kLower>, std::vector<double>>;
    Values ev{};
    Lower w{};
    if constexpr (V == 0) {
        ev.assign(size_t(v), 0.0);
        w.assign(size_t(v * (v + 1) / 2), 0.0);
    }
    const size_t bytes = s.cases->record_bytes();
    // The records a block of the file holds, walked at once.
    for (std::span<const char> records = s.cases->next_records(); !records.empty();
         records = s.cases->next_records())
        for (size_t first = 0; first < records.size(); first += bytes) {
            const char* const record = records.data() + first;
            const int32_t c = load_i32(record);
            for (int32_t i = 0; i < v; ++i)
                ev[size_t(i)] = double(load_f32(record + 4 * (i + 1))) - d.means(i, c);
            for (int32_t i = 0, at = 0; i < v; ++i)
                for (int32_t j = 0; j <= i; ++j, ++at)
                    w[size_t(at)] += ev[size_t(i)] * ev[size_t(j)];
        }
    for (int32_t i = 0, at = 0; i < v; ++i)
        for (int32_t j = 0; j <= i; ++j, ++at) d.within(i, j) += w[size_t(at)];
}

// Means from the sums of the data pass, and W from the cross-products about each cell's mean
// (a second pass), which keeps W clear of the cancellation that raw sums suffer with large
// means.
void accumulate_cells(ManovaRun& s) {
    Design& d = s.design;
    const int32_t v = s.analysed();
    d.cases_in_cells = 0;
    for (int32_t c = 0; c < s.cells; ++c) {
        d.cases_in_cells += d.counts[size_t(c)];
        if (d.counts[size_t(c)] > 0)
            for (int32_t i = 0; i < v; ++i) d.means(i, c) /= double(d.counts[size_t(c)]);
    }
    s.cases->rewind();
    program::with_fixed_count<kMostFixedAnalysed>(
        v, [&](auto analysed) { add_cross_products<analysed>(s, d); });
    for (int32_t i = 0; i < v; ++i)
        for (int32_t j = 0; j < i; ++j) d.within(j, i) = d.within(i, j);
}

std::string cell_label(const std::vector<int32_t>& levels) {
    std::vector<FormatValue> numbers;
    for (int32_t l : levels) numbers.emplace_back(l + 1);
    std::vector<std::string> records;
    format_write("(8I2)", numbers, records);
    std::string label = records.empty() ? std::string() : records.front();
    label.resize(16, ' ');
    return label;
}

std::vector<FormatValue> numbers_to(int32_t n) {
    std::vector<FormatValue> out;
    for (int32_t k = 1; k <= n; ++k) out.emplace_back(k);
    return out;
}

void list_cells(const ManovaRun& s) {
    const Design& d = s.design;
    program::open_section(msg::kMnvCellSection);
    heading(msg::kMnvCellHeading);
    const std::vector<FormatValue> ids = items(s.identifiers);
    show_spread(msg::kMnvCellColumns, ids, 7, "(15X,7A14)");
    show(msg::kMnvRule);
    const std::vector<int32_t> counts = level_counts(s);
    for (int32_t c = 0; c < s.cells; ++c) {
        const std::string label = cell_label(cell_levels(c, counts));
        show(msg::kMnvCellLine, {std::string_view(label), int32_t(d.counts[size_t(c)])});
        std::vector<FormatValue> means;
        for (int32_t i = 0; i < s.analysed(); ++i) means.emplace_back(d.means(i, c));
        put("(17X,7F14.4)", means);
    }
}

void list_design(const ManovaRun& s, const Matrix& terms) {
    program::open_section(msg::kMnvDesignSection);
    heading(msg::kMnvDesignHeading);
    show_spread(msg::kMnvDesignColumns, numbers_to(s.cells), 12, "(15X,12I8)");
    show(msg::kMnvRule);
    const std::vector<int32_t> counts = level_counts(s);
    for (int32_t c = 0; c < s.cells; ++c) {
        write_unit_record(kResultsUnit, "0" + cell_label(cell_levels(c, counts)));
        std::vector<FormatValue> values;
        for (int32_t t = 0; t < s.cells; ++t) values.emplace_back(terms(t, c));
        put("(17X,12F8.3)", values);
    }
}

// The weighted lengths (false on a zero one) and the correlations of the terms.
bool correlate_terms(ManovaRun& s, const Matrix& terms) {
    const int32_t n = s.cells;
    std::vector<double>& length = s.design.term_lengths;
    length.assign(size_t(n), 0.0);
    for (int32_t t = 0; t < n; ++t) {
        double sum = 0;
        for (int32_t c = 0; c < n; ++c) sum += terms(t, c) * terms(t, c);
        length[size_t(t)] = std::sqrt(sum);
        if (!(length[size_t(t)] > 0)) {
            MNVMSG(kResultsUnit, kZeroTerm);
            return false;
        }
    }
    program::open_section(msg::kMnvTermSection);
    heading(msg::kMnvTermHeading);
    show_spread(msg::kMnvTermColumns, numbers_to(n), 14, "(6X,14I8)");
    for (int32_t t = 0; t < n; ++t) {
        std::vector<FormatValue> row{FormatValue(t + 1)};
        for (int32_t k = 0; k <= t; ++k) {
            double sum = 0;
            for (int32_t c = 0; c < n; ++c) sum += terms(t, c) * terms(k, c);
            row.emplace_back(sum / (length[size_t(t)] * length[size_t(k)]));
        }
        const std::span<const FormatValue> all(row);
        const size_t head = std::min<size_t>(15, all.size());
        put("(1X,I3,(3X,14F8.4))", all.first(head));
        if (all.size() > head) put("(7X,14F8.4)", all.subspan(head));
    }
    return true;
}

}  // namespace

int32_t MNVDES(ManovaRun& s) {
    std::vector<Matrix> contrasts;
    for (const Factor& f : s.factors)
        contrasts.push_back(contrast_matrix(int32_t(f.codes.size()), f.contrast));
    accumulate_cells(s);
    Design& d = s.design;
    if (d.cases_in_cells == 0) {
        MNVMSG(kResultsUnit, kEmptyCells);
        return 1;
    }
    list_cells(s);
    DesignTerms design = design_terms(contrasts);
    d.effect_degrees = design.degrees;
    if (!s.degrees_mode)
        for (size_t k = 0; k < s.tests.size(); ++k) s.tests[k].degrees = d.effect_degrees[k];
    Matrix& terms = design.terms;
    if (!s.reorder.empty()) reorder_terms(terms, s.reorder);
    list_design(s, terms);

    const int32_t n = s.cells, v = s.analysed();
    std::vector<double> weight(static_cast<size_t>(n));
    for (int32_t c = 0; c < n; ++c) {
        weight[size_t(c)] = std::sqrt(double(d.counts[size_t(c)]));
        for (int32_t t = 0; t < n; ++t) terms(t, c) *= weight[size_t(c)];
    }
    if (!correlate_terms(s, terms)) return 1;
    Matrix factor;
    if (MNVORT(terms, d.term_lengths, kDependenceTolerance, factor) != 0) {
        MNVMSG(kResultsUnit, kDependentTerm);
        return 1;
    }
    d.estimates = Matrix(n, v);
    for (int32_t t = 0; t < n; ++t)
        for (int32_t i = 0; i < v; ++i) {
            double sum = 0;
            for (int32_t c = 0; c < n; ++c) sum += terms(t, c) * d.means(i, c) * weight[size_t(c)];
            d.estimates(t, i) = sum;
        }
    d.inverse_factor = MNVTRI(factor);
    return 0;
}

}  // namespace korva::manova

// REGRESSN's input phase: the raw data pass or the matrix file, then the weighted moments of
// the case records and their descriptive table. The sums are taken about the first usable
// case's values, so that large values with a small spread keep their digits; the raw
// cross-products are rebuilt from the centred ones.
#include "engine/programs/regression/regressn/regressn_moments.h"

#include <algorithm>
#include <cmath>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/sweep_operator.h"

namespace korva::regressn {

MomentSums::MomentSums(int32_t m)
    : m_(m),
      shift_(size_t(m), 0.0),
      sum_(size_t(m), 0.0),
      deviation_(size_t(m), 0.0),
      centred_(size_t(m) * size_t(m + 1) / 2, 0.0),
      maxima_(size_t(m), -1.0e30f),
      minima_(size_t(m), 1.0e30f) {}

// A handful of slots: set-ups of vectorised loops over them would cost more than they save.
[[gnu::optimize("no-tree-vectorize")]] void MomentSums::add(std::span<const float> values, double weight) {
    const int32_t m = m_;
    const float* const x = values.data();
    if (!started_) {
        for (int32_t i = 0; i < m; ++i) shift_[size_t(i)] = x[i];
        started_ = true;
    }
    // The sums' own arrays, none of which overlaps another.
    const double* __restrict const shift = shift_.data();
    double* __restrict const deviation = deviation_.data();
    float* __restrict const maxima = maxima_.data();
    float* __restrict const minima = minima_.data();
    for (int32_t i = 0; i < m; ++i) {
        maxima[i] = std::max(maxima[i], x[i]);
        minima[i] = std::min(minima[i], x[i]);
        deviation[i] = double(x[i]) - shift[i];
    }
    double* __restrict const sum = sum_.data();
    double* __restrict row = centred_.data();
    for (int32_t i = 0; i < m; ++i) {
        const double wd = weight * deviation[i];
        sum[i] += wd;
        for (int32_t j = 0; j <= i; ++j) row[j] += wd * deviation[j];
        row += i + 1;
    }
}

void MomentSums::finish(RegressnRun& s, double factor) const {
    const int32_t m = m_;
    const double n = s.n;
    s.maxima = maxima_;
    s.minima = minima_;
    s.means.assign(size_t(m), 0.0);
    s.sums.assign(size_t(m), 0.0);
    s.sds.assign(size_t(m), 0.0);
    std::vector<double> sum(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        sum[size_t(i)] = factor * sum_[size_t(i)];
        s.means[size_t(i)] = shift_[size_t(i)] + sum[size_t(i)] / n;
        s.sums[size_t(i)] = n * s.means[size_t(i)];
    }
    s.correlations.assign(centred_.size(), 0.0);  // the sums of products of deviations, until REGCOR
    s.cross_products.assign(centred_.size(), 0.0);
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j <= i; ++j) {
            const size_t at = size_t(program::packed_index(i, j));
            const double about_means = factor * centred_[at] - sum[size_t(i)] * sum[size_t(j)] / n;
            s.correlations[at] = about_means;
            s.cross_products[at] = about_means + n * s.means[size_t(i)] * s.means[size_t(j)];
        }
        const double ss = s.correlations[size_t(program::packed_index(i, i))];
        s.sds[size_t(i)] = ss <= 1.0e-6 ? 0.0 : std::sqrt(ss / (n - 1));
    }
}

namespace {

void print_descriptives(const RegressnRun& s) {
    program::open_section(msg::kRegDescriptiveSection);
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kRegDescriptiveHeading);
    HEND();
    program::show(program::Printing::Direct, msg::kRegVariableCount, {s.master_count()});
    program::show(program::Printing::Direct, msg::kRegCaseCount, {s.n});
    program::show(program::Printing::Direct, msg::kRegDescriptiveColumns);
    for (int32_t i = 0; i < s.master_count(); ++i) {
        const double mean = s.means[size_t(i)];
        // A coefficient of variation without a mean has no value: its field shows asterisks.
        const FormatValue cv =
            mean == 0.0 ? FormatValue::undefined() : FormatValue(100.0 * s.sds[size_t(i)] / mean);
        const FormatValue tail[] = {s.sums[size_t(i)], mean, s.sds[size_t(i)], cv,
                                    s.maxima[size_t(i)], s.minima[size_t(i)],
                                    s.names[size_t(i)].str()};
        put_variable_row(s, i, "(I10,5X,F15.5,2F15.5,2X,F7.1,2F15.4,6X,A24)",
                         "(I10,'-',I3,1X,F15.5,2F15.5,2X,F7.1,2F15.4,6X,A24)", tail);
    }
    put("('0'///'0')");
}

}  // namespace

void REGINP(RegressnRun& s, Workspace& W) {
    if (s.matrix_input != 0) {
        read_matrix_input(s);
        REGCOR(s);
        return;
    }
    MomentSums moments(s.master_count());
    if (REGRAW(s, moments, W) == 1) return;
    s.names.clear();
    for (int32_t i = 0; i < s.master_count(); ++i) s.names.push_back(s.slot_attributes[size_t(i)].name);
    moments.finish(s, s.weight_factor);
    print_descriptives(s);
    REGCOR(s);
}

}  // namespace korva::regressn

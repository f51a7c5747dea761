// REGRESSN's input phase: the raw data pass or the matrix file, then the weighted moments of
// the case records and their descriptive table. The sums are taken about the first usable
// case's values, so that large values with a small spread keep their digits; the raw
// cross-products are rebuilt from the centred ones.
#include <algorithm>
#include <cmath>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/sweep_operator.h"
#include "engine/programs/regression/regressn/regressn_state.h"

namespace korva::regressn {

namespace {

void accumulate_moments(RegressnRun& s) {
    const int32_t m = s.master_count();
    const size_t packed = size_t(m) * size_t(m + 1) / 2;
    std::vector<double> shift(size_t(m), 0.0), sum(size_t(m), 0.0), deviation(size_t(m), 0.0);
    std::vector<double> centred(packed, 0.0);
    s.maxima.assign(size_t(m), -1.0e30f);
    s.minima.assign(size_t(m), 1.0e30f);
    bool first = true;
    for (size_t k = 0; k < s.case_total(); ++k) {
        const std::span<const float> record = s.case_record(k);
        if (record.back() == 0.0f) continue;
        if (first) {
            for (int32_t i = 0; i < m; ++i) shift[size_t(i)] = record[size_t(i)];
            first = false;
        }
        const double w =
            s.weight_slot >= 0 ? double(record[size_t(s.weight_slot)]) * s.weight_factor : 1.0;
        for (int32_t i = 0; i < m; ++i) {
            const float x = record[size_t(i)];
            s.maxima[size_t(i)] = std::max(s.maxima[size_t(i)], x);
            s.minima[size_t(i)] = std::min(s.minima[size_t(i)], x);
            deviation[size_t(i)] = double(x) - shift[size_t(i)];
        }
        double* row = centred.data();
        for (int32_t i = 0; i < m; ++i) {
            const double wd = w * deviation[size_t(i)];
            sum[size_t(i)] += wd;
            for (int32_t j = 0; j <= i; ++j) row[j] += wd * deviation[size_t(j)];
            row += i + 1;
        }
    }
    const double n = s.n;
    s.means.assign(size_t(m), 0.0);
    s.sums.assign(size_t(m), 0.0);
    s.sds.assign(size_t(m), 0.0);
    for (int32_t i = 0; i < m; ++i) {
        s.means[size_t(i)] = shift[size_t(i)] + sum[size_t(i)] / n;
        s.sums[size_t(i)] = n * s.means[size_t(i)];
    }
    s.correlations.assign(packed, 0.0);  // the sums of products of deviations, until REGCOR
    s.cross_products.assign(packed, 0.0);
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j <= i; ++j) {
            const size_t at = size_t(program::packed_index(i, j));
            const double about_means = centred[at] - sum[size_t(i)] * sum[size_t(j)] / n;
            s.correlations[at] = about_means;
            s.cross_products[at] = about_means + n * s.means[size_t(i)] * s.means[size_t(j)];
        }
        const double ss = s.correlations[size_t(program::packed_index(i, i))];
        s.sds[size_t(i)] = ss <= 1.0e-6 ? 0.0 : std::sqrt(ss / (n - 1));
    }
}

void print_descriptives(const RegressnRun& s) {
    program::open_section(msg::kRegDescriptiveSection);
    HBEGIN(2);
    show(msg::kRegDescriptiveHeading);
    HEND();
    show(msg::kRegVariableCount, {s.master_count()});
    show(msg::kRegCaseCount, {s.n});
    show(msg::kRegDescriptiveColumns);
    for (int32_t i = 0; i < s.master_count(); ++i) {
        const double mean = s.means[size_t(i)];
        const double cv = mean == 0.0 ? 1.0e15 : 100.0 * s.sds[size_t(i)] / mean;
        const FormatValue tail[] = {s.sums[size_t(i)], mean, s.sds[size_t(i)], cv,
                                    s.maxima[size_t(i)], s.minima[size_t(i)],
                                    s.names[size_t(i)].str()};
        put_variable_row(s, i, "(I10,5X,F15.5,2F15.5,2X,F7.1,2F15.4,6X,A24)",
                         "(I10,'-',I3,1X,F15.5,2F15.5,2X,F7.1,2F15.4,6X,A24)", tail);
    }
    put("('0'///'0')");
}

}  // namespace

int32_t REGINP(RegressnRun& s, Workspace& W) {
    if (s.matrix_input != 0) {
        if (int32_t rc = read_matrix_input(s)) return rc;
        return REGCOR(s);
    }
    const int32_t raw = REGRAW(s, W);
    if (raw != 0) return raw == 1 ? 0 : raw;
    s.names.clear();
    for (int32_t i = 0; i < s.master_count(); ++i) s.names.push_back(s.slot_attributes[size_t(i)].name);
    accumulate_moments(s);
    print_descriptives(s);
    return REGCOR(s);
}

}  // namespace korva::regressn

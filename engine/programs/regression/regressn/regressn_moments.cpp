// REGRESSN's input phase: the raw data pass or the matrix file, then the weighted moments of
// the case records and their descriptive table. The sums are taken about the first usable
// case's values, so that large values with a small spread keep their digits; the raw
// cross-products are rebuilt from the centred ones.
#include "engine/programs/regression/regressn/regressn_moments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/fixed_count.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/sweep_operator.h"

namespace korva::regressn {

namespace {

// The sums' values held over a block: a copy in registers for a fixed number of slots, else
// the vector itself.
template <class Held, class Stored>
Held copied(Stored& stored) {
    if constexpr (std::is_reference_v<Held>) {
        return stored;
    } else {
        Held held{};
        std::copy(stored.begin(), stored.end(), held.begin());
        return held;
    }
}

}  // namespace

MomentSums::MomentSums(int32_t m)
    : m_(m),
      values_(size_t(kBlock) * size_t(m), 0.0f),
      weights_(size_t(kBlock), 0.0),
      shift_(size_t(m), 0.0),
      sum_(size_t(m), 0.0),
      deviation_(size_t(m), 0.0),
      centred_(size_t(m) * size_t(m + 1) / 2, 0.0),
      maxima_(size_t(m), -1.0e30f),
      minima_(size_t(m), 1.0e30f) {}

// The gathered cases of M slots (0: any number) into the sums, case after case: with M known
// the sums stay in registers over the block. Each case's terms are those of the case alone.
template <int32_t M>
void MomentSums::sum_block() {
    const int32_t m = M > 0 ? M : m_;
    constexpr size_t kSlots = M > 0 ? size_t(M) : 1;
    constexpr size_t kLower = kSlots * (kSlots + 1) / 2;
    using Doubles = std::conditional_t<(M > 0), std::array<double, kSlots>, std::vector<double>&>;
    using Lower = std::conditional_t<(M > 0), std::array<double, kLower>, std::vector<double>&>;
    using Floats = std::conditional_t<(M > 0), std::array<float, kSlots>, std::vector<float>&>;
    Doubles deviation = copied<Doubles>(deviation_);
    Doubles sum = copied<Doubles>(sum_);
    Lower centred = copied<Lower>(centred_);
    Floats maxima = copied<Floats>(maxima_), minima = copied<Floats>(minima_);
    const std::vector<double>& shift = shift_;
    // The extremes, then the sums: fewer values held at once.
    for (int32_t k = 0; k < pending_; ++k) {
        const float* const x = values_.data() + size_t(k) * size_t(m);
        for (int32_t i = 0; i < m; ++i) {
            maxima[size_t(i)] = std::max(maxima[size_t(i)], x[i]);
            minima[size_t(i)] = std::min(minima[size_t(i)], x[i]);
        }
    }
    for (int32_t k = 0; k < pending_; ++k) {
        const float* const x = values_.data() + size_t(k) * size_t(m);
        const double weight = weights_[size_t(k)];
        for (int32_t i = 0; i < m; ++i) deviation[size_t(i)] = double(x[i]) - shift[size_t(i)];
        for (int32_t i = 0, at = 0; i < m; ++i) {
            const double wd = weight * deviation[size_t(i)];
            sum[size_t(i)] += wd;
            for (int32_t j = 0; j <= i; ++j, ++at) centred[size_t(at)] += wd * deviation[size_t(j)];
        }
    }
    if constexpr (M > 0) {
        std::copy(sum.begin(), sum.end(), sum_.begin());
        std::copy(centred.begin(), centred.end(), centred_.begin());
        std::copy(maxima.begin(), maxima.end(), maxima_.begin());
        std::copy(minima.begin(), minima.end(), minima_.begin());
    }
}

void MomentSums::add_block() {
    if (pending_ == 0) return;
    if (!started_) {
        for (int32_t i = 0; i < m_; ++i) shift_[size_t(i)] = values_[size_t(i)];
        started_ = true;
    }
    program::with_fixed_count<kMostFixedSlots>(m_, [this](auto slots) { sum_block<slots>(); });
    pending_ = 0;
}

void MomentSums::finish(RegressnRun& s, double factor) {
    add_block();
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

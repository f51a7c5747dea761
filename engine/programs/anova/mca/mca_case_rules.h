// One analysis's rules for a case record of the case file (its flag, the outlier test and the
// predictor codes), and the places of its sums: the positions, bounds and code tables held as
// the rules' own values, so that a loop over the cases keeps them in registers and need not
// read them again after each sum it stores. M: the predictors, or 0 for any number.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/little_endian.h"
#include "engine/programs/anova/mca/mca_state.h"

namespace korva::mca {

// A block of the pair cells: predictors i < l, its start, the categories of i.
struct PairBlock {
    size_t i, l;
    int32_t block, n;

    size_t cell(const int32_t* category) const {
        return size_t(block + category[l] * n + category[i]);
    }
};

template <size_t M>
class CaseRules {
public:
    static constexpr size_t kRoom = M != 0 ? M : size_t(kMaxPredictors);
    using Codes = std::array<int32_t, kRoom>;

    CaseRules(const McaRun& s, const Analysis& a, const AnalysisPass& p)
        : m_(M != 0 ? M : size_t(p.m)),
          bytes_(s.layout.bytes()),
          flag_at_(s.layout.flag_at(size_t(a.number - 1))),
          dependent_at_(CaseLayout::value_at(size_t(a.dependent - 1))),
          weighted_(a.weight != 0),
          weight_at_(weighted_ ? CaseLayout::value_at(size_t(a.weight - 1)) : 0),
          exclude_outliers_(a.outlier_rule == kExclude),
          mean_(a.mean),
          bound_(a.bound),
          shift_(p.shift),
          single_categories_(p.n[0]) {
        for (size_t i = 0; i < m_; ++i) {
            value_at_[i] = CaseLayout::value_at(size_t(a.predictors[i] - 1));
            first_[i] = p.offset[i];
            code_table_[i] = p.code_table[i];
        }
        for (size_t i = 0; i < m_; ++i)
            for (size_t l = i + 1; l < m_; ++l) pairs_.push_back({i, l, p.block[i * m_ + l], p.n[i]});
    }

    size_t predictors() const { return m_; }
    size_t record_bytes() const { return bytes_; }
    bool weighted() const { return weighted_; }
    // Index of predictor i's first category in the category table.
    int32_t first(size_t i) const { return first_[i]; }
    const std::vector<PairBlock>& pairs() const { return pairs_; }

    // Whether the case is used, counted in t when it is not; category: the case's category
    // (from 0, within the predictor) of each predictor it coded before a bad code, coded
    // their number; w and d its weight and deviation about the shift when used.
    [[gnu::always_inline]] bool test(const char* record, PassTotals& t, Codes& category,
                                     size_t& coded, double& w, double& d) const {
        coded = 0;
        const int16_t flag = load_i16(record + flag_at_);
        const bool valid = (flag & (kDependentMissing | kAboveMaximum)) == 0;
        const double y = load_f32(record + dependent_at_);
        // Outliers are counted either way; only OUTL=EXCL leaves them out.
        const bool outlier = valid && std::fabs(y - mean_) > bound_;
        t.outliers += outlier ? 1 : 0;
        if (!valid || (outlier && exclude_outliers_)) {
            ++t.excluded_dependent;
            return false;
        }
        if (weighted_ && (flag & (kWeightMissing | kWeightNotPositive)) != 0) {
            ++t.bad_weight;
            return false;
        }
        for (; coded < m_; ++coded) {
            const double v = load_f32(record + value_at_[coded]);
            // Fractions dropped: the conversion to an integer cuts toward zero.
            if (m_ == 1) {
                if (!(v >= 0 && v <= kLargestSingleCode)) break;
                const int32_t k = int32_t(v + 1);
                if (k > single_categories_) break;
                category[0] = k - 1;
            } else {
                // Above -1: the code without its fraction is 0 or more.
                if (!(v > -1 && v < kMaskCodes)) break;
                const int16_t k = code_table_[coded][size_t(int32_t(v))];
                if (k == 0) break;
                category[coded] = k - 1;
            }
        }
        if (coded != m_) {
            ++t.bad_predictor;
            return false;
        }
        w = weighted_ ? double(load_f32(record + weight_at_)) : 1.0;
        d = y - shift_;
        return true;
    }

private:
    size_t m_;
    size_t bytes_;
    size_t flag_at_, dependent_at_;
    bool weighted_;
    size_t weight_at_;
    bool exclude_outliers_;
    double mean_, bound_, shift_;
    int32_t single_categories_;
    std::array<size_t, kRoom> value_at_{};
    std::array<int32_t, kRoom> first_{};
    std::array<std::array<int16_t, kMaskCodes>, kRoom> code_table_{};
    std::vector<PairBlock> pairs_;
};

}  // namespace korva::mca

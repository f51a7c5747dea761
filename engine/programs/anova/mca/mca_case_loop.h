// The sums of an analysis's pass on one thread: every case record of the case file in turn,
// each case used added to the category table, the pair cells and the totals, with a call for
// each case (the residual records are made so).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/programs/anova/mca/mca_case_rules.h"
#include "engine/programs/anova/mca/mca_state.h"

namespace korva::mca {

// Every case record of the case file in turn, over whole blocks: tested by the analysis's
// rules, and each case used added to the category table, the pair blocks and the totals, in
// case order; then each(record, used, category), category being the case's category (from 0,
// within the predictor) of each predictor it coded before a bad code (all of them for a case
// used). The rules, places and totals are the loop's own, so that they stay in registers.
template <size_t M, class EachCase>
void add_cases(const McaRun& s, const CaseRules<M>& shared_rules, AnalysisPass& p,
               const EachCase& each) {
    const CaseRules<M> rules = shared_rules;
    const size_t m = rules.predictors();
    const size_t bytes = rules.record_bytes();
    constexpr size_t kRoom = CaseRules<M>::kRoom;
    std::array<int32_t, kRoom> first{};
    for (size_t i = 0; i < m; ++i) first[i] = rules.first(i);
    const std::vector<PairBlock> pairs = rules.pairs();
    PassTotals t;
    Category* const categories = p.categories.data();
    double* const cells = p.cells.data();
    typename CaseRules<M>::Codes category{};
    for (std::span<const char> block = s.case_file->next_records(); !block.empty();
         block = s.case_file->next_records()) {
        const char* const end = block.data() + block.size();
        for (const char* record = block.data(); record != end; record += bytes) {
            size_t coded = 0;
            double w = 0, d = 0;
            const bool used = rules.test(record, t, category, coded, w, d);
            if (used) {
                const double wd = w * d;
                ++t.n_used;
                t.sw += w;
                t.swy += wd;
                t.swy2 += d * wd;
                for (size_t i = 0; i < m; ++i) {
                    Category& c = categories[first[i] + category[i]];
                    ++c.count;
                    c.w += w;
                    c.s += wd;
                    c.q += d * wd;
                }
                for (const PairBlock& q : pairs) cells[q.cell(category.data())] += w;
            }
            each(record, used, std::span<const int32_t>(category.data(), coded));
        }
    }
    static_cast<PassTotals&>(p) = t;
}

}  // namespace korva::mca

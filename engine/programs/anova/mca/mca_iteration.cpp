// MCA's iteration: the adjusted category effects of the additive model by Gauss-Seidel sweeps
// from the unadjusted deviations, under the analysis's convergence test and iteration limit,
// with the sweep history and the table of the last changes when the sweeps do not converge.
// With one predictor the categories of a single case leave the totals instead.
#include <cmath>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/anova/mca/mca_stats.h"

namespace korva::mca {

namespace {

void drop_single_cases(AnalysisPass& p) {
    for (const Category& c : p.categories) {
        if (c.count != 1) continue;
        --p.n_used;
        p.sw -= c.w;
        p.swy -= c.s;
        p.swy2 -= c.q;
    }
}

void print_history(const AnalysisPass& p, int32_t sweep) {
    std::vector<FormatValue> items{sweep};
    for (const Category& c : p.categories) items.push_back(c.effect);
    put(message_format(msg::kMcaSweepEffects), items);
}

void print_last_changes(const McaRun& s, const AnalysisPass& p, const std::vector<double>& before) {
    show(msg::kMcaNotConverged);
    const Analysis& a = *p.a;
    for (int32_t i = 0; i < p.m; ++i) {
        if (!a.marked[size_t(i)]) continue;
        for (int32_t k = 0; k < p.n[size_t(i)]; ++k) {
            const size_t j = size_t(p.offset[size_t(i)] + k);
            const Category& c = p.categories[j];
            put("(' ',4X,I5,3X,I5,2X,3(2X,E15.7))",
                {variable_number(s, a.predictors[size_t(i)]), c.code, before[j], c.effect,
                 c.effect - before[j]});
        }
    }
}

// The weighted sum of the other marked predictors' effects over the cases of category k of
// predictor i.
double others(const AnalysisPass& p, int32_t i, int32_t k) {
    double sum = 0;
    for (int32_t l = 0; l < p.m; ++l) {
        if (l == i || !p.a->marked[size_t(l)]) continue;
        for (int32_t kk = 0; kk < p.n[size_t(l)]; ++kk)
            sum += p.cell(i, l, k, kk) * p.categories[size_t(p.offset[size_t(l)] + kk)].effect;
    }
    return sum;
}

}  // namespace

void MCAITER(const McaRun& s, AnalysisPass& p) {
    const Analysis& a = *p.a;
    if (p.m == 1) {
        drop_single_cases(p);
        return;
    }
    const double t = convergence_threshold(p, a.test, a.criterion);
    const bool history = (a.print_code & kPrintHistory) != 0;
    if (history) {
        section(4, msg::kMcaHistorySection);
        HBEGIN(2);
        show(msg::kMcaHistoryHeading);
        HEND();
    }
    const double base = p.swy / p.sw;
    std::vector<double> previous(p.categories.size(), 0.0);
    for (int32_t i = 0; i < p.m; ++i)
        for (int32_t k = 0; k < p.n[size_t(i)]; ++k) {
            const size_t j = size_t(p.offset[size_t(i)] + k);
            Category& c = p.categories[j];
            c.effect = a.marked[size_t(i)] && c.w != 0 ? c.s / c.w - base : 0;
            previous[j] = c.effect;
        }
    int32_t sweep = 0;
    for (;;) {
        ++sweep;
        int32_t unconverged = 0;
        for (int32_t i = 0; i < p.m; ++i) {
            if (!a.marked[size_t(i)]) continue;
            for (int32_t k = 0; k < p.n[size_t(i)]; ++k) {
                const size_t j = size_t(p.offset[size_t(i)] + k);
                Category& c = p.categories[j];
                if (c.w == 0) continue;
                const double renewed = previous[j] - others(p, i, k) / c.w;
                if (std::fabs(renewed - c.effect) > t) ++unconverged;
                // The last sweep keeps the effects it replaces, for the table of changes.
                if (sweep > a.iterations) previous[j] = c.effect;
                c.effect = renewed;
            }
        }
        if (unconverged == 0) break;
        if (sweep == a.iterations) continue;
        if (sweep > a.iterations) {
            print_last_changes(s, p, previous);
            break;
        }
        if (history) print_history(p, sweep);
    }
    p.sweeps = sweep;
    section(4, msg::kMcaConvergenceSection);
    show(msg::kMcaSweeps, {a.test, sweep});
    // The sweep after the limit is counted: the line says why the count passes ITER.
    if (sweep > a.iterations) show(msg::kMcaSweepAfterLimit, {a.iterations});
}

}  // namespace korva::mca

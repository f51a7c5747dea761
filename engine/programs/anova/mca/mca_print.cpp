// MCA's results: the cross tables of the predictor pairs, the dependent variable's summary, a
// table of category statistics per predictor with eta and beta, the multiple correlation with
// the predictors ranked by beta; and with one predictor the one-way analysis of variance.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/anova/mca/mca_stats.h"

namespace korva::mca {

namespace {

// Columns of a cross table slice, the row-code column included.
constexpr int32_t kSliceColumns = 20;
// Lines a page of category tables takes before the column heading is repeated.
constexpr int32_t kLineBudget = 60;
// The coefficient of variation printed when the grand mean is 0.
constexpr double kCvOfZeroMean = 1e18;
// Stands in when there is one predictor; MCARES picks between the two values by p.m before it
// calls dependent_summary.
constexpr double kCvOfZeroMeanOneWay = 1e15;

// Sums of weights are doubles but go into integer fields, so the fraction is dropped toward zero:
// 12.9 prints as 12.
int64_t truncated(double w) { return int64_t(std::trunc(w)); }

// Prints one pair of predictors, i down the rows and l across the columns, cut into slices that
// fit the line; t is the running number of the table.
void cross_table(const McaRun& s, const AnalysisPass& p, int32_t i, int32_t l, int32_t t,
                 Workspace& W) {
    const Analysis& a = *p.a;
    HBEGIN(2);
    show(msg::kMcaCrossHeading, {t});
    HEND();
    const int32_t vi = a.predictors[size_t(i)], vl = a.predictors[size_t(l)];
    show(msg::kMcaCrossVariables, {variable_number(s, vl), variable_name(s, W, vl).str(),
                                   variable_number(s, vi), variable_name(s, W, vi).str()});
    // The row-code column counts as position 0, so the categories of l stand at positions 1 to n.
    // With 25 categories there are 26 positions: the first slice takes 1 to 19, the second 20 to
    // 25.
    const int32_t columns = p.n[size_t(l)] + 1;
    for (int32_t first = 0; first < columns; first += kSliceColumns) {
        const int32_t from = std::max(first, 1);
        const int32_t to = std::min(first + kSliceColumns, columns);
        std::vector<FormatValue> codes;
        // Positions count from 1 and the category table from 0, hence the - 1 here and in the cell
        // lookup below; the two must stay in step or the counts shift under the wrong codes.
        for (int32_t c = from; c < to; ++c)
            codes.push_back(p.categories[size_t(p.offset[size_t(l)] + c - 1)].code);
        put(message_format(msg::kMcaCrossColumns), codes);
        put("(' ')");
        for (int32_t k = 0; k < p.n[size_t(i)]; ++k) {
            std::vector<FormatValue> row{p.categories[size_t(p.offset[size_t(i)] + k)].code};
            for (int32_t c = from; c < to; ++c) row.push_back(truncated(p.cell(i, l, k, c - 1)));
            put("(2X,21I6)", row);
        }
    }
}

void category_lines(const McaRun& s, const AnalysisPass& p, int32_t i, Workspace& W) {
    const int32_t k_var = p.a->predictors[size_t(i)];
    for (int32_t k = 0; k < p.n[size_t(i)]; ++k) {
        const Category& c = p.categories[size_t(p.offset[size_t(i)] + k)];
        // An empty category is passed over before its statistics are asked for, so it gets no
        // line.
        if (c.count == 0) continue;
        const CategoryLine l = category_line(p, c);
        const FixedText<8> label = CODLAB(s.dataset, W, k_var, int16_t(c.code));
        // With two or more predictors the line carries the adjusted effect and mean; with one it
        // carries the sum, its percentage and the squares instead.
        if (p.m >= 2) {
            put("(I5,2X,A8,I8,I9,F7.1,E13.6,4E16.8,F7.1)",
                {c.code, label.str(), c.count, truncated(c.w), l.percent, l.mean, l.deviation,
                 l.adjusted, l.adjusted_mean, l.sd, variation(l.cv, l.mean)});
        } else if (c.count > 1) {
            put("(I5,2X,A8,I8,I9,F7.2,2X,E13.6,E14.6,F7.1,E14.6,F6.2,3X,E14.6)",
                {c.code, label.str(), c.count, truncated(c.w), l.percent, l.mean, l.sd, variation(l.cv, l.mean),
                 l.sum, FormatValue::of_finite(l.sum_percent), l.squares});
        } else {
            // A single case gets a standard deviation of 0.0 and no percentages. Each 9X stands
            // where the line above has F7.2,2X or F6.2,3X, also 9 columns, so the other figures
            // stay aligned; change the two formats together.
            put("(I5,2X,A8,I8,I9,9X,E13.6,E14.6,F7.1,E14.6,9X,E14.6)",
                {c.code, label.str(), c.count, truncated(c.w), l.mean, 0.0, variation(l.cv, l.mean), l.sum,
                 l.squares});
        }
    }
}

// The notes on degrees of freedom and on the adjusted eta come first, so that they stand above the
// figures they qualify.
void predictor_statistics(const PredictorFit& f) {
    if (f.df <= 0) show(msg::kMcaNoDegrees);
    if (f.not_positive) show(msg::kMcaAdjustedEtaNotPositive, {FormatValue::of_finite(f.eta2)});
    show(msg::kMcaPredictorEta,
         {FormatValue::of_finite(f.eta2), FormatValue::of_finite(f.beta2), FormatValue::of_finite(f.eta), FormatValue::of_finite(f.beta),
          FormatValue::of_finite(f.adjusted_eta2), FormatValue::of_finite(f.adjusted_eta), f.ssu, f.ssa});
}

// False when no category holds two cases or more: with those of a single case left out of the
// totals nothing is left to total or to analyse.
bool one_way(const McaRun& s, const AnalysisPass& p, const DependentSummary& d) {
    const OneWayFit f = one_way_fit(p, d.tss);
    if (f.groups == 0) {
        program::show_error(2, msg::kMcaNoGroupOfTwo);
        return false;
    }
    // This is the line of totals, so both of its percentages are 100 by definition.
    show(msg::kMcaOneWayTotal, {d.n, p.sw, 100.0, d.gm, FormatValue::of_finite(d.sd), variation(d.cv, d.gm), d.swy,
                                100.0, d.swy2});
    section(4, msg::kMcaOneWaySection);
    HBEGIN(2);
    show(msg::kMcaAnovaHeading);
    HEND();
    show(msg::kMcaGroupsEta, {f.groups, FormatValue::of_finite(f.eta2)});
    const bool weighted = p.a->weight != 0;
    if (f.no_within) {
        show(msg::kMcaNoDegrees);
    } else {
        if (weighted) program::show_error(1, msg::kMcaWeightedAnova);
        show(msg::kMcaDegreesRatio, {FormatValue::of_finite(f.ratio)});
        if (f.not_positive) show(msg::kMcaAdjustedEtaNotPositive, {FormatValue::of_finite(f.raw_adjusted)});
    }
    show(msg::kMcaAdjustedEta, {FormatValue::of_finite(f.adjusted_eta), FormatValue::of_finite(f.adjusted_eta2)});
    show(msg::kMcaAnovaSums, {d.tss, f.bss, f.wss});
    // A weighted analysis ends after the sums of squares, without an F line. It still returns
    // true, since its results are printed and run must not count it as skipped.
    if (weighted) return true;
    // With no degrees of freedom between groups F has no numerator, so a message takes the place
    // of the line; the analysis still counts as done.
    if (f.between_df != 0)
        put("(10X,'F(',I4,',',I5,')',16X,'=',F8.3)", {f.between_df, f.within_df, FormatValue::of_finite(f.f)});
    else
        program::show_error(1, msg::kMcaOneGroup);
    (void)s;
    return true;
}

// Ties a sort key to its predictor's index, so that the ranking can be reordered while betas stays
// in predictor order.
struct Ranked {
    double key;  // beta, an undefined one first
    int32_t predictor;
};

void summary(const McaRun& s, const AnalysisPass& p, const DependentSummary& d,
             const std::vector<double>& betas, const std::vector<int32_t>& used, Workspace& W) {
    section(4, msg::kMcaSummarySection);
    HBEGIN(2);
    show(msg::kMcaSummaryHeading);
    HEND();
    // The fit needs the entry that MCARES stored in used for each predictor, so the summary can
    // come only after the loop over the predictors.
    const MultipleFit f = multiple_fit(p, d.tss, d.ess, used);
    show(msg::kMcaRSquared, {FormatValue::of_finite(f.r2)});
    if (f.d > 0) {
        show(msg::kMcaDegreesRatio, {FormatValue::of_finite(f.ratio)});
        if (f.not_positive) show(msg::kMcaAdjustedRNotPositive, {FormatValue::of_finite(f.raw_adjusted)});
    } else {
        show(msg::kMcaNoDegrees);
    }
    show(msg::kMcaAdjustedR, {FormatValue::of_finite(f.adjusted_r), FormatValue::of_finite(f.adjusted_r2)});
    const Analysis& a = *p.a;
    show(msg::kMcaRankingHeading,
         {variable_number(s, a.dependent), variable_name(s, W, a.dependent).str()});
    std::vector<Ranked> ranked;
    // NaN compares false with everything, which would break the strict ordering stable_sort
    // requires, so an undefined beta gets minus infinity as its key. Betas 0.4, NaN and 0.7 get
    // the keys 0.4, -inf and 0.7, and the ranking reads third, first, second predictor.
    for (int32_t i = 0; i < p.m; ++i)
        ranked.push_back({std::isnan(betas[size_t(i)]) ? -std::numeric_limits<double>::infinity()
                                                        : betas[size_t(i)],
                          i});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& x, const Ranked& y) { return x.key < y.key; });
    int32_t place = 0;
    // The sort is ascending and is read backwards to put the largest beta first. As the sort is
    // stable, equal betas come out with the later predictor first.
    for (auto r = ranked.rbegin(); r != ranked.rend(); ++r) {
        // Taken from betas and not from the key, so that an undefined beta reaches of_finite as
        // NaN and not as minus infinity.
        const double beta = betas[size_t(r->predictor)];
        // A beta of 0, which is also what MCARES leaves for a predictor not marked, ends the list,
        // as only keys no larger can follow.
        if (beta == 0) break;
        const int32_t k = a.predictors[size_t(r->predictor)];
        put("(I5,8X,I5,6X,A24,5X,E15.8)",
            {++place, variable_number(s, k), variable_name(s, W, k).str(), FormatValue::of_finite(beta)});
    }
    show(msg::kMcaAdjustedR, {FormatValue::of_finite(f.adjusted_r), FormatValue::of_finite(f.adjusted_r2)});
}

}  // namespace

// Takes each pair once, with the earlier predictor as the rows. Three predictors give table 1 for
// the first and second, 2 for the first and third, 3 for the second and third; a single predictor
// gives none.
void MCACROS(const McaRun& s, const AnalysisPass& p, Workspace& W) {
    int32_t t = 0;
    for (int32_t i = 0; i < p.m; ++i)
        for (int32_t l = i + 1; l < p.m; ++l) cross_table(s, p, i, l, ++t, W);
}

bool MCARES(const McaRun& s, const AnalysisPass& p, Workspace& W) {
    const Analysis& a = *p.a;
    const DependentSummary d =
        dependent_summary(p, p.m == 1 ? kCvOfZeroMeanOneWay : kCvOfZeroMean);
    // With one predictor this summary is left out, because one_way prints the same totals under
    // the category table.
    if (p.m >= 2) {
        HBEGIN(2);
        show(msg::kMcaDependentHeading);
        HEND();
        show(msg::kMcaDependentSummary,
             {variable_number(s, a.dependent), variable_name(s, W, a.dependent).str(), d.gm,
              FormatValue::of_finite(d.sd), variation(d.cv, d.gm), d.swy, d.swy2, d.tss, d.ess, d.rss, d.n});
        if (a.weight != 0) show(msg::kMcaSumOfWeights, {p.sw});
    }
    section(4, msg::kMcaCategorySection);
    // Starting at the limit makes the first predictor exceed it, so the heading is printed before
    // the first table without a special case.
    int32_t budget = kLineBudget;
    std::vector<double> betas(size_t(p.m), 0.0);
    std::vector<int32_t> used(size_t(p.m), 0);
    for (int32_t i = 0; i < p.m; ++i) {
        // A predictor passed over here keeps 0 in both betas and used.
        if (!a.marked[size_t(i)]) continue;
        const int32_t k = a.predictors[size_t(i)];
        if (p.m == 1) {
            HBEGIN(2);
            show(msg::kMcaOneWayHeading);
            HEND();
            show(msg::kMcaOneWayColumns);
        } else {
            // The lines of the coming table are added before it is printed, so a table that would
            // pass the limit starts under a new heading. With 10, 8 and 3 categories the budget
            // goes 60 + 27 = 87, heading, reset to 28; then 28 + 25 = 53, no heading; then 53 + 20
            // = 73, heading, reset to 21.
            budget += p.n[size_t(i)] + 17;
            if (budget > kLineBudget) {
                HBEGIN(2);
                show(msg::kMcaCategoryHeading);
                HEND();
                budget = p.n[size_t(i)] + 18;
            }
            show(msg::kMcaCategoryPredictor, {variable_number(s, k), variable_name(s, W, k).str()});
        }
        category_lines(s, p, i, W);
        if (p.m >= 2) {
            const PredictorFit f = predictor_fit(p, i, d.tss);
            predictor_statistics(f);
            // Stored even when undefined; summary sorts a NaN to the end of its ranking.
            betas[size_t(i)] = f.beta;
            used[size_t(i)] = f.g;
        }
    }
    if (p.m == 1) return one_way(s, p, d);
    summary(s, p, d, betas, used, W);
    return true;
}

}  // namespace korva::mca

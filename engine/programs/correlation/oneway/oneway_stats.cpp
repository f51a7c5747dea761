// ONEWAY's formulas: pure functions of a table's group sums, no I/O.
#include "engine/programs/correlation/oneway/oneway_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva::oneway {

// Derives a table's printed figures from the sums its groups gathered during the data pass. Those
// sums are taken about the table's shift, so table_results adds the shift back for means and raw
// sums but leaves it out of the sums of squares about a mean, which it does not affect. One loop
// totals the groups of two or more cases, a second builds the rows and their shares, and the
// analysis of variance follows from the accumulated totals. A mean of 0 yields kNoVariation, which
// the printing code recognises.
double variation(double sd, double mean) { return mean == 0 ? kNoVariation : 100 * sd / mean; }

TableResults table_results(const Table& t) {
    TableResults r;
    const double shift = t.shift;
    double centred_sum = 0, centred_squares = 0, between = 0;
    // Weight and sum are totalled first because the shares in the next loop need the finished
    // totals.
    for (const GroupSums& g : t.groups) {
        if (g.n < 2) continue;
        r.w += g.w;
        r.sum += g.s + shift * g.w;
    }
    for (int32_t code = 0; code < kGroups; ++code) {
        const GroupSums& g = t.groups[size_t(code)];
        if (g.n == 0) continue;
        GroupRow row;
        row.code = code;
        row.n = g.n;
        row.w = g.w;
        // With shift 10 and unweighted values 12 and 14, w is 2, s is 6 and q is 20: the mean is
        // 13, the sum 26 and the sum of squares 20 + 120 + 200 = 340.
        row.mean = shift + g.s / g.w;
        row.sum = g.s + shift * g.w;
        row.sum_squares = g.q + 2 * shift * g.s + shift * shift * g.w;
        if (g.n == 1) {
            ++r.singles;
        } else {
            row.analysed = true;
            ++r.analysed;
            r.n += g.n;
            r.sum_squares += row.sum_squares;
            centred_sum += g.s;
            centred_squares += g.q;
            between += g.s * g.s / g.w;
            // Rounding can leave a tiny negative difference, which would make the square root NaN.
            // In the same example this is 20 - 18 = 2, and the standard deviation is the square
            // root of 2.
            const double within = std::max(0.0, g.q - g.s * g.s / g.w);
            row.sd = std::sqrt(within / g.w * double(g.n) / double(g.n - 1));
            row.weight_share = 100 * g.w / r.w;
            row.sum_share = r.sum != 0 ? 100 * row.sum / r.sum : 0;
            r.last_sum_share = row.sum_share;
        }
        row.cv = variation(row.sd, row.mean);
        r.rows.push_back(row);
    }
    // Returning here keeps the divisions below from meeting a zero total weight and case count.
    if (r.analysed == 0) return r;
    const double correction = centred_sum * centred_sum / r.w;
    r.mean = shift + centred_sum / r.w;
    r.total_ss = centred_squares - correction;
    r.between_ss = between - correction;
    // Taken before the between-groups value is raised to 0, so the two parts are split from the
    // unadjusted figures.
    r.within_ss = r.total_ss - r.between_ss;
    r.between_ss = std::max(0.0, r.between_ss);
    r.sd = std::sqrt(std::max(0.0, r.total_ss) / r.w * double(r.n) / double(r.n - 1));
    r.cv = variation(r.sd, r.mean);
    r.sum_share = r.sum != 0 ? 100 : 0;
    if (r.total_ss <= 0) {
        // No spread: every share of the total sum of squares is 0/0.
        constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
        r.total_ss = 0;
        r.eta = r.eta_squared = r.adjusted_eta = r.adjusted_eta_squared = kNone;
    } else {
        r.eta_squared = r.between_ss / r.total_ss;
        r.eta = std::sqrt(r.eta_squared);
        const double cases = double(r.n);
        // An eta squared of 0.5 with 10 cases in 2 groups gives 1 - 0.5 * 9 / 8 = 0.4375. The
        // divisor stays positive because each analysed group has at least two cases.
        r.adjusted_eta_squared =
            1 - (1 - r.eta_squared) * (cases - 1) / (cases - double(r.analysed));
        if (r.adjusted_eta_squared > 0) {
            r.adjusted_eta = std::sqrt(r.adjusted_eta_squared);
        } else {
            r.adjusted_negative = true;
            r.adjusted_eta_squared = 0;
        }
    }
    r.between_df = r.analysed - 1;
    r.within_df = r.n - r.analysed;
    // Without a within-groups sum of squares F divides by 0: it has no value.
    if (r.between_df > 0)
        r.f = r.within_ss != 0
                  ? float((r.between_ss / r.between_df) / (r.within_ss / double(r.within_df)))
                  : std::numeric_limits<float>::quiet_NaN();
    return r;
}

}  // namespace korva::oneway

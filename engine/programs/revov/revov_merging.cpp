// TYDIST and TYMERG: the distances and merge criteria of the groups of REVOV's regrouping, the
// two closest pairs, the distance matrix, and the merge of one group into another with the
// columns in which the two differ most.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_results.h"

namespace korva::revov {

namespace {

// Measures how far apart the non-empty groups lie and folds one group into another. TYDIST fills
// r.pair, with distances below the diagonal and weighted criteria above it, and leaves the two
// closest pairs in r. TYMERG takes two group indexes and their criterion, rewrites group a in
// place and sets the weight of b to zero, which keeps b out of the next TYDIST. r.pair is indexed
// by position among the non-empty groups, but means, weights and numbers by group index, so
// positions must go through the groups list.
constexpr float kFarAway = 1.0e8f;
constexpr int32_t kMatrixSlice = 15;

float root(float v) { return v > 0 ? std::sqrt(v) : 0.0f; }

// The non-empty groups' indexes in index order.
std::vector<int32_t> non_empty(const Regrouping& r) {
    std::vector<int32_t> out;
    for (int32_t g = 1; g <= r.ngc; ++g)
        if (r.gwt[size_t(g - 1)] != 0) out.push_back(g);
    return out;
}

void print_distance_matrix(Regrouping& r, const std::vector<int32_t>& groups) {
    const int32_t nne = int32_t(groups.size());
    // The last group is never a column, since it has no later row to meet. With 20 groups the
    // slices are columns 1 to 15 and 16 to 19.
    for (int32_t first = 1; first <= nne - 1; first += kMatrixSlice) {
        const int32_t last = std::min(nne - 1, first + kMatrixSlice - 1);
        open_section(4, message_text(msg::kRevDistanceSection));
        heading(r.standardise ? msg::kRevDistanceStandardised : msg::kRevDistanceRaw);
        std::vector<FormatValue> numbers;
        for (int32_t c = first; c <= last; ++c) numbers.emplace_back(r.gnum[size_t(groups[size_t(c - 1)] - 1)]);
        program::show(program::Printing::Layout, msg::kRevDistanceGroups, numbers);
        for (int32_t row = first + 1; row <= nne; ++row) {
            std::vector<FormatValue> criteria{r.gnum[size_t(groups[size_t(row - 1)] - 1)]}, distances;
            for (int32_t c = first; c <= last && c < row; ++c) {
                criteria.emplace_back(root(r.pair(c, row)));
                distances.emplace_back(root(r.pair(row, c)));
            }
            // The leading '0',5X,I2,4X fills 12 columns, as 12X does in the next layout, so each
            // distance stands under its criterion.
            print_layout("('0',5X,I2,4X,15F8.1)", criteria);
            print_layout("(12X,15F8.3)", distances);
        }
    }
}

}  // namespace

bool TYDIST(Regrouping& r, bool print) {
    // A pair is taken only if its criterion does not exceed these starting values; if none is, a1
    // stays 0 and the result is false.
    r.dmin2 = kFarAway;
    r.c1 = kFarAway;
    r.pairf = false;
    r.a1 = r.b1 = r.a2 = r.b2 = 0;
    const std::vector<int32_t> groups = non_empty(r);
    const int32_t nne = int32_t(groups.size());
    for (int32_t ri = 1; ri < nne; ++ri) {
        const int32_t i = groups[size_t(ri - 1)];
        for (int32_t rj = ri + 1; rj <= nne; ++rj) {
            const int32_t j = groups[size_t(rj - 1)];
            double s = 0;
            for (int32_t c = 1; c <= r.nact; ++c) {
                const double e = double(r.mean(c, i)) - r.mean(c, j);
                s += r.wgt[size_t(c - 1)] * e * e;
            }
            const float wi = r.gwt[size_t(i - 1)], wj = r.gwt[size_t(j - 1)];
            const float d = float(std::sqrt(s)) / r.norm;
            // The weights enter as their product over their sum: d = 2 with weights 10 and 30
            // gives 2 * 2 * 300 / 40 = 30. TYMERG inverts this same formula, so the two must
            // change together.
            const float q = 2 * d * wi * wj / (wi + wj);
            r.pair(rj, ri) = d;
            r.pair(ri, rj) = q;
            const float criterion = r.regr == 2 ? d : q;
            // The old best pair moves down to second place before it is replaced. Criteria 4, 3,
            // 3.5 in turn leave 3 as best and 3.5 as second. On a tie the later pair becomes the
            // best.
            if (criterion <= r.c1) {
                r.dmin2 = r.c1;
                r.a2 = r.a1;
                r.b2 = r.b1;
                r.a1 = i;
                r.b1 = j;
                r.c1 = criterion;
            } else if (criterion < r.dmin2) {
                r.dmin2 = criterion;
                r.a2 = i;
                r.b2 = j;
            }
        }
    }
    // Fewer than two non-empty groups give no pair at all.
    if (r.a1 == 0) return false;
    // True only when the second pair shares no group with the first: (2,5) and (3,7) qualify,
    // (2,5) and (5,7) do not. Merging the first pair then leaves the means and weights of the
    // second untouched.
    r.pairf = r.a2 != 0 && r.a1 != r.a2 && r.a1 != r.b2 && r.b1 != r.a2 && r.b1 != r.b2;
    if (r.regrouping || print) {
        std::string step = std::to_string(r.tree.merges.size() + 1);
        if (step.size() < 3) step.insert(0, 3 - step.size(), ' ');
        open_section(3, message_text(msg::kRevStepSection) + step);
        TAGLEV(4);
    }
    if (print) print_distance_matrix(r, groups);
    return true;
}

int32_t TYMERG(Regrouping& r, int32_t a, int32_t b, float c) {
    const float wa = r.gwt[size_t(a - 1)], wb = r.gwt[size_t(b - 1)], wab = wa + wb;
    // The active columns in which the two groups differ most, by weighted difference.
    std::vector<int32_t> order(size_t(r.nact));
    std::vector<float> diff(size_t(r.nact));
    for (int32_t k = 1; k <= r.nact; ++k) {
        order[size_t(k - 1)] = k;
        diff[size_t(k - 1)] = std::fabs(r.mean(k, a) - r.mean(k, b)) * r.wgt[size_t(k - 1)];
    }
    // A partial selection sort: only the first nshow places are put in descending order, and order
    // moves along with diff. nshow must not exceed nact, the length of both.
    for (int32_t p = 0; p < r.nshow; ++p)
        for (int32_t q = p + 1; q < r.nact; ++q)
            if (diff[size_t(p)] < diff[size_t(q)]) {
                std::swap(diff[size_t(p)], diff[size_t(q)]);
                std::swap(order[size_t(p)], order[size_t(q)]);
            }
    std::vector<float> old_a(size_t(r.nshow));
    // Saved now because the loop below overwrites the means of a; those of b stay as they were and
    // can still be read for the listing.
    for (int32_t p = 0; p < r.nshow; ++p) old_a[size_t(p)] = r.mean(order[size_t(p)], a);

    // Runs over all ntot columns, not just the nact that entered the distance, so the remaining
    // columns stay in step with the merged group.
    for (int32_t j = 1; j <= r.ntot; ++j) {
        const float ma = r.mean(j, a), mb = r.mean(j, b);
        const float m = (wb * mb + wa * ma) / wab;
        float between = (wb * (m - mb) * (m - mb) + wa * (ma - m) * (ma - m)) / wab;
        // Standardised means are in units of the scale while sdev is not, so the part between the
        // groups is brought back by the squared scale before the variances are added.
        if (r.standardise) between *= r.scale(j) * r.scale(j);
        const float sa = r.sdev(j, a), sb = r.sdev(j, b);
        const float v = between + (wb * sb * sb + wa * sa * sa) / wab;
        r.mean(j, a) = m;
        // By now the means up to column j are already merged but the weights are not, so a result
        // of 1 does not mean that the group is unchanged.
        if (v < 0) return 1;
        r.sdev(j, a) = v > 0 ? std::sqrt(v) : 0.0f;
    }
    // Derives the measure that c is not. With weights 10 and 30, a distance of 2 gives 30, and 30
    // gives back 30 * 40 / 600 = 2.
    const float other = r.regr == 2 ? 2 * wa * wb * c / wab : c * wab / (2 * wa * wb);
    r.gwt[size_t(a - 1)] = wab;
    r.gwt[size_t(b - 1)] = 0;
    const int32_t na = r.gnum[size_t(a - 1)], nb = r.gnum[size_t(b - 1)];
    // The criterion is kept in thousandths, truncated: 0.0127 is stored as 12.
    r.tree.merges.push_back({a, b, na, nb, int64_t(1000.0 * double(c))});
    --r.nne;

    PRTLIN(std::string_view("1"));
    if (r.regr != 2) open_section(4, message_text(msg::kRevMergeSection));
    heading(msg::kRevMergeHeading, {int32_t(r.tree.merges.size())});
    const float dispersion = r.regr == 2 ? other : c, distance = r.regr == 2 ? c : other;
    program::show(program::Printing::Layout, msg::kRevMergeCriteria,
                  {nb, na, dispersion, distance});
    program::show(program::Printing::Layout, msg::kRevMergeColumns, {na, nb, na, nb});
    for (int32_t p = 0; p < r.nshow; ++p) {
        const int32_t k = order[size_t(p)];
        const float f = r.standardise ? r.scale(k) : 1.0f;
        const float merged = r.mean(k, a) * f, before = old_a[size_t(p)] * f, other_mean = r.mean(k, b) * f;
        const float weighted = r.standardise ? diff[size_t(p)] : diff[size_t(p)] / r.scale(k);
        print_layout("('0',10X,I8,2X,A24,1X,4F10.3,7X,F10.3)",
                     {k, std::string_view(r.label(k)), merged, before, other_mean,
                      std::fabs(before - other_mean), weighted});
    }
    return 0;
}

}  // namespace korva::revov

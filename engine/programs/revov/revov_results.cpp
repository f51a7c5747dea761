// TYRALL and TYRSLT: REVOV's results stage. The results work file gives the groups' weights,
// means and deviations; the stage prints the column summary, writes the configuration file's
// row labels, and regroups: it measures the explained shares of the partition, prints the
// levels asked for, and merges the closest groups until the final number is reached.
#include "engine/programs/revov/revov_results.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"

namespace korva::revov {

namespace {

constexpr float kTotalWeight = 1000.0f;  // TW: the group weights are per mille

// Rounds to the nearest whole by adding a half before the cast truncates: 0.4567 becomes 457.2,
// then 457. This holds for values of zero or more, which shares are.
int32_t per_mille(double x) { return int32_t(1000 * x + 0.5); }

// The header record and the column layout; false when the file holds too many groups.
bool read_header(const ResultsFile& f, const ResultsSetup& setup, Regrouping& r) {
    const std::vector<int32_t>& h = f.header;
    // A header shorter than expected reads as 0 from there on, so missing flags come out false,
    // except standardise, which only a stored 2 turns off.
    const auto item = [&](size_t i) { return i < h.size() ? h[i] : 0; };
    r.nvar = item(0);
    r.navar = item(1);
    r.finge = item(3);
    r.nshow = item(5);
    r.nqn = item(6);
    // The list of levels has a variable length and everything after it shifts with it: with two
    // levels they sit at 8 and 9 and pct is read from 10. Levels are appended, so r has to arrive
    // with an empty list.
    const int32_t nlev = item(7);
    for (int32_t k = 0; k < nlev; ++k) r.levels.push_back(item(size_t(8 + k)));
    const size_t at = size_t(8 + nlev);
    r.pct = item(at);
    r.graphics = item(at + 1) == 1;
    r.fingr = item(at + 2);
    r.rowp = item(at + 3) == 1;
    r.distances = item(at + 4) == 1;
    r.standardise = item(at + 5) != 2;
    r.regr = item(at + 6);
    r.regrouping = setup.regrouping;

    // The first nqn variables take one column each. Those after them take as many as ncat gives,
    // and a variable beyond the end of ncat keeps one.
    r.vcols.assign(size_t(r.nvar), 1);
    for (int32_t v = r.nqn; v < r.nvar && size_t(v - r.nqn) < f.ncat.size(); ++v)
        r.vcols[size_t(v)] = f.ncat[size_t(v - r.nqn)];
    // Offsets are running sums of the widths: widths 1, 1, 3 give offsets 0, 1, 2 and ntot 5.
    r.vcoff.assign(size_t(r.nvar), 0);
    for (int32_t v = 1; v < r.nvar; ++v) r.vcoff[size_t(v)] = r.vcoff[size_t(v - 1)] + r.vcols[size_t(v - 1)];
    r.ntot = r.nvar > 0 ? r.vcoff[size_t(r.nvar - 1)] + r.vcols[size_t(r.nvar - 1)] : 0;
    // The active variables come first, so their columns are exactly the first nact, which lets
    // later loops simply stop at nact.
    r.nact = 0;
    for (int32_t v = 0; v < r.navar; ++v) r.nact += r.vcols[size_t(v)];
    // The columns of a categorical variable share a weight of 1, so that it counts no more than a
    // single-column variable: three categories get 1/3 each.
    r.cfrac.assign(size_t(r.ntot), 1.0f);
    for (int32_t v = r.nqn; v < r.nvar; ++v)
        for (int32_t i = 0; i < r.vcols[size_t(v)]; ++i)
            r.cfrac[size_t(r.vcoff[size_t(v)] + i)] = 1.0f / float(r.vcols[size_t(v)]);

    r.n = std::max(r.ntot, setup.ng);
    if (r.nshow >= r.nact) r.nshow = r.nact - 1;
    r.nshow = std::max(0, std::min(r.nshow, r.n / 2));
    r.wgt = f.weights;
    r.wgt.resize(size_t(r.ntot), 1.0f);
    r.labels = f.labels;
    r.labels.resize(size_t(r.ntot), std::string(kNameChars, ' '));
    for (std::string& l : r.labels) l.resize(kNameChars, ' ');
    // A deviation the file does not hold becomes 0: TYSHAR then gives the column no share, while
    // scale() reads it as 1.
    r.cscale = f.initial_sds;
    r.cscale.resize(size_t(r.ntot), 0.0f);
    // Refused here, before read_groups allocates its ng x ng and ng x ntot arrays.
    if (setup.ng > kMaxGroups) {
        program::show_in_block(2, program::Printing::Layout, msg::kRevResultsTooManyGroups,
                               {setup.ng});
        return false;
    }
    return true;
}

// The group records: at most ng; slots without one are empty groups.
void read_groups(const ResultsFile& f, int32_t ng, Regrouping& r) {
    r.ngc = ng;
    r.gnum.assign(size_t(ng), 0);
    r.gwt.assign(size_t(ng), 0.0f);
    r.gmean.assign(size_t(ng) * size_t(r.ntot), 0.0f);
    r.gsdev.assign(size_t(ng) * size_t(r.ntot), 0.0f);
    r.gpdist.assign(size_t(ng) * size_t(ng), 0.0f);
    for (int32_t g = 1; g <= ng && size_t(g) <= f.groups.size(); ++g) {
        const GroupProfile& p = f.groups[size_t(g - 1)];
        r.gnum[size_t(g - 1)] = p.group;
        r.gwt[size_t(g - 1)] = p.share;
        for (int32_t j = 1; j <= r.ntot; ++j) {
            if (size_t(j) <= p.means.size()) r.mean(j, g) = p.means[size_t(j - 1)];
            if (size_t(j) <= p.sdevs.size()) r.sdev(j, g) = p.sdevs[size_t(j - 1)];
        }
    }
    // The tree's numbers and weights are taken before regroup starts merging, because the tree
    // needs every original group. The weights are truncated: 166.7 is kept as 166.
    r.tree.numbers = r.gnum;
    r.tree.weights.clear();
    for (float w : r.gwt) r.tree.weights.push_back(int32_t(w));
    if (r.graphics) {
        r.copy_gwt = r.gwt;
        r.copy_gmean = r.gmean;
    }
    double s = 0;
    for (int32_t j = 0; j < r.nact; ++j) s += r.wgt[size_t(j)];
    r.norm = float(std::sqrt(s));
    // Counts the groups that hold weight; regroup compares this number with the levels and the
    // final number, not ngc, which includes empty slots.
    r.nne = 0;
    for (float w : r.gwt)
        if (w != 0) ++r.nne;
    r.rmean.assign(size_t(r.ntot), 0.0f);
    // The overall mean of each column, as the weighted mean of the group means. The divisor is
    // fixed, so it relies on weights that add up to 1000: means 2 and 4 with weights 250 and 750
    // give 3500 / 1000 = 3.5.
    for (int32_t j = 1; j <= r.ntot; ++j) {
        double m = 0;
        for (int32_t g = 1; g <= ng; ++g) m += double(r.mean(j, g)) * r.gwt[size_t(g - 1)];
        r.rmean[size_t(j - 1)] = float(m / kTotalWeight);
    }
}

// Standardised means are multiplied by the column's scale to print in the original units. The
// deviation is printed as stored, so a 0 shows as 0 although the scale used is 1.
void column_summary(Regrouping& r, ConfigurationWriter* configuration) {
    if (configuration != nullptr) configuration->open();
    open_named_section(msg::kRevColumnSection);
    heading(msg::kRevColumnHeading);
    for (int32_t i = 1; i <= r.nact; ++i) {
        const float m = r.standardise ? r.rmean[size_t(i - 1)] * r.scale(i) : r.rmean[size_t(i - 1)];
        if (configuration != nullptr) configuration->row(r.label(i));
        print_layout("(10X,I4,4X,A24,1X,3(4X,F12.2))",
                     {i, std::string_view(r.label(i)), m, r.cscale[size_t(i - 1)], r.wgt[size_t(i - 1)]});
    }
}

// The quality measures of the current partition.
struct LevelQuality {
    double hall = 0, hact = 0, thr = 0;
};

// One pass serves both averages: the running sums at the last active column give hact, those at
// the end hall. The threshold is pct of the undivided sum, the same quantity TYSELC accumulates.
// For example, fractions 1, 1, 0.5, 0.5 with shares 0.6, 0.4, 0.2, 0.2, two active columns and pct
// 80 give hact 0.5, hall 0.4 and thr 0.96.
LevelQuality measure(const Regrouping& r) {
    double d = 0, s = 0;
    LevelQuality q;
    for (int32_t j = 0; j < r.ntot; ++j) {
        d += r.cfrac[size_t(j)];
        s += double(r.cfrac[size_t(j)]) * r.expl[size_t(j)];
        if (j + 1 == r.nact) q.hact = d > 0 ? s / d : 0;
    }
    q.hall = d > 0 ? s / d : 0;
    q.thr = s * r.pct / 100.0;
    return q;
}

// Reads the order left by the latest TYSELC and the last entry of hsel, so regroup must have done
// both for this level before calling.
void print_level(Regrouping& r, int32_t nsel, float psel, float ach, const LevelQuality& q) {
    TYPROF(r);
    open_section(0, message_text(msg::kRevLevelSection));
    heading(msg::kRevLevelHeading, {r.pct});
    program::show(program::Printing::Layout, msg::kRevLevelColumns);
    for (int32_t i = 0; i < nsel; ++i) {
        const int32_t k = r.corder[size_t(i)];
        print_layout("(' ',T1,I10,3X,A24,1X,I10)",
                     {k, std::string_view(r.label(k)), per_mille(r.expl[size_t(k - 1)])});
    }
    program::show(program::Printing::Layout, msg::kRevLevelQuality);
    program::show(program::Printing::Layout, msg::kRevLevelRule);
    program::show(program::Printing::Layout, msg::kRevLevelMeasures,
                  {per_mille(q.hact), per_mille(q.hall), r.pct, per_mille(ach), psel, r.pct,
                   per_mille(r.hsel.back())});
}

bool is_level(const Regrouping& r, int32_t nne) {
    return std::find(r.levels.begin(), r.levels.end(), nne) != r.levels.end();
}

// Each level asked for that the regrouping did not pass through, from start groups down to
// the levels reached: said, and left out. One group is the whole sample, never a table.
void report_levels_not_reached(Regrouping& r, const std::vector<int32_t>& reached) {
    // Levels that were not asked for explicitly are not reported as missing.
    if (!r.levels_asked) return;
    for (const int32_t level : r.levels) {
        if (level <= 1 || std::find(reached.begin(), reached.end(), level) != reached.end())
            continue;
        program::fail(program::Printing::Layout, msg::kRevLevelNotReached,
                      {level, reached.front(), reached.back()});
        r.levels_left_out = true;
    }
}

// The regrouping loop; result 1 when a merge fails.
int32_t regroup(Regrouping& r) {
    // Carries the request for a printed distance matrix from a printed level to the next TYDIST
    // call; it stays set while a pending pair is merged without new distances.
    bool print_distances = false;
    int32_t nsel0 = 0;
    std::vector<int32_t> reached;  // the numbers of groups the loop passed through
    for (;;) {
        // The order matters: measure needs the shares of the current partition, and TYSELC needs
        // the threshold that measure derives from them.
        TYSHAR(r, r.gmean, r.gwt);
        const LevelQuality q = measure(r);
        int32_t nsel = 0;
        float psel = 0, ach = 0;
        TYSELC(r, q.thr, nsel, psel, ach);
        const int32_t merges = int32_t(r.tree.merges.size());
        r.hall.push_back(float(q.hall));
        r.hact.push_back(float(q.hact));
        r.nglev.push_back(r.ngc - merges);
        reached.push_back(r.nne);
        bool printed = false;
        // The first pass fixes the leading columns in csel0. Later passes average the shares of
        // those same columns, so hsel can be compared from level to level even when the current
        // selection changes.
        if (merges == 0) {
            r.hsel.push_back(ach);
            nsel0 = nsel;
            r.csel0.assign(r.corder.begin(), r.corder.begin() + nsel);
            printed = true;
        } else {
            double s = 0, v = 0;
            for (int32_t c : r.csel0) {
                s += double(r.cfrac[size_t(c - 1)]) * r.expl[size_t(c - 1)];
                v += r.cfrac[size_t(c - 1)];
            }
            r.hsel.push_back(v > 0 ? float(s / v) : 0.0f);
            // A single group is entered in the histories but gets no table and no further merge.
            if (r.nne < 2) break;
            if (is_level(r, r.nne)) {
                program::show(program::Printing::Layout, msg::kRevLevelReached, {r.nne});
                printed = true;
            }
        }
        if (printed) {
            print_level(r, nsel, psel, ach, q);
            if (r.distances) print_distances = true;
        }
        if (r.nne <= r.finge) break;
        int32_t a = 0, b = 0;
        float c = 0;
        // The second pair kept from the last distances is merged without computing them again. The
        // flag is cleared first so that the same pair is not taken twice.
        if (r.pairf) {
            r.pairf = false;
            a = r.a2;
            b = r.b2;
            c = r.dmin2;
            open_section(3, message_text(msg::kRevPendingSection));
            TAGLEV(4);
        } else {
            // No pair left: the regrouping ends at this level.
            if (!TYDIST(r, print_distances)) break;
            print_distances = false;
            // Tested only after TYDIST, so a run without regrouping still gets its distances, and
            // the matrix if asked for, before it ends.
            if (!r.regrouping) break;
            a = r.a1;
            b = r.b1;
            c = r.c1;
        }
        // A failed merge leaves at once, skipping the final charts and the report on levels;
        // TYRALL turns the 1 into 4.
        if (TYMERG(r, a, b, c) != 0) return 1;
    }
    TYFINL(r, nsel0);
    report_levels_not_reached(r, reached);
    return 0;
}

// The steps build on each other: read_header sets the sizes that read_groups allocates by, and
// read_groups computes the overall means that column_summary prints. The shares are sized here
// because TYSHAR writes them by index.
int32_t TYRSLT(const ResultsFile& f, const ResultsSetup& setup, Regrouping& r) {
    if (!read_header(f, setup, r)) return 1;
    r.levels_asked = f.levels_asked;
    read_groups(f, setup.ng, r);
    r.expl.assign(size_t(r.ntot), 0.0f);
    column_summary(r, setup.configuration);
    r.pairf = false;
    return regroup(r);
}

}  // namespace

// The means and weights are parameters, so another partition than the one in r can be measured,
// but both must be laid out for r.ngc groups and r.ntot columns. The overall means and scales
// still come from r, and r.expl is overwritten.
void TYSHAR(Regrouping& r, const std::vector<float>& gmean, const std::vector<float>& gwt) {
    for (int32_t j = 1; j <= r.ntot; ++j) {
        float& e = r.expl[size_t(j - 1)];
        e = 0;
        const float scale = r.cscale[size_t(j - 1)];
        if (scale == 0) continue;
        long double s = 0;
        for (int32_t g = 1; g <= r.ngc; ++g) {
            const float w = gwt[size_t(g - 1)];
            if (w == 0) continue;
            const long double d = gmean[size_t(g - 1) * size_t(r.ntot) + size_t(j - 1)] - r.rmean[size_t(j - 1)];
            s += w * d * d;
        }
        // Standardised means are already in units of the deviation, so the weighted squares over
        // 1000 are the share; otherwise they are also divided by the squared scale. Two groups of
        // weight 500 at 0.5 either side of the mean give 250 / 1000 = 0.25, as do raw distances of
        // 1 with a scale of 2.
        if (r.standardise)
            e = float(std::min(s, 1000.0L) / kTotalWeight);
        else
            e = float(std::min(s / kTotalWeight / (static_cast<long double>(scale) * scale), 100.0L));
    }
}

// A selection sort that stops once the threshold is met, so only the first nsel entries of corder
// are in descending order; the rest are merely the remaining columns. With shares 0.6, 0.4, 0.2,
// 0.2, fractions 1, 1, 0.5, 0.5 and thr 0.96 it stops at 1.0 after two columns: ach is 0.5 and
// psel 50.
void TYSELC(Regrouping& r, double thr, int32_t& nsel, float& psel, float& ach) {
    r.corder.resize(size_t(r.ntot));
    for (int32_t i = 0; i < r.ntot; ++i) r.corder[size_t(i)] = i + 1;
    double a = 0, v = 0;
    nsel = 0;
    for (int32_t c = 0; c < r.ntot; ++c) {
        int32_t best = c;
        float top = 0;
        for (int32_t i = c; i < r.ntot; ++i) {
            const float e = r.expl[size_t(r.corder[size_t(i)] - 1)];
            // The strict comparison keeps the first of equal shares, and leaves the column at c in
            // place when all that remain are 0.
            if (e > top) {
                top = e;
                best = i;
            }
        }
        std::swap(r.corder[size_t(c)], r.corder[size_t(best)]);
        nsel = c + 1;
        const int32_t k = r.corder[size_t(c)];
        v += r.cfrac[size_t(k - 1)];
        a += double(r.expl[size_t(k - 1)]) * r.cfrac[size_t(k - 1)];
        // Tested after adding, so at least one column is selected whenever there are any, even for
        // a threshold of 0. If rounding keeps the sum just short, the loop ends with all columns
        // selected.
        if (a >= thr) break;
    }
    ach = v > 0 ? float(a / v) : 0.0f;
    psel = r.ntot > 0 ? float(nsel) * 100.0f / float(r.ntot) : 0.0f;
}

int32_t TYRALL(const ResultsFile& file, const ResultsSetup& setup, Regrouping& r) {
    try {
        return TYRSLT(file, setup, r) != 0 ? 4 : 0;
    } catch (const std::bad_alloc&) {
        // Replacing r releases the partly built arrays and leaves the tree without merges, so no
        // half-filled state reaches the caller.
        r = Regrouping{};
        program::fail(program::Printing::Layout, msg::kRevResultsNoStorage);
        return 4;
    }
}

}  // namespace korva::revov

// TYFINL and TYGRAF: the final stage of REVOV's regrouping. Three charts of the quality of
// every level, then the group graphics: the groups at the cut level, and the groups that the
// later merges made, each column's mean against the overall mean as a bar of deviations.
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

constexpr int32_t kAxis = 55;       // position of the axis in the deviation bar
constexpr int32_t kBarWidth = 110;
constexpr int32_t kChartDots = 128;
constexpr int32_t kRulerWidth = 130;

// Rounds to the nearest thousandth for shares of zero or more: 0.4567 becomes 457.
int32_t per_mille(float x) { return int32_t(1000 * double(x) + 0.5); }

void chart(const std::vector<float>& values, const std::vector<int32_t>& groups, int32_t levels,
           int32_t title, std::initializer_list<FormatValue> items) {
    heading(msg::kRevChartHeading);
    program::show(program::Printing::Layout, title, items);
    program::show(program::Printing::Layout, msg::kRevChartGroups);
    for (int32_t i = 0; i < levels; ++i) {
        // Eight dots stand for 0.05, and the 1.5 allows for the four characters before the dots. A
        // value of 0.50 gives 78 dots ending at character 82, where the ruler has the point of
        // .50. From about 0.81 the row stays at its 128 dot limit.
        const double n = std::floor(160.0 * values[size_t(i)] - 1.5);
        const int32_t dots = n < 1 ? 0 : int32_t(std::min(n, double(kChartDots)));
        print_layout("(' .',I2,A)", {groups[size_t(i)], std::string_view(std::string(size_t(dots), '.'))});
        PRTLIN(std::string_view(" I"));
    }
    program::show(program::Printing::Layout, msg::kRevChartAxis);
    // The ruler from record position 3, the labels .05 .. .80 over its blanks.
    std::string axis = "  ";
    for (int32_t w = 1; w <= kRulerWidth; ++w) axis += w % 8 == 0 ? ' ' : '-';
    for (int32_t k = 1; k <= 16; ++k) {
        char label[8];
        std::snprintf(label, sizeof label, ".%02d", 5 * k);
        // Each label covers the blank and the two dashes after it. The sixteenth, .80, ends
        // exactly at the ruler's last character, so the ruler cannot be shorter.
        axis.replace(size_t(9 + 8 * (k - 1)), 3, label);
    }
    PRTLIN(std::string_view(axis));
}

// TYGRAF for the listed groups over all columns; ga and gb name the merge that made the group.
void TYGRAF(Regrouping& r, const std::vector<float>& gmean, const std::vector<int32_t>& groups,
            int32_t ga = 0, int32_t gb = 0) {
    for (int32_t k : groups) {
        if (ga != 0)
            program::show(program::Printing::Layout, msg::kRevGraphicsMerged, {ga, gb, ga});
        else
            program::show(program::Printing::Layout, msg::kRevGraphicsGroup,
                          {r.gnum[size_t(k - 1)]});
        program::show(program::Printing::Layout, msg::kRevGraphicsColumns);
        for (int32_t c = 1; c <= r.ntot; ++c) {
            const float m = gmean[size_t(k - 1) * size_t(r.ntot) + size_t(c - 1)];
            // Standardised means are turned back into the column's own units for printing, while
            // the bar below keeps using the stored mean.
            float v = r.standardise ? m * r.scale(c) : m;
            if (c > r.nqn) v *= 100;
            // Twenty positions stand for one scale unit. Unstandardised, a mean of 1.3 against 1.0
            // with scale 0.5 gives 12; a scale of zero gives no deviation.
            double t = 20.0 * (double(m) - r.rmean[size_t(c - 1)]);
            if (!r.standardise) {
                const float s = r.cscale[size_t(c - 1)];
                t = s > 0 ? t / s : 0.0;
            }
            // Clamped first because converting a double outside the range of int32_t is undefined.
            const double rounded = std::round(std::clamp(t, -1.0e6, 1.0e6));
            print_layout("(2(1X,I4),F9.3,3X,A)",
                         {c, per_mille(r.expl[size_t(c - 1)]), v,
                          std::string_view(deviation_bar(int32_t(rounded)))});
            print_layout("(1X,A24,1X,50X,'I')", {std::string_view(r.label(c))});
        }
    }
}

// The cut level of the graphics: the merges replayed before the groups are charted.
int32_t cut_level(const Regrouping& r) {
    const int32_t merges = int32_t(r.tree.merges.size());
    if (!r.regrouping || merges < 2) return 0;
    // Twice the average fall of hsel per merge, the yardstick for a fall over two levels. For
    // 0.80, 0.78, 0.76, 0.50, 0.40 it is 0.2; the fall from 0.78 to 0.50 is the first to reach it,
    // at i = 2, so one merge is replayed.
    const double t = 2.0 * (double(r.hsel[0]) - r.hsel[size_t(merges)]) / merges;
    // Stopping at merges - 1 keeps i + 1 within the last level of hsel.
    const int32_t last = std::min(r.ngc - r.finge - 1, merges - 1);
    for (int32_t i = 1; i <= last; ++i)
        if (double(r.hsel[size_t(i - 1)]) - r.hsel[size_t(i + 1)] >= t) return i - 1;
    // With no such fall, all but the last two merges are replayed, or none when there are fewer.
    return std::max(0, std::min(r.ngc - r.finge, merges) - 2);
}

// Merges group b into a: weights 30 and 10 with means 2 and 6 give mean 3 and weight 40. Merges
// must be replayed in tree order, as later ones build on these results. The zero weight marks b as
// absorbed.
void replay(const Regrouping& r, const MergeRecord& m, std::vector<float>& gmean, std::vector<float>& gwt) {
    const float wa = gwt[size_t(m.a - 1)], wb = gwt[size_t(m.b - 1)];
    float* a = gmean.data() + size_t(m.a - 1) * size_t(r.ntot);
    const float* b = gmean.data() + size_t(m.b - 1) * size_t(r.ntot);
    for (int32_t j = 0; j < r.ntot; ++j) a[j] = (wa * a[j] + wb * b[j]) / (wa + wb);
    gwt[size_t(m.a - 1)] = wa + wb;
    gwt[size_t(m.b - 1)] = 0;
}

}  // namespace

// Draws n positions from the axis, ending in X: 3 puts dashes at 56 and 57 and X at 58, and -3
// mirrors this with X at 52. From 54 either way the side is all dashes without an X, showing that
// the value is off the scale.
std::string deviation_bar(int32_t n) {
    std::string bar(size_t(kBarWidth), ' ');
    const auto at = [&](int32_t pos) -> char& { return bar[size_t(pos - 1)]; };
    at(kAxis) = 'I';
    if (n <= -54) {
        for (int32_t p = 1; p <= 54; ++p) at(p) = '-';
    } else if (n <= -1) {
        for (int32_t p = 56 + n; p <= 54; ++p) at(p) = '-';
        at(55 + n) = 'X';
    } else if (n >= 54) {
        for (int32_t p = 56; p <= 109; ++p) at(p) = '-';
    } else if (n >= 1) {
        for (int32_t p = 56; p <= 54 + n; ++p) at(p) = '-';
        at(55 + n) = 'X';
    }
    return bar;
}

void TYFINL(Regrouping& r, int32_t nsel0) {
    (void)nsel0;
    const int32_t computed = int32_t(r.hall.size());
    const int32_t levels = r.regrouping ? std::min(r.ngc - r.finge + 1, computed) : 1;
    if (r.regrouping && levels > 0) {
        TAGLEV(3);
        open_named_section(msg::kRevChartSection);
        chart(r.hall, r.nglev, levels, msg::kRevChartAll, {});
        chart(r.hact, r.nglev, levels, msg::kRevChartActive, {});
        chart(r.hsel, r.nglev, levels, msg::kRevChartSelected, {r.pct});
    }
    if (!r.graphics) return;
    const int32_t cut = cut_level(r);
    // Working copies, because replay overwrites means and weights; the ones in r stay as they
    // were.
    std::vector<float> gmean = r.copy_gmean, gwt = r.copy_gwt;
    for (int32_t m = 0; m < cut; ++m) replay(r, r.tree.merges[size_t(m)], gmean, gwt);
    TYSHAR(r, gmean, gwt);
    std::vector<int32_t> groups;
    // Groups absorbed by the replayed merges have weight 0 and are left out.
    for (int32_t g = 1; g <= r.ngc; ++g)
        if (gwt[size_t(g - 1)] != 0) groups.push_back(g);
    const int32_t ngr = size_t(cut) < r.nglev.size() ? r.nglev[size_t(cut)] : int32_t(groups.size());
    TAGLEV(3);
    open_named_section(msg::kRevGraphicsSection);
    heading(msg::kRevGraphicsHeading);
    program::show(program::Printing::Layout, msg::kRevGraphicsCount, {ngr});
    TYGRAF(r, gmean, groups);
    if (!r.regrouping) return;
    const int32_t made = int32_t(r.tree.merges.size());
    // Continues from the state at the cut, so each merge is charted with the means it has just
    // produced. It stops after ngc - finge merges, or sooner if the tree holds fewer.
    for (int32_t m = cut; m < std::min(made, r.ngc - r.finge); ++m) {
        const MergeRecord& mr = r.tree.merges[size_t(m)];
        replay(r, mr, gmean, gwt);
        TYSHAR(r, gmean, gwt);
        TYGRAF(r, gmean, {mr.a}, mr.na, mr.nb);
    }
}

}  // namespace korva::revov

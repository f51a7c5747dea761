// SCAT's formulas: the axis cases of the scale rule, every value of a range landing inside its
// axis, the symbols of cell counts, and the plot statistics against R's mtcars values
// (testdata/scat_reference.R: cov.wt with method "ML" and lm with weights, on scaled values).
#include "engine/programs/tabulation/scat/scat_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace korva::scat {
namespace {

// The table is built once, on the first call, and shared by later calls. The included file
// supplies the entries of the initializer, so it must stay inside these braces.
const std::map<std::string, std::vector<double>>& reference() {
    static const std::map<std::string, std::vector<double>> all = {
#include "engine/programs/tabulation/scat/testdata/scat_reference.inc"
    };
    return all;
}

TEST(ScatAxes, TheWrittenCases) {
    struct Case {
        const char* label;
        int64_t range;
        int cells;
        bool across;
        int64_t factor, spacing, step;
    };
    // The ranges reach every branch of vertical_axis and all but the tick rules' largest factors
    // on the horizontal axis. The pairs 1-50 and 1-51 stand on either side of the change from
    // cells per unit to units per cell.
    const Case cases[] = {
        {"X over 1-12", 12, kColumns, true, 10, 10, 1},
        {"X over 0-300", 301, kColumns, true, -3, 10, 30},
        {"Y over 1-5", 5, kRows, false, 10, 10, 1},
        {"X over 1-20", 20, kColumns, true, 6, 12, 2},
        {"X over 1-40", 40, kColumns, true, 3, 15, 5},
        {"X over 1-120", 120, kColumns, true, 1, 10, 10},
        {"Y over 1-50", 50, kRows, false, 1, 2, 2},
        {"Y over 1-51", 51, kRows, false, -2, 2, 4},
    };
    for (const Case& c : cases) {
        const int64_t f = scale_factor(c.range, c.cells);
        EXPECT_EQ(f, c.factor) << c.label;
        const Axis a = c.across ? horizontal_axis(f) : vertical_axis(f);
        EXPECT_EQ(a.spacing, c.spacing) << c.label;
        EXPECT_EQ(a.step, c.step) << c.label;
    }
}

TEST(ScatAxes, EveryValueLandsInsideItsAxis) {
    // The ranges lie around the sizes of both axes, 50 and 120, where the factor changes sign. The
    // last one does not fit in 32 bits.
    const int64_t ranges[] = {2, 3, 7, 49, 50, 51, 119, 120, 121, 241, 1000, 33333, 4000000000};
    for (int cells : {kRows, kColumns}) {
        for (int64_t range : ranges) {
            const int64_t f = scale_factor(range, cells);
            // A negative minimum shows that cells depend on the distance from the minimum, not on
            // the sign of the value. Checking the two ends is enough, because cell_of never
            // decreases as the value grows.
            const int64_t low = -1500;
            EXPECT_EQ(cell_of(low, low, f), 1) << range;
            EXPECT_LE(cell_of(low + range - 1, low, f), cells) << range;
            EXPECT_GE(cell_of(low + range - 1, low, f), 1) << range;
        }
    }
}

TEST(ScatSymbols, Counts) {
    // The counts sit on the edges of the rule: 9 and 10 where digits give way to letters, 11 and
    // 12 where A gives way to B, 61 and 62 where Z gives way to the asterisk.
    const std::pair<int64_t, char> cases[] = {{0, ' '},  {1, '1'},  {9, '9'},
                                              {10, 'A'}, {11, 'A'}, {12, 'B'},
                                              {61, 'Z'}, {62, '*'}, {40000, '*'}};
    for (auto [count, symbol] : cases) EXPECT_EQ(symbol_of(count), symbol) << count;
}

TEST(ScatStatistics, AgainstReference) {
    const auto& r = reference();
    const std::vector<double>& mpg = r.at("mpg");
    const std::vector<double>& wt = r.at("wt");
    struct Case {
        const char* label;
        bool weighted;
        bool cyl_4_to_6;
    };
    for (const Case& c : {Case{"unweighted", false, false}, Case{"weighted-by-carb", true, false},
                          Case{"cyl-4-to-6", false, true}}) {
        PlotSums sums;
        for (std::size_t k = 0; k < mpg.size(); ++k) {
            const double cyl = r.at("cyl")[k];
            if (c.cyl_4_to_6 && (cyl < 4 || cyl > 6)) continue;
            // Values enter as whole scaled numbers, as they do from the case records. Rounding
            // removes the binary residue of the product, so a weight of 2.62 enters as exactly
            // 2620.
            sums.add(c.weighted ? r.at("carb")[k] : 1, std::round(wt[k] * 1000),
                     std::round(mpg[k] * 10));
        }
        const std::vector<double>& want = r.at(c.label);
        const PlotStatistics got = plot_statistics(sums);
        // The order must match that of the reference vectors, since items are compared by index.
        // The tolerance is relative for values above 1 in size and an absolute 1e-9 below that.
        const double values[] = {got.mx, got.my, got.sx, got.sy, got.r, got.a, got.b, sums.n};
        for (std::size_t k = 0; k < 8; ++k)
            EXPECT_NEAR(values[k], want[k], 1e-9 * std::max(1.0, std::fabs(want[k])))
                << c.label << " item " << k;
    }
}

TEST(ScatStatistics, UndefinedLineAndConstantValues) {
    PlotSums one;
    // One case of weight 3 makes n 3, not 1, so the line is left undefined by the lack of
    // variation in X: 3 * 75 - 15 * 15 = 0.
    one.add(3, 5, 7);
    const PlotStatistics p = plot_statistics(one);
    EXPECT_EQ(p.b, 999.999);
    EXPECT_EQ(p.a, 999.999);
    EXPECT_EQ(p.r, 0);
    EXPECT_FALSE(p.correlated);
    EXPECT_FALSE(p.fitted);
    // Rounding would leave a negative residue under the root.
    PlotSums constant;
    for (int k = 0; k < 7; ++k) constant.add(1, 0.1 * 3, 123456.789);
    const PlotStatistics q = plot_statistics(constant);
    EXPECT_EQ(q.sx, 0);
    EXPECT_EQ(q.sy, 0);
    EXPECT_FALSE(std::isnan(q.sx) || std::isnan(q.sy));
}

}  // namespace
}  // namespace korva::scat

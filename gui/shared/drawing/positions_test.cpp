/*
 * Checks the path from data values to screen picks: values are scaled to 16-bit positions,
 * positions become pixel offsets in a cell, and pixels are brushed or searched for the nearest
 * case. Expected results are either written out by hand or worked out again in the test by a plain
 * loop over single cases, so that the bulk calls are held to the same answers. Data size matters:
 * several tests go past kCasesPerThread or past the 32768 non-negative positions to reach the
 * paths for large data. A missing position travels through scaling and pixel conversion unchanged
 * and keeps its case out of brushing and searching. Grid supplies the small cell layout that the
 * brushing and nearest-case tests share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "gui/shared/case_ranges.h"
#include "gui/shared/drawing/positions.h"

namespace {

using namespace korva::gui;

TEST(ScaleColumnsToPositions, MissingValuesGetTheMissingPositionUnderEveryTreatmentButTheMean) {
    // Three variables: a range, a constant with a missing case, all missing.
    const float M = -2e36f;
    // Values lie case by case, three variables to a case. The first variable is therefore 0, 10,
    // missing, 5, the second 5, 5, missing, 5, and the third has no value at all.
    const std::vector<float> values = {0, 5, M, 10, 5, M, M, M, M, 5, 5, M};
    for (int treatment : {0, 1, 2, 3, 7}) {
        std::array<std::array<std::int16_t, 4>, 3> pos{};
        // The scaling writes through one pointer per variable, so the output is by variable
        // although the input is by case.
        std::int16_t* out[] = {pos[0].data(), pos[1].data(), pos[2].data()};
        std::vector<double> lo, hi;
        ASSERT_EQ(ScaleColumnsToPositions(3, 32600, 4, nullptr, values.data(), out, lo, hi, treatment), 1);
        // Treatment 3 puts the mean in place of a missing value. For the first variable that is (0
        // + 10 + 5) / 3 = 5, halfway along 0 to 10, hence 16300 of 32600.
        const std::int16_t meanOrMissing = treatment == 3 ? 16300 : -32600;
        EXPECT_EQ(pos[0], (std::array<std::int16_t, 4>{0, 32600, meanOrMissing, 16300})) << treatment;
        // A constant has no range to divide by, so its valid cases go to the middle, 16300, and
        // its mean lands there too.
        EXPECT_EQ(pos[1], (std::array<std::int16_t, 4>{16300, 16300, meanOrMissing, 16300}))
            << treatment;
        // With no valid value there is no mean to use, so even treatment 3 leaves these cases
        // missing.
        EXPECT_EQ(pos[2], (std::array<std::int16_t, 4>{-32600, -32600, -32600, -32600})) << treatment;
        // The limits of the all-missing variable come back as 0 and 0, not as the starting values
        // of a search for extremes.
        EXPECT_EQ(lo, (std::vector<double>{0, 5, 0}));
        EXPECT_EQ(hi, (std::vector<double>{10, 5, 0}));
    }
    // The 9s are a marker: a column that still holds them was not written.
    std::array<std::int16_t, 4> a{9, 9, 9, 9}, b{9, 9, 9, 9}, c{9, 9, 9, 9};
    std::int16_t* out[] = {a.data(), b.data(), c.data()};
    const int flags[] = {0, 1, 0};
    std::vector<double> lo, hi;
    ScaleColumnsToPositions(3, 32600, 4, flags, values.data(), out, lo, hi, 0);
    EXPECT_EQ(a, (std::array<std::int16_t, 4>{9, 9, 9, 9}));  // not flagged: untouched
    EXPECT_EQ(b[0], 16300);
}

TEST(ScaleColumnsToPositions, ALargeDataSetScalesAsOneRangeOfCases) {
    // Enough cases to be shared out among threads: the lowest value in the last case, the
    // highest in the first, a missing value in every range; the mean stands in for it.
    const int n = 3 * static_cast<int>(kCasesPerThread) + 7;
    const float M = -2e36f;
    std::vector<float> values(static_cast<std::size_t>(n));
    double sum = 0;
    int valid = 0;
    for (int i = 0; i < n; ++i) {
        // The order of the choices matters: the two extremes are set first, then cases 7, 50007,
        // 100007 and so on are missing, and the rest cycle through 0 to 999, well inside the
        // extremes.
        const float x = i == 0 ? 5000.0f : i == n - 1 ? -5.0f : i % 50000 == 7 ? M : static_cast<float>(i % 1000);
        values[static_cast<std::size_t>(i)] = x;
        // The exact comparison works because missing cases were assigned this very constant. The
        // sum is kept in double so that the mean can be compared to the last position.
        if (x != M) sum += x, ++valid;
    }
    std::vector<std::int16_t> pos(static_cast<std::size_t>(n));
    std::int16_t* out[] = {pos.data()};
    std::vector<double> lo, hi;
    ASSERT_EQ(ScaleColumnsToPositions(1, 32600, n, nullptr, values.data(), out, lo, hi, 3), 1);
    EXPECT_EQ(lo, std::vector<double>{-5});
    EXPECT_EQ(hi, std::vector<double>{5000});
    // The expected position on the range -5 to 5000, rounded by adding 0.5 and cutting off. A
    // value of 0 gives 32600 * 5 / 5005 = 32.57, so 33.
    auto at = [](double x) { return static_cast<std::int16_t>(32600 * (x + 5) / 5005 + 0.5); };
    EXPECT_EQ(pos.front(), 32600);
    EXPECT_EQ(pos.back(), 0);
    // 150007 % 50000 is 7, so this case is missing and must hold the position of the mean over all
    // ranges, not of the mean of its own part.
    EXPECT_EQ(pos[150007], at(sum / valid));
    // These cases are the neighbours of round case numbers and the last but one. None is missing,
    // so each value is simply i % 1000.
    for (int i : {1, 99999, 100000, 100001, 200002, 250000, n - 2})
        EXPECT_EQ(pos[static_cast<std::size_t>(i)], at(i % 1000)) << i;
}

// Many cases of several variables, some missing and one not flagged, taken a block at a time:
// every position is the one its value gives on its variable's range, case by case.
TEST(ScaleColumnsToPositions, EveryValueOfEveryFlaggedVariableScalesOnItsOwnRange) {
    const int n = 3 * static_cast<int>(kCasesPerThread) + 77, v = 3;
    std::vector<float> values(static_cast<std::size_t>(n) * v);
    std::uint32_t seed = 5;
    // A fixed seed makes the data the same on each run. The shift drops the low bits, which repeat
    // after short periods in a generator of this kind.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    // About one value in 40 is missing. The others run from -3000 to 9499.875 in steps of 1/8,
    // which a float holds exactly, so the expected limits can be compared with equality.
    for (float& x : values) x = next() % 40 == 0 ? -2e36f : static_cast<float>(next() % 100000) / 8 - 3000;
    std::vector<std::vector<std::int16_t>> pos(v, std::vector<std::int16_t>(static_cast<std::size_t>(n), 7777));
    std::int16_t* out[] = {pos[0].data(), pos[1].data(), pos[2].data()};
    // The variable left out sits between two scaled ones, so a slip in stepping through the
    // interleaved values would show in its neighbours.
    const int flags[] = {1, 0, 1};
    std::vector<double> lo, hi;
    ASSERT_EQ(ScaleColumnsToPositions(v, 32600, n, flags, values.data(), out, lo, hi, 0), 1);
    for (int j : {0, 2}) {
        // The search starts with the limits crossed, so the first valid value replaces both.
        double low = 1e36, high = -1e36;
        for (int i = 0; i < n; ++i)
            if (const float x = values[static_cast<std::size_t>(i) * v + j]; x > -1e36f) low = std::min(low, double{x}), high = std::max(high, double{x});
        EXPECT_EQ(lo[j], low);
        EXPECT_EQ(hi[j], high);
        for (int i = 0; i < n; ++i) {
            const float x = values[static_cast<std::size_t>(i) * v + j];
            // The 0.5 rounds to the nearest position, since the cast cuts off. The clamp keeps the
            // result within what an int16 can hold; the lowest value gives 0 and the highest
            // 32600.
            const std::int16_t want = x > -1e36f ? static_cast<std::int16_t>(std::clamp(32600 * ((x - low) / (high - low)) + 0.5, 0.0, 32767.0))
                                                 : kMissingPosition;
            ASSERT_EQ(pos[j][static_cast<std::size_t>(i)], want) << "variable " << j << " case " << i;
        }
    }
    EXPECT_EQ(std::count(pos[1].begin(), pos[1].end(), 7777), n) << "not flagged: untouched";
}

// Matrices of every shape a scaling takes apart (variables four at a time and those left over,
// cases four at a time and the last few of each range): every flagged value gets the position
// its variable's range gives it, whatever its place; the values past the valid ones (NaN,
// infinities, +-1e36) are missing, and a constant or all-missing variable is scaled as such.
TEST(ScaleColumnsToPositions, EveryShapeOfMatrixScalesEachValueOnItsOwn) {
    const float M = -2e36f, inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Only the first five count as missing. 9.99e35 and -9.99e35 lie just inside the limit, and
    // -0.0 and the tiny 1e-40 are ordinary values that must not be dropped.
    const float odd[] = {nan, inf, -inf, 1e36f, -1e36f, 9.99e35f, -0.0f, 1e-40f, -9.99e35f};
    const int big = 3 * static_cast<int>(kCasesPerThread) + 6;
    for (const int v : {1, 3, 4, 5, 8, 9})
        for (const int n : {1, 2, 3, 4, 5, 7, 8, 13, big}) {
            std::vector<float> values(static_cast<std::size_t>(n) * v);
            // Each shape gets its own seed, so a failure named by its variables and cases can be
            // repeated without running the other shapes.
            std::uint32_t seed = static_cast<std::uint32_t>(v * 1000 + n);
            auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < v; ++j) {
                    // The column decides the kind of data. Column 3 draws from the odd values
                    // about one time in seven and otherwise falls through to the last branch, like
                    // the ordinary columns.
                    float& x = values[static_cast<std::size_t>(i) * v + j];
                    if (j == 1) x = 42.5f;  // a constant
                    else if (j == 2) x = M;  // never a value
                    else if (j == 3 && next() % 7 == 0) x = odd[next() % std::size(odd)];
                    else x = next() % 30 == 0 ? M : static_cast<float>(next() % 100000) / 8 - 3000;
                }
            std::vector<std::vector<std::int16_t>> pos(v, std::vector<std::int16_t>(static_cast<std::size_t>(n), 7777));
            std::vector<std::int16_t*> out;
            std::vector<int> flags;
            // Only variable 4 is not flagged. With 5 variables it is the one left over after a
            // group of four, with 8 or 9 it opens the second group.
            for (int j = 0; j < v; ++j) out.push_back(pos[static_cast<std::size_t>(j)].data()), flags.push_back(j == 4 ? 0 : 1);
            std::vector<double> lo, hi;
            ASSERT_EQ(ScaleColumnsToPositions(v, 32600, n, flags.data(), values.data(), out.data(), lo, hi, 0), 1);
            for (int j = 0; j < v; ++j) {
                const std::vector<std::int16_t>& got = pos[static_cast<std::size_t>(j)];
                if (!flags[static_cast<std::size_t>(j)]) {
                    EXPECT_EQ(std::count(got.begin(), got.end(), 7777), n) << "not flagged: untouched";
                    continue;
                }
                double low = 1e36, high = -1e36;
                for (int i = 0; i < n; ++i)
                    if (const float x = values[static_cast<std::size_t>(i) * v + j]; std::fabs(x) < 1e36f)
                        low = std::min(low, double{x}), high = std::max(high, double{x});
                if (low > high) low = high = 0;
                for (int i = 0; i < n; ++i) {
                    const float x = values[static_cast<std::size_t>(i) * v + j];
                    std::int16_t want = kMissingPosition;
                    // A range of zero also arises with a single case, where each variable with a
                    // value is a constant and goes to 16300. When both 9.99e35 and -9.99e35 occur,
                    // ordinary values are so small beside the range that they land on 16300 as
                    // well.
                    if (std::fabs(x) < 1e36f)
                        want = high > low ? static_cast<std::int16_t>(std::clamp(32600 * ((x - low) / (high - low)) + 0.5, 0.0, 32767.0))
                                          : std::int16_t{16300};
                    ASSERT_EQ(got[static_cast<std::size_t>(i)], want) << v << " variables, " << n << " cases: variable " << j << " case " << i;
                }
            }
        }
}

TEST(PositionRange, FlaggedShownCasesOnly) {
    const std::int16_t p[] = {100, -32600, 3000, 50, 32600};
    const std::uint8_t flags[] = {1, 1, 1, 0, 0};
    // Without flags the four positions that are not missing count: 32600 - 50 = 32550. With flags
    // only 100 and 3000 are left, giving 2900.
    EXPECT_EQ(PositionRange(5, p, nullptr).range, 32550);
    EXPECT_EQ(PositionRange(5, p, nullptr).minimum, 50);
    EXPECT_EQ(PositionRange(5, p, flags).range, 2900);
    const std::int16_t missing[] = {-32600, -32600};
    // With no position to count, the range is negative and the minimum lies above 32600, so a
    // caller can tell this from a real range by its sign.
    EXPECT_EQ(PositionRange(2, missing, nullptr).range, -32666);
    EXPECT_EQ(PositionRange(2, missing, nullptr).minimum, 32666);
}

TEST(PositionsToPixels, OffsetsByMulDivWithTheMissingAndEmptyRanges) {
    const std::int16_t p[] = {0, 16300, 32600, -32600, 1};
    int out[5];
    // The margin is taken off both sides, so 110 - 2 * 5 = 100 pixels carry the range: 16300 * 100
    // / 32600 + 5 = 55. Position 1 is too small to move off the margin.
    PositionsToPixels(5, out, p, 110, 5, 32600, 0);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{5, 55, 105, -32600, 5}));
    // An empty range puts every shown case on the margin instead of dividing by zero; a missing
    // case stays missing.
    PositionsToPixels(5, out, p, 110, 5, 0, 0);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{5, 5, 5, -32600, 5}));
    // The first argument is the index of a case, not a position: case 1 has position 16300.
    EXPECT_EQ(PositionToPixel(1, p, 110, 5, 32600), 55);
    EXPECT_EQ(PositionToPixel(1, p, 110, 5, 0), 5);
}

// Two variables over a 2 x 1 grid of 100 x 100 cells with margins 0.
struct Grid {
    std::vector<std::int16_t> x, y;
    // These pointers, and those in m, lead into the Grid itself. A copy would still point into the
    // object it was copied from, so use a Grid where it was built.
    const std::int16_t* positions[2];
    int columnEdges[3] = {0, 100, 200}, rowEdges[2] = {0, 100};
    // Column 0 plots variable 0 across and variable 1 upwards; column 1 has variable 1 on both
    // axes.
    int columnVars[2] = {0, 1}, rowVars[1] = {1};
    ScaleEntry scales[2] = {{32600, 0}, {32600, 0}};
    std::vector<std::uint8_t> active;
    MatrixCells m;
    Grid(std::vector<std::int16_t> xs, std::vector<std::int16_t> ys) : x(std::move(xs)), y(std::move(ys)) {
        // The pointers are taken only after the vectors have been moved into the members, so they
        // refer to the storage the Grid owns.
        positions[0] = x.data();
        positions[1] = y.data();
        active.assign(x.size(), 1);
        m.positions = positions;
        m.columnEdges = columnEdges;
        m.rowEdges = rowEdges;
        m.columnVars = columnVars;
        m.rowVars = rowVars;
        m.active = active.data();
        m.scales = scales;
    }
};

TEST(CasePixelInCell, ShownCasesOnly) {
    Grid g({0, 32600, 16300, -32600}, {0, 32600, 16300, 100});
    Point p;
    // Vertical pixels count down from the bottom edge of the row: position 0 lies at y 100 and
    // position 32600 at y 0.
    EXPECT_EQ(CasePixelInCell(g.m, 0, 0, 0, p), 1);
    EXPECT_EQ(p, (Point{0, 100}));
    EXPECT_EQ(CasePixelInCell(g.m, 1, 0, 0, p), 1);
    EXPECT_EQ(p, (Point{100, 0}));
    EXPECT_EQ(CasePixelInCell(g.m, 2, 1, 0, p), 1);  // column 1 plots y against y
    EXPECT_EQ(p, (Point{150, 50}));
    EXPECT_EQ(CasePixelInCell(g.m, 3, 0, 0, p), 0);  // missing x
    // A case number below zero is answered with 0, like a case that is not shown.
    EXPECT_EQ(CasePixelInCell(g.m, -1, 0, 0, p), 0);
    g.active[2] = 0;
    EXPECT_EQ(CasePixelInCell(g.m, 2, 0, 0, p), 0);
}

TEST(BrushCellPoints, StateTransitions) {
    // Cases 0-4 inside the brush, 5-8 outside; one of each state, group 4 of the current and another code.
    Grid g({1000, 1000, 1000, 1000, 1000, 30000, 30000, 30000, 30000},
           {1000, 1000, 1000, 1000, 1000, 30000, 30000, 30000, 30000});
    std::vector<std::uint8_t> states{0, 1, 2, 4, 4, 0, 1, 3, 4};
    std::vector<std::uint8_t> groups{9, 9, 9, 6, 5, 9, 9, 9, 9};
    // Position 1000 falls on pixel (3, 97), inside the brush, and 30000 on (92, 8), outside. The
    // result counts all cases inside, whether or not their state changed.
    EXPECT_EQ(BrushCellPoints(g.m, 9, 0, 0, {0, 50, 50, 100}, states.data(), groups.data(), 6), 5);
    // Inside, state 0 becomes 3, and 4 becomes 3 only if its group is not the current 6; 1 and 2
    // stay. Outside, only 1 changes, to 2.
    EXPECT_EQ(states, (std::vector<std::uint8_t>{3, 1, 2, 4, 3, 0, 2, 3, 4}));
    // The group code is written just where a case turns to state 3, here cases 0 and 4.
    EXPECT_EQ(groups, (std::vector<std::uint8_t>{6, 9, 9, 6, 6, 9, 9, 9, 9}));
    g.active[0] = 0;  // a hidden case is never inside
    states[0] = 0;
    EXPECT_EQ(BrushCellPoints(g.m, 9, 0, 0, {0, 50, 50, 100}, states.data(), groups.data(), 6), 4);
    EXPECT_EQ(states[0], 0);
}

// More cases than positions take their offsets from a table of every position: each is
// mul_div's, on scales wider and narrower than the cell, with the minimum at either end, in
// the middle and outside the positions, and on empty ranges.
TEST(PositionsToPixels, ATableOfEveryPositionHoldsMulDivsOffsets) {
    struct Scale {
        int size, margin, range, minimum;
    };
    // Each entry is size, margin, range, minimum. In the third, position 16100 gives 5 + 100 * 395
    // / 100 = 400, while position 0 falls far left of the cell. Margins of 60 in 120 leave no
    // width, and 20 in 10 a negative one, and both must still agree with mul_div.
    const Scale scales[] = {{405, 5, 32600, 0},  {306, 4, 32600, 0}, {405, 5, 100, 16000}, {300, 3, 7, 32767},
                            {120, 60, 500, 9000}, {50, 0, 1, 1},      {405, 5, 3, 32766},    {405, 5, 0, 100},
                            {405, 5, 1000, -50},  {405, 5, 1000, 40000}, {10, 20, 1000, 200}};
    const int n = 2 * 32768 + 5;
    std::vector<std::int16_t> positions(n);
    // Each position comes up at least once as a shown case: 32768 % 11 is 10, so a case skipped in
    // the first run through the positions is not skipped in the second.
    for (int c = 0; c < n; ++c) positions[static_cast<size_t>(c)] = c % 11 == 3 ? kMissingPosition : static_cast<std::int16_t>(c % 32768);
    std::vector<int> all(n), listed(n);
    std::vector<int> cases;
    for (int c = 0; c < n; c += 2) cases.push_back(c);
    for (const Scale& s : scales) {
        SCOPED_TRACE(s.range);
        SCOPED_TRACE(s.minimum);
        PositionsToPixels(n, all.data(), positions.data(), s.size, s.margin, s.range, s.minimum);
        // The form taking a list writes each offset at the index of its case, not at its place in
        // the list, so the output needs room for all n cases.
        PositionsToPixels(cases, listed.data(), positions.data(), s.size, s.margin, s.range, s.minimum);
        for (int c = 0; c < n; ++c) {
            const int p = positions[static_cast<size_t>(c)];
            const int want = p < 0 ? kMissingPosition
                                   : s.margin + (s.range > 0 ? korva::ui::mul_div(p - s.minimum, s.size - 2 * s.margin, s.range) : 0);
            ASSERT_EQ(all[static_cast<size_t>(c)], want) << c;
            if (c % 2 == 0) {
                ASSERT_EQ(listed[static_cast<size_t>(c)], want) << c;
            }
        }
    }
}

// Many cases (compared by their runs of positions, in ranges on threads) take the transitions of
// one: every state and group code inside and outside the brush, some cases hidden or missing,
// and with no active flags every case shown.
TEST(BrushCellPoints, ManyCasesTakeTheTransitionsOfOne) {
    // The last two kinds miss the brush for one reason each: one lies inside it across but above
    // it in height, the other has no horizontal position.
    const std::vector<std::int16_t> xs{1000, 1000, 1000, 1000, 1000, 30000, 30000, 30000, 30000, 1000, kMissingPosition};
    const std::vector<std::int16_t> ys{1000, 1000, 1000, 1000, 1000, 30000, 30000, 30000, 30000, 30000, 1000};
    const std::vector<std::uint8_t> states{0, 1, 2, 4, 4, 0, 1, 3, 4, 1, 0}, groups{9, 9, 9, 6, 5, 9, 9, 9, 9, 9, 9};
    const std::vector<std::uint8_t> shown{1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1};
    const std::size_t kinds = xs.size(), copies = 10000;
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged);
        // Each kind alone, by the pixel of its case.
        std::vector<std::uint8_t> oneStates(kinds), oneGroups(kinds);
        std::vector<int> oneInside(kinds);
        for (std::size_t k = 0; k < kinds; ++k) {
            Grid one({xs[k]}, {ys[k]});
            one.active[0] = shown[k];
            // A null pointer means that there are no flags, so kind 4, hidden in the other round,
            // takes part here.
            if (!flagged) one.m.active = nullptr;
            oneStates[k] = states[k], oneGroups[k] = groups[k];
            oneInside[k] = BrushCellPoints(one.m, 1, 0, 0, {0, 50, 50, 100}, &oneStates[k], &oneGroups[k], 6);
        }
        std::vector<std::int16_t> manyX, manyY;
        std::vector<std::uint8_t> manyStates, manyGroups, manyShown;
        int wantInside = 0;
        // The kinds follow one another in turn, so case c is of kind c % 11. Kinds 0 to 3 are
        // inside when flagged, which makes 40000 cases; without flags kind 4 joins them, which
        // makes 50000.
        for (std::size_t c = 0; c < copies; ++c)
            for (std::size_t k = 0; k < kinds; ++k) {
                manyX.push_back(xs[k]), manyY.push_back(ys[k]), manyShown.push_back(shown[k]);
                manyStates.push_back(states[k]), manyGroups.push_back(groups[k]);
                wantInside += oneInside[k];
            }
        Grid many(manyX, manyY);
        many.active = manyShown;
        // Assigning a vector may replace its storage, so the pointer has to be set after the
        // assignment.
        many.m.active = flagged ? many.active.data() : nullptr;
        const int n = static_cast<int>(manyX.size());
        EXPECT_EQ(BrushCellPoints(many.m, n, 0, 0, {0, 50, 50, 100}, manyStates.data(), manyGroups.data(), 6), wantInside);
        for (int c = 0; c < n; ++c) {
            const std::size_t k = static_cast<std::size_t>(c) % kinds;
            ASSERT_EQ(manyStates[static_cast<std::size_t>(c)], oneStates[k]) << c;
            ASSERT_EQ(manyGroups[static_cast<std::size_t>(c)], oneGroups[k]) << c;
        }
    }
}

TEST(FindNearestCase, TiesGoToTheLaterCaseAndNoneGivesMinusOne) {
    Grid g({3260, 9780, 6520, -32600}, {16300, 16300, 16300, 16300});
    int added = -1;
    // Pixels x 10, 30, 20 on row 50; the mouse at 20 is as near to... case 2 exactly.
    EXPECT_EQ(FindNearestCase(g.m, 4, 20, 50, 0, 0, true, nullptr, nullptr, added), 2);
    // The count is written even when no list is given, so the -1 it started with is gone.
    EXPECT_EQ(added, 0);
    g.active[2] = 0;
    EXPECT_EQ(FindNearestCase(g.m, 4, 20, 50, 0, 0, true, nullptr, nullptr, added), 1);  // 10 and 30 tie
    std::vector<std::int32_t> list;
    // The mouse is now 50 pixels above the row, yet cases 0 and 1 are still equally far. Without a
    // band the list takes only the case returned.
    EXPECT_EQ(FindNearestCase(g.m, 4, 20, 0, 0, 0, false, nullptr, &list, added), 1);
    EXPECT_EQ(list, (std::vector<std::int32_t>{1}));
    list.clear();
    const std::pair<int, int> band{5, 30};
    // With a band both tied cases are listed and counted, while the result is still the later one.
    EXPECT_EQ(FindNearestCase(g.m, 4, 20, 50, 0, 0, true, &band, &list, added), 1);
    EXPECT_EQ(list, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(added, 2);
    std::fill(g.active.begin(), g.active.end(), 0);
    // With nothing shown the result is -1, and the count goes back from 2 to 0.
    EXPECT_EQ(FindNearestCase(g.m, 4, 20, 50, 0, 0, true, nullptr, &list, added), -1);
    EXPECT_EQ(added, 0);
    // The differences are 3 and 4: added they give 7, squared and added 25.
    EXPECT_EQ(CityBlockDistance(1, 2, 4, -2), 7);
    EXPECT_EQ(SquaredDistance(1, 2, 4, -2), 25);
}

// With more cases than there are positions the offsets are looked up, computed once per
// position: every case still gets the pixel it gets alone, on a zoomed scale with margins too.
TEST(CellPixels, ManyCasesGetThePixelsEachGetsAlone) {
    const int n = 40000;
    std::vector<std::int16_t> xs(n), ys(n);
    for (int c = 0; c < n; ++c) {
        // 7 and 13 are odd, so each run of 32768 cases passes through every position once, in a
        // different order for the two axes.
        xs[static_cast<size_t>(c)] = c % 97 == 0 ? kMissingPosition : static_cast<std::int16_t>((c * 7) % 32768);
        ys[static_cast<size_t>(c)] = static_cast<std::int16_t>((c * 13) % 32768);
    }
    Grid g(xs, ys);
    g.m.marginX = 3;
    g.m.marginY = 4;
    // The range ends at 5000 + 12000 = 17000, so positions above that fall right of the cell, past
    // offset 97.
    g.scales[0] = {12000, 5000};  // positions below 5000 fall left of the cell
    g.scales[1] = {30000, 700};
    for (int c = 0; c < n; c += 5) g.active[static_cast<size_t>(c)] = 0;

    // The 77s mark the entries that the call with a list must leave alone.
    std::vector<int> all(n), some(n, 77);
    PositionsToPixels(n, all.data(), xs.data(), 100, 3, 12000, 5000);
    // Cases 0 and 97 are missing, 96 falls left of the cell, and 39999 is the last case.
    const std::vector<int> listed{0, 1, 96, 97, 39999};
    PositionsToPixels(listed, some.data(), xs.data(), 100, 3, 12000, 5000);
    for (int c = 0; c < n; ++c) {
        const int p = xs[static_cast<size_t>(c)];
        const int want = p < 0 ? kMissingPosition : 3 + korva::ui::mul_div(p - 5000, 94, 12000);
        ASSERT_EQ(all[static_cast<size_t>(c)], want) << c;
        const bool isListed = std::find(listed.begin(), listed.end(), c) != listed.end();
        ASSERT_EQ(some[static_cast<size_t>(c)], isListed ? want : 77) << c;
    }

    // Brushing and the nearest case over all of them, against each case's own pixel.
    const Rect brush{20, 30, 60, 70};
    std::vector<std::uint8_t> states(n, 0), groups(n, 0), wantStates(n, 0);
    int inside = 0, best = 10000000, nearest = -1;
    for (int c = 0; c < n; ++c) {
        Point at;
        if (!CasePixelInCell(g.m, c, 0, 0, at)) continue;
        // The right and bottom edges are outside the brush, so two brushes side by side share no
        // case.
        if (at.x >= brush.left && at.x < brush.right && at.y >= brush.top && at.y < brush.bottom) {
            wantStates[static_cast<size_t>(c)] = 3;
            ++inside;
        }
        const int d = CityBlockDistance(at.x, at.y, 40, 45);
        // Taking an equal distance as well makes the last of several tied cases win, which is the
        // rule FindNearestCase follows.
        if (d <= best) best = d, nearest = c;
    }
    // Makes sure the brush holds enough cases for the comparison to mean something.
    ASSERT_GT(inside, 100);
    EXPECT_EQ(BrushCellPoints(g.m, n, 0, 0, brush, states.data(), groups.data(), 6), inside);
    EXPECT_EQ(states, wantStates);
    int added = 0;
    EXPECT_EQ(FindNearestCase(g.m, n, 40, 45, 0, 0, true, nullptr, nullptr, added), nearest);
}

TEST(CellHelpers, SnapsAndIntervals) {
    // The right, top and bottom edges are all 5 away here, and the move goes sideways. Only one
    // axis moves at a time.
    EXPECT_EQ(NearestEdgeOffset({0, 0, 10, 10}, {15, 5}), (Point{5, 0}));
    EXPECT_EQ(NearestEdgeOffset({0, 0, 10, 10}, {2, 5}), (Point{2, 0}));
    EXPECT_EQ(SnapRectToPoint({0, 0, 10, 10}, {0, 0, 100, 100}, {15, 5}), (Rect{5, 0, 15, 10}));
    // The full move of 5 would pass the bound at 12, so the rectangle stops there and keeps its
    // width of 10.
    EXPECT_EQ(SnapRectToPoint({0, 0, 10, 10}, {0, 0, 12, 100}, {15, 5}), (Rect{2, 0, 12, 10}));
    // Here a single edge moves and the rectangle grows; a point in the middle, 5 from each edge,
    // changes nothing.
    EXPECT_EQ(SnapRectEdges({0, 0, 10, 10}, {11, 4}), (Rect{0, 0, 11, 10}));
    EXPECT_EQ(SnapRectEdges({0, 0, 10, 10}, {5, 5}), (Rect{0, 0, 10, 10}));
    double s = 0, e = 0;
    EXPECT_TRUE(EqualIntervalOf(4, 0, 100, 30, s, e));
    EXPECT_EQ(s, 25);
    EXPECT_EQ(e, 50);
    // The maximum itself still belongs to an interval, whose end is then reported as 101, one past
    // it.
    EXPECT_TRUE(EqualIntervalOf(4, 0, 100, 100, s, e));
    EXPECT_EQ(e, 101);
    // No intervals, or a value beyond the maximum, gives false.
    EXPECT_FALSE(EqualIntervalOf(0, 0, 100, 30, s, e));
    EXPECT_FALSE(EqualIntervalOf(4, 0, 100, 130, s, e));
    // Boundary 1 of 4 lies a quarter of the way along both scales: 2.5 between 0 and 10, and pixel
    // 125 between 100 and 200.
    EXPECT_EQ(IntervalValue(0, 10, 100, 200, 1, 4), (std::pair<double, int>{2.5, 125}));
    EXPECT_EQ(IntervalValue(0, 10, 100, 200, 4, 4), (std::pair<double, int>{10, 200}));
}

}  // namespace

/*
 * Checks the scatter matrix drawing and its cell statistics without a screen: the drawing goes to
 * a RecordingDc, and its calls are counted by their leading text. A Matrix owns the position
 * columns and the tables behind a request, so a test changes tables or request fields first, then
 * draws and looks at the calls, the settled states or the histogram results. Ellipse vertices and
 * statistics are compared with reference values within a small tolerance. Further tests cover
 * views that are empty or reach past the tables, and a million cases in sixty variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/shared/drawing/scatter_setup.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/recording_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::RecordingDc;
using Calls = std::vector<std::string>;

#include "gui/shared/drawing/testdata/cell_statistics.inc"
#include "gui/shared/drawing/testdata/scatter_reference.inc"

// A k x k matrix of the variables over square cells of the given size at (0, 0).
struct Matrix {
    // Must stay declared before tables: members are initialised in this order, and tables is built
    // from pointers into these columns. Growing a column later could leave those pointers
    // dangling.
    std::vector<std::vector<std::int16_t>> columns;
    std::vector<int> edges;
    ScatterMatrixData tables;
    // The references from here on name parts of this object's own tables. A copied Matrix would
    // still refer to the tables of its source, so each test builds its own in place.
    std::vector<ScaleEntry>& scales = tables.scales;
    std::vector<std::uint8_t>&active = tables.active, &states = tables.states;
    std::vector<std::int16_t>& kinds = tables.symbolKinds;
    std::vector<float>& results = tables.histogramResults;
    std::vector<const std::int16_t*>& positions = tables.positions;
    ScatterRequest r;

    static std::vector<const std::int16_t*> Pointers(const std::vector<std::vector<std::int16_t>>& cols) {
        std::vector<const std::int16_t*> out;
        for (const auto& c : cols) out.push_back(c.data());
        return out;
    }
    // Needs at least one column, as the number of cases is the length of the first; the others
    // must be as long.
    Matrix(std::vector<std::vector<std::int16_t>> cols, int cellSize)
        : columns(std::move(cols)), tables(Pointers(columns), static_cast<int>(columns[0].size())) {
        // k columns take k + 1 edges: two cells of 100 give 0, 100, 200. They are complete before
        // the request is made, since it holds spans of them.
        for (std::size_t e = 0; e <= columns.size(); ++e) edges.push_back(static_cast<int>(e) * cellSize);
        r = tables.Request(edges, edges, 4);
        r.dataMinima = {};
        r.dataMaxima = {};
    }
};

// rfind from position 0 can match only at the start, so "BitBlt" counts every copy and "BitBlt 0,"
// only those whose first argument is 0.
long Count(const Calls& calls, const std::string& prefix) {
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

TEST(DrawScatterMatrix, EachPointIsCopiedOncePerPixelAndLargeCellsOffWhiteDrawEveryPoint) {
    // Six cases, the last three on the pixel of the first.
    const std::vector<std::int16_t> x{0, 16300, 32600, 0, 0, 0}, y{0, 16300, 32600, 0, 0, 0};
    struct Case {
        int size;
        ColorRef background;
        int copies;
    };
    // 303 x 303 is over the size of a grid for every pass: there only cases drawn alike on white
    // are copied once per pixel, as a repeated copy cannot change that picture.
    for (const Case& c : {Case{100, 0xFFFFFF, 3}, Case{100, 0xE0FFFF, 3}, Case{300, 0xFFFFFF, 3}, Case{300, 0xE0FFFF, 6}}) {
        Matrix m({x, y}, c.size);
        // Column 0 against row 1 is off the diagonal, so no histogram calls mix with the points.
        m.r.visibleColumns = {0, 0};
        m.r.visibleRows = {1, 1};
        m.r.colours.cellBackground = c.background;
        RecordingDc dc;
        EXPECT_EQ(DrawScatterMatrix(dc, m.r), 0);
        const Calls calls = dc.drawing_calls();
        // Six cases on three pixels give 2 * 3 = 6 calls where the grid is marked, and 2 * 6 = 12
        // in the large cell off white, where no pixel is remembered.
        EXPECT_EQ(Count(calls, "BitBlt"), 2 * c.copies) << c.size << " " << c.background;  // AND then OR per point
        EXPECT_EQ(Count(calls, "BitBlt 0,"), 0) << "the cell interior clips, the copies start at the point";
    }
}

TEST(DrawScatterMatrix, PointsOutsideTheirCellOrOfUnknownKindsAreNotDrawn) {
    const std::vector<std::int16_t> x{0, 16300, 32600, 20000}, y{0, 16300, 32600, 20000};
    Matrix m({x, y}, 100);
    m.scales[0] = {10000, 10000};  // a zoomed column scale: cases 0 and 2 fall outside
    // A kind without a symbol is skipped while the groups are formed. As it differs from the other
    // cases' kinds, it also keeps the cell off the path that draws all cases as one group.
    m.kinds[3] = 31;
    m.r.visibleColumns = {0, 0};
    m.r.visibleRows = {1, 1};
    RecordingDc dc;
    EXPECT_EQ(DrawScatterMatrix(dc, m.r), 0);
    EXPECT_EQ(Count(dc.drawing_calls(), "BitBlt"), 2);  // case 1 alone
}

TEST(DrawScatterMatrix, StatesSettleByBrushMode) {
    for (int mode : {1, 2}) {
        const std::vector<std::int16_t> x{0, 100, 200, 300, 400};
        Matrix m({x, x}, 50);
        m.states = {0, 1, 2, 3, 4};
        // The request holds a span, so the drawing settles the states in m.states itself, which is
        // compared below.
        m.r.states = m.states;
        m.r.brushMode = mode;
        m.r.kind = kRepaintChanged;
        RecordingDc dc;
        DrawScatterMatrix(dc, m.r);
        // State 2 ends as 0 in mode 1 and as 4 in mode 2; state 3 becomes 1 in both, and 0, 1 and
        // 4 stay.
        const std::uint8_t left = mode == 1 ? 0 : 4;
        EXPECT_EQ(m.states, (std::vector<std::uint8_t>{0, 1, left, 1, 4})) << mode;
        // Kind 7 leaves the diagonal alone.
        EXPECT_EQ(Count(dc.drawing_calls(), "Rectangle 0,0,51,51"), 0);
    }
}

TEST(DrawScatterMatrix, NoShownCaseConstantsAndEmptyViews) {
    const std::vector<std::int16_t> missing(5, kMissingPosition), constant(5, 16300), x{0, 1, 2, 3, 4};
    {
        Matrix m({missing, x}, 60);
        RecordingDc dc;
        EXPECT_EQ(DrawScatterMatrix(dc, m.r), 0);
        EXPECT_EQ(Count(dc.drawing_calls(), "Rectangle 0,0,61,61"), 1);  // the diagonal background
        EXPECT_EQ(m.results[0], 0.0f);                                    // no histogram of nothing
    }
    {
        Matrix m({constant, x}, 60);
        m.r.options.ellipse = true;
        m.r.options.regression = true;
        RecordingDc dc;
        EXPECT_EQ(DrawScatterMatrix(dc, m.r), 0);
        EXPECT_TRUE(ConfidenceEllipsePoints(m.positions[0], m.positions[1], m.active, {0, 0, 60, 60}, 4, 4).empty());
        const std::vector<double> lo{0, 0}, hi{1, 1};
        // Position 16300 is half of 32600, hence the mean 0.5 between 0 and 1. A constant column
        // has deviation 0, which leaves correlation and slope nothing to divide by, so their texts
        // are empty.
        const auto texts = ComputeCellStatistics(5, 0, 1, m.positions.data(), lo, hi, m.active, true);
        EXPECT_EQ(texts[0], "5");
        EXPECT_EQ(texts[1], "0.5");
        EXPECT_EQ(texts[2], "0");
        EXPECT_EQ(texts[6], "");  // correlation
        EXPECT_EQ(texts[7], "");  // slope
        EXPECT_EQ(texts[9], "");
    }
    {
        Matrix m({x, x}, 60);
        m.edges = {0, 0, 0};  // a 0 x 0 view
        m.r.columnEdges = m.edges;
        m.r.rowEdges = m.edges;
        m.r.visibleColumns = {-3, 70};  // beyond the tables
        RecordingDc dc;
        EXPECT_EQ(DrawScatterMatrix(dc, m.r), 0);
    }
}

TEST(ConfidenceEllipse, VerticesWithinAPixelOfTheScript) {
    const std::int16_t* pos[] = {kFixtureX.data(), kFixtureY.data()};
    // The cell is 200 by 150 with margins 4 and 3, so exchanged axes would show in the vertices.
    const auto points = ConfidenceEllipsePoints(pos[0], pos[1], kFixtureActive, {10, 20, 210, 170}, 4, 3);
    ASSERT_EQ(points.size(), kEllipse.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_LE(std::abs(points[i].x - kEllipse[i].x), 1) << i;
        EXPECT_LE(std::abs(points[i].y - kEllipse[i].y), 1) << i;
    }
}

TEST(ComputeCellStatistics, EqualRsMeanSdCorAndLeastSquares) {
    const std::int16_t* pos[] = {kFixtureX.data(), kFixtureY.data()};
    const std::vector<double> lo{10, -5}, hi{90, 15};
    const auto texts = ComputeCellStatistics(40, 0, 1, pos, lo, hi, kFixtureActive, false);
    ASSERT_EQ(texts.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        // stod throws on an empty text, so this also requires each of the nine statistics to have
        // been formed.
        const double got = std::stod(texts[static_cast<std::size_t>(i)]), want = kCellStatistics[i];
        // "%.4g": within one unit of the fourth significant digit.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(want))) - 3);
        EXPECT_LE(std::fabs(got - want), unit) << i << ": " << texts[static_cast<std::size_t>(i)] << " vs " << want;
    }
    const auto withTurning = ComputeCellStatistics(40, 0, 1, pos, lo, hi, kFixtureActive, true);
    ASSERT_EQ(withTurning.size(), 10u);
    EXPECT_FALSE(withTurning[9].empty());
}

TEST(DrawScatterMatrix, ManyCasesAndVariablesWithinTheirTables) {
    const int n = 1000000, k = 60;
    std::vector<std::vector<std::int16_t>> cols(k, std::vector<std::int16_t>(static_cast<std::size_t>(n)));
    // The largest product, 999999 * 66, still fits an int, and the remainder keeps positions
    // within 0 to 32600.
    for (int v = 0; v < k; ++v)
        for (int i = 0; i < n; ++i) cols[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * (v + 7)) % 32601);
    Matrix m(std::move(cols), 20);
    m.r.visibleColumns = {57, 59};  // the last three cells of the last row only
    m.r.visibleRows = {59, 59};
    m.r.options.histogram = true;
    RecordingDc dc;
    EXPECT_EQ(DrawScatterMatrix(dc, m.r), 0);
    // Cell 59, 59 is the one diagonal cell in view, so its variable must get a histogram result.
    EXPECT_GT(m.results[59], 0.0f);
}

}  // namespace

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/scatter_setup.h"
#include "gui/shared/drawing/series_plot.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/qt/golden_image.h"
#include "platform/ui/qt/painter_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::RasterDc;

const std::string kTestData = KORVA_DRAWING_TESTDATA;

// The cells of a request over the tables, as the brush reads them.
MatrixCells CellsOf(const ScatterMatrixData& tables, const std::vector<int>& edges, int margin) {
    MatrixCells m;
    m.positions = tables.positions.data();
    m.columnEdges = m.rowEdges = edges.data();
    m.columnVars = m.rowVars = tables.vars.data();
    m.active = tables.active.data();
    m.scales = tables.scales.data();
    m.marginX = m.marginY = margin;
    return m;
}

// One scatter cell (column 0, row 1) of two cases at known pixels.
struct Cell {
    std::vector<std::int16_t> x{8150, 24450}, y{8150, 24450};
    std::vector<int> edges{0, 100, 200};
    ScatterMatrixData tables{{x.data(), y.data()}, 2};
    std::vector<std::uint8_t>& states = tables.states;
    ScatterRequest r;
    MatrixCells m;
    explicit Cell(int brushMode) {
        tables.colourCodes = {2, 2};
        tables.scales = {{32600, 0}, {32600, 0}};  // the whole position scale
        r = tables.Request(edges, edges, 0);
        r.visibleColumns = {0, 0};
        r.visibleRows = {1, 1};
        r.brushMode = brushMode;
        r.options.groupSymbol = 4;
        m.positions = tables.positions.data();
        m.columnEdges = m.rowEdges = edges.data();
        m.columnVars = m.rowVars = tables.vars.data();
        m.active = tables.active.data();
        m.scales = tables.scales.data();
    }
    void Brush(const Rect& rect) { BrushCellPoints(m, 2, 0, 1, rect, states.data(), tables.groupCodes.data(), 13); }
};

TEST(ScatterBrushing, ModeOneReturnsALeavingCaseToItsColourModeTwoKeepsItsGroup) {
    for (int mode : {1, 2}) {
        Cell c(mode);
        RasterDc dc(201, 201);
        DrawScatterMatrix(dc, c.r);
        // Case 0 at (25, 175), case 1 at (75, 125): squares in palette colour 2.
        EXPECT_EQ(dc.get_pixel(25, 175), GetStdColor(2));
        EXPECT_EQ(dc.get_pixel(75, 125), GetStdColor(2));
        EXPECT_EQ(dc.get_pixel(28, 175), 0xFFFFFFu);  // beyond the square's half size 3

        c.Brush({0, 150, 50, 200});
        c.r.kind = kRepaintChanged;
        DrawScatterMatrix(dc, c.r);
        EXPECT_EQ(c.states, (std::vector<std::uint8_t>{kBrushed, kNotBrushed})) << mode;
        EXPECT_EQ(dc.get_pixel(25, 175), GetStdColor(13)) << mode;
        EXPECT_EQ(dc.get_pixel(28, 175), GetStdColor(13)) << "the group symbol, a square of 4";
        EXPECT_EQ(dc.get_pixel(75, 125), GetStdColor(2));

        c.Brush({100, 100, 150, 150});  // the brush moves away
        DrawScatterMatrix(dc, c.r);
        if (mode == 1) {
            EXPECT_EQ(c.states[0], kNotBrushed);
            EXPECT_EQ(dc.get_pixel(25, 175), GetStdColor(2));
            EXPECT_EQ(dc.get_pixel(28, 175), 0xFFFFFFu) << "the group symbol was erased";
        } else {
            EXPECT_EQ(c.states[0], kGroupBrushed);
            EXPECT_EQ(dc.get_pixel(25, 175), GetStdColor(13));
        }
    }
}

// The pixels of one colour in a drawn picture.
std::vector<int> PixelsOf(const RasterDc& dc, int w, int h, korva::ui::ColorRef colour) {
    std::vector<int> at;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dc.get_pixel(x, y) == colour) at.push_back(y * w + x);
    return at;
}

// Many cases at a few places far apart, more cases than there are positions, in cells too
// large for the occupancy grid: after each brushing step the picture is the one a full redraw
// of the same states gives, in both brush modes.
TEST(ScatterBrushing, AStepOverManyCasesLeavesThePictureOfAFullRedraw) {
    const int n = 40000;
    std::vector<std::int16_t> x(n), y(n);
    for (int c = 0; c < n; ++c) {
        const int place = c % 36;  // a 6 x 6 lattice, about 49 pixels apart
        x[static_cast<size_t>(c)] = static_cast<std::int16_t>(2000 + (place % 6) * 5000);
        y[static_cast<size_t>(c)] = static_cast<std::int16_t>(2000 + (place / 6) * 5000);
    }
    const std::vector<int> edges{0, 320, 640};
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        ScatterMatrixData tables({x.data(), y.data()}, n);
        ScatterRequest r = tables.Request(edges, edges, 5);
        r.brushMode = mode;
        r.options.groupSymbol = 4;
        const MatrixCells m = CellsOf(tables, edges, 5);
        RasterDc step(641, 641);
        ASSERT_EQ(DrawScatterMatrix(step, r), 0);
        // Cell (0, 1): the brush over its top left, then moved to its bottom right.
        for (const Rect& brush : {Rect{0, 320, 160, 480}, Rect{160, 480, 320, 640}}) {
            BrushCellPoints(m, n, 0, 1, brush, tables.states.data(), tables.groupCodes.data(), 13);
            r.kind = kRepaintChanged;
            ASSERT_EQ(DrawScatterMatrix(step, r), 0);
            RasterDc full(641, 641);
            r.kind = kRepaintAll;
            ASSERT_EQ(DrawScatterMatrix(full, r), 0);
            EXPECT_FALSE(PixelsOf(step, 641, 641, GetStdColor(13)).empty());
            EXPECT_EQ(step.to_dib().bits, full.to_dib().bits);
        }
    }
}

// Many cases drawn alike on white, each symbol over its neighbours: the picture is the one the
// same cases give drawn in their order, as when a case of a symbol that has no drawing (left
// out) makes them no longer alike.
TEST(ScatterBrushing, ManyCasesDrawnAlikeGiveThePictureOfTheirOrder) {
    const int n = 30000;
    std::vector<std::int16_t> x(n + 1), y(n + 1);
    std::uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int c = 0; c <= n; ++c) {
        x[static_cast<size_t>(c)] = static_cast<std::int16_t>((next() >> 8) % 32601);
        y[static_cast<size_t>(c)] = static_cast<std::int16_t>((next() >> 8) % 32601);
    }
    const std::vector<int> edges{0, 100, 200};
    std::vector<korva::ui::Dib> pictures;
    for (const bool alike : {true, false}) {
        ScatterMatrixData tables({x.data(), y.data()}, n + 1);
        tables.colourCodes.assign(static_cast<size_t>(n + 1), 3);
        tables.scales = {{32600, 0}, {32600, 0}};
        if (!alike) tables.symbolKinds.back() = 99;
        else tables.active.back() = 0;
        ScatterRequest r = tables.Request(edges, edges, 2);
        r.visibleColumns = {0, 0};
        r.visibleRows = {1, 1};
        RasterDc dc(201, 201);
        ASSERT_EQ(DrawScatterMatrix(dc, r), 0);
        pictures.push_back(dc.to_dib());
    }
    EXPECT_EQ(pictures[0].bits, pictures[1].bits);
    int coloured = 0;
    for (int py = 101; py < 200; ++py)
        for (int px = 1; px < 100; ++px) coloured += pictures[0].pixel(px, py) == GetStdColor(3);
    EXPECT_GT(coloured, 1000);
}

// What drawing many cases leaves: the pictures of a whole draw, of two brushing steps with
// their repaints and of a whole draw again, and the cases' states.
struct ManyCasesOutcome {
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<std::uint8_t> states;
    std::vector<int> inside;
};

// More cases than a thread is given (several ranges in every pass), some missing or not shown,
// in 3 x 3 cells with histograms, drawn with the passes shared out among the given threads.
ManyCasesOutcome DrawManyCases(const char* threads, int groups, korva::ui::ColorRef background) {
    setenv("KORVA_THREADS", threads, 1);
    const int n = 250000;
    std::vector<std::vector<std::int16_t>> columns(3, std::vector<std::int16_t>(n));
    std::uint32_t seed = 11;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    // The first variable rises with the case, so that each range of cases has its own pixels.
    for (int c = 0; c < n; ++c) {
        columns[0][static_cast<size_t>(c)] = static_cast<std::int16_t>(static_cast<long long>(c) * 32600 / n);
        for (size_t v = 1; v < columns.size(); ++v)
            columns[v][static_cast<size_t>(c)] = next() % 50 == 0 ? kMissingPosition : static_cast<std::int16_t>(next() % 32601);
    }
    const std::vector<int> edges{0, 120, 240, 360};
    ScatterMatrixData tables({columns[0].data(), columns[1].data(), columns[2].data()}, n);
    for (int c = 0; c < n; ++c) {
        tables.active[static_cast<size_t>(c)] = next() % 10 != 0;
        tables.colourCodes[static_cast<size_t>(c)] = static_cast<std::int16_t>(c % groups);
    }
    ScatterRequest r = tables.Request(edges, edges, 4);
    r.options.histogram = true;
    r.options.groupSymbol = 4;
    r.colours.cellBackground = background;
    const MatrixCells m = CellsOf(tables, edges, 4);
    ManyCasesOutcome out;
    RasterDc dc(361, 361);
    EXPECT_EQ(DrawScatterMatrix(dc, r), 0);
    out.pictures.push_back(dc.to_dib().bits);
    // The brush in cell (0, 1), then moved right: cases enter and leave it.
    for (const Rect& brush : {Rect{20, 140, 80, 200}, Rect{50, 140, 110, 200}}) {
        out.inside.push_back(BrushCellPoints(m, n, 0, 1, brush, tables.states.data(), tables.groupCodes.data(), 13));
        r.kind = kRepaintChanged;
        EXPECT_EQ(DrawScatterMatrix(dc, r), 0);
        out.pictures.push_back(dc.to_dib().bits);
    }
    r.kind = kRepaintAll;
    EXPECT_EQ(DrawScatterMatrix(dc, r), 0);
    out.pictures.push_back(dc.to_dib().bits);
    out.states = tables.states;
    return out;
}

// The passes over many cases shared out among threads draw the pictures of one thread, pixel
// for pixel, and leave the same states: cases drawn alike on white and in several colours, on
// white and on another background.
TEST(ScatterBrushing, ManyCasesGiveOneThreadsPicturesOnFour) {
    const char* was = std::getenv("KORVA_THREADS");
    const std::string kept = was ? was : "";
    for (const auto& [groups, background] : {std::pair<int, korva::ui::ColorRef>{1, 0xFFFFFF}, {5, 0xFFFFFF}, {1, 0xE0FFFF}}) {
        SCOPED_TRACE(groups);
        SCOPED_TRACE(background);
        const ManyCasesOutcome one = DrawManyCases("1", groups, background), four = DrawManyCases("4", groups, background);
        ASSERT_EQ(one.pictures.size(), four.pictures.size());
        for (size_t p = 0; p < one.pictures.size(); ++p) EXPECT_TRUE(one.pictures[p] == four.pictures[p]) << "picture " << p;
        EXPECT_EQ(one.states, four.states);
        EXPECT_EQ(one.inside, four.inside);
        EXPECT_GT(one.inside.front(), 1000);
        EXPECT_NE(one.pictures[0], one.pictures[1]) << "the brush step changed the picture";
    }
    if (was) setenv("KORVA_THREADS", kept.c_str(), 1);
    else unsetenv("KORVA_THREADS");
}

TEST(ScatterBrushing, ACellDrawnAgainEqualsItsGolden) {
    std::vector<std::int16_t> x, y;
    for (int i = 0; i < 400; ++i) {
        x.push_back(static_cast<std::int16_t>(16300 + 14000 * std::sin(i * 0.37) * std::cos(i * 0.011)));
        y.push_back(static_cast<std::int16_t>(16300 + 12000 * std::cos(i * 0.37) * std::sin(i * 0.013 + 1)));
    }
    const std::vector<int> edges{0, 150, 300};
    ScatterMatrixData tables({x.data(), y.data()}, 400);
    for (int i = 0; i < 400; ++i) {
        tables.colourCodes[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 7);
        tables.symbolKinds[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 31);
        tables.states[static_cast<std::size_t>(i)] = i % 10 == 0 ? kBrushed : kNotBrushed;
    }
    tables.filledKinds.assign(31, 0);
    tables.dataMaxima = {10, 20};
    ScatterRequest r = tables.Request(edges, edges, 6);
    r.options.ellipse = true;
    r.options.regression = true;
    r.options.normalDensity = true;
    r.options.statistics = true;
    r.smoothLineCount = 1;
    r.smoothLineFlags = {1, 0, 0, 0};
    r.smoothLineColours = {0, GetStdColor(16), 0, 0, 0};
    r.joiningLine = false;
    RasterDc dc(301, 301);
    EXPECT_EQ(DrawScatterMatrix(dc, r), 0);
    EXPECT_EQ(korva::ui::compare_with_golden(dc.to_dib(), kTestData + "/scatter_cells.bmp"), "");
}


// A local mean is drawn whether it is chosen alone or after local linear regression, and its
// curve is the same in both when some cases are left out (the curves are rows of the cases
// that take part, not of every case).
TEST(ScatterBrushing, TheLocalMeanIsTheSameCurveAloneOrSecondWithCasesLeftOut) {
    std::vector<std::int16_t> x, y;
    for (int i = 0; i < 200; ++i) {
        x.push_back(static_cast<std::int16_t>(300 + 160 * i));
        y.push_back(static_cast<std::int16_t>(16300 + 12000 * std::sin(i * 0.05) + (i % 7) * 500));
    }
    const std::vector<int> edges{0, 150, 300};
    auto draw = [&](std::array<int, 4> flags, int count) {
        ScatterMatrixData tables({x.data(), y.data()}, 200);
        for (int i = 0; i < 200; i += 3) tables.active[static_cast<std::size_t>(i)] = 0;
        ScatterRequest r = tables.Request(edges, edges, 0);
        r.visibleColumns = {0, 0};
        r.visibleRows = {1, 1};
        r.smoothLineCount = count;
        r.smoothLineFlags = flags;
        r.smoothLineColours = {0, GetStdColor(9), GetStdColor(12), 0, 0};
        r.joiningLine = false;
        auto dc = std::make_unique<RasterDc>(301, 301);
        EXPECT_EQ(DrawScatterMatrix(*dc, r), 0);
        return dc;
    };
    const auto alone = draw({0, 1, 0, 0}, 1);
    const auto second = draw({1, 1, 0, 0}, 2);
    const std::vector<int> meanAlone = PixelsOf(*alone, 301, 301, GetStdColor(12));
    ASSERT_GT(meanAlone.size(), 100u) << "a local mean chosen alone is drawn";
    EXPECT_EQ(PixelsOf(*second, 301, 301, GetStdColor(12)), meanAlone);
    EXPECT_FALSE(PixelsOf(*second, 301, 301, GetStdColor(9)).empty());
}

TEST(SeriesPlotRaster, ACurveOfEachKindEqualsItsGolden) {
    std::vector<std::vector<float>> v(4, std::vector<float>(40));
    for (int i = 0; i < 40; ++i) {
        v[0][static_cast<std::size_t>(i)] = static_cast<float>(std::sin(i * 0.3));
        v[1][static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::cos(i * 0.2));
        v[2][static_cast<std::size_t>(i)] = static_cast<float>(0.3 * std::sin(i * 0.5) - 0.2);
        v[3][static_cast<std::size_t>(i)] = i == 17 ? -2e36f : static_cast<float>(-0.6 + 0.02 * i);
    }
    const PlotCurve curves[] = {
        InitPlotCurve(nullptr, nullptr, v[0].data(), 40, nullptr, -9999999, 1, GetStdColor(1), 0, 2, 0, 0),
        InitPlotCurve(nullptr, nullptr, v[1].data(), 40, nullptr, -9999999, 1, GetStdColor(2), 0, 1, 0, 6),
        InitPlotCurve(nullptr, nullptr, v[2].data(), 40, nullptr, -9999999, 1, GetStdColor(4), GetStdColor(12), 1, 0, 9),
        InitPlotCurve(nullptr, nullptr, v[3].data(), 40, nullptr, -9999999, 1, GetStdColor(5), 0, 1, 0, 1)};
    PlotFrame f;
    f.outer = {0, 0, 400, 260};
    f.insetLeft = 60;
    f.insetTop = 10;
    f.insetRight = 24;
    f.insetBottom = 44;
    f.marginX = f.marginY = 5;
    f.outerColour = korva::ui::rgb(240, 240, 240);
    f.horizontalGrid = true;
    f.title = "Four curves";
    ScaleDesc scale = InitScaleDesc(-999999, GetStdColor(13), true, 0.8f, -0.8f, false, 0, 0, 0);
    SeriesPlotState state;
    RasterDc dc(400, 260);
    EXPECT_EQ(DrawSeriesPlot(dc, f, curves, nullptr, scale, {0, 39, 0, 40}, state), 0);
    EXPECT_EQ(korva::ui::compare_with_golden(dc.to_dib(), kTestData + "/series_plot.bmp"), "");
}

}  // namespace

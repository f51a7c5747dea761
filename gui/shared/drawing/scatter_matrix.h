// The visible cells of a matrix of plots: scatter cells of a row variable against a column
// variable (symbols by case colour and kind, brushed cases in their group colour, an optional
// concentration ellipse, smoothed and regression lines, a line joining the cases) and diagonal
// cells with the variable's histogram and nearest-neighbour density. Drawing kind 8 paints
// everything, kind 7 only the cases whose brushing state changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/drawing_names.h"
#include "gui/shared/drawing/histogram_cell.h"

namespace korva::gui {

struct ScatterOptions {
    bool regression = false;
    bool histogram = true, normalDensity = false, statistics = false, dotPlot = false;
    int histogramFontHeight = 12;
    int knnDensity = 0;  // 1 draws the nearest-neighbour density on the diagonal
    int knnNeighbours = 5;
    int bins = 10;
    int smoothing = 5;   // neighbours of the smoothers
    int groupSymbol = 2; // symbol kind of brushed cases
    bool ellipse = false;
};

struct ScatterColours {
    ColorRef cellBackground = 0xFFFFFF, text = 0, diagonalBackground = 0xE0E0E0, regression = 0x0000FF,
             joiningLine = 0x808080, histogramFill = 0xC0C0C0, histogramPen = 0, density = 0xFF0000;
};

inline constexpr int kRepaintChanged = 7;
inline constexpr int kRepaintAll = 8;

struct ScatterScratch;

// One call of DrawScatterMatrix. Per-case spans hold one entry per case (n = active.size()).
struct ScatterRequest {
    bool sameScale = true;       // columns use the row scale entries in order
    int columnScaleOffset = 0;
    const int* columnVars = nullptr;
    const int* rowVars = nullptr;
    const std::int16_t* const* positions = nullptr;  // per variable
    // Per variable, the positions the diagonal's histograms count when they are not the drawn
    // ones (points moved apart for the eye); null: the drawn positions.
    const std::int16_t* const* histogramPositions = nullptr;
    // When set, the data's values (case c, variable v at c * histogramStride + v) whose bins the
    // diagonal's bars count, over the cases the positions show: a position rounds its value to
    // a 32600th of the range, which can move it across a bin's edge.
    const float* histogramValues = nullptr;
    std::size_t histogramStride = 0;
    // Per variable, the bins of the data's values last counted, kept by the caller between draws:
    // counted again only when the bins, the active cases or their positions differ.
    std::span<HistogramBinCache> histogramBinCache;
    std::span<const int> columnEdges, rowEdges;       // of the laid-out cells
    int marginX = 0, marginY = 0;
    int columnBase = 0, rowBase = 0;
    std::span<const ScaleEntry> scales;
    std::pair<int, int> visibleColumns{0, -1}, visibleRows{0, -1};  // first and last cell
    int brushMode = 1;             // 1: leaving the brush unbrushes, 2: keeps the group colour
    int smoothLineCount = 0;       // 0 .. 4
    std::array<int, 4> smoothLineFlags{};  // local linear, local mean, local median
    ScatterOptions options;
    std::span<const std::uint8_t> active;
    std::span<const std::int16_t> colourCodes;  // standard palette indexes
    std::span<const std::int16_t> symbolKinds;
    std::span<std::uint8_t> states;
    std::span<const std::uint8_t> groupCodes;
    ScatterColours colours;
    std::array<ColorRef, 5> smoothLineColours{};  // line i in colour i + 1
    int kind = kRepaintAll;
    bool joiningLine = false;
    std::span<const std::uint8_t> filledKinds;  // per symbol kind: drawn filled
    std::span<float> histogramResults;          // per variable
    std::span<HistogramScale> histogramScales;  // per variable: the diagonal bars' scale, when wanted
    std::span<const double> dataMaxima, dataMinima;  // per variable: values at 32600 and 0
    ScatterScratch* scratch = nullptr;  // the caller's room kept between draws; null: the call's own
};

// 0, or 1 when the point drawing cannot get its memory.
int DrawScatterMatrix(Dc& dc, const ScatterRequest& request);

// The cell information of a column and a row variable over the active cases with both
// positions: counts, means and deviations in data units, correlation, slope and intercept of
// the row on the column (and, with turning, the mean period of the turning angle). A statistic
// that cannot be formed is left empty.
std::vector<std::string> ComputeCellStatistics(int n, int columnVar, int rowVar, const std::int16_t* const* positions,
                                               std::span<const double> minimums, std::span<const double> maximums,
                                               std::span<const std::uint8_t> active, bool turning);
// The same (without the turning period) from the data's own values, value(case, variable), over
// the cases the positions show: the plotted positions round each value to a 32600th of its range.
// The values are the table's single-precision ones; the means are of the decimals they stand
// for (DecimalMean).
std::vector<std::string> ComputeCellStatisticsOfValues(int n, int columnVar, int rowVar,
                                                       const std::int16_t* const* positions,
                                                       std::span<const std::uint8_t> active,
                                                       const std::function<double(int, int)>& value);

// The 97 vertices of the 0.75 concentration ellipse of a cell (empty when it cannot be formed).
std::vector<Point> ConfidenceEllipsePoints(const std::int16_t* xPositions, const std::int16_t* yPositions,
                                           std::span<const std::uint8_t> active, const Rect& cell, int marginX,
                                           int marginY);

}  // namespace korva::gui

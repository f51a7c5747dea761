// Parts of the scatter matrix drawing shared by its files: one scatter cell's geometry, the
// point passes and the lines.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gui/shared/drawing/scatter_matrix.h"
#include "gui/shared/drawing/scatter_scratch.h"

namespace korva::gui::scatter {

// Fills the lists of the request's cases, their room kept; the grid's places no longer stand
// for a list.
void GatherCases(const ScatterRequest& r, CaseLists& lists, Occupancy& grid);

// A scatter cell being drawn: its rectangle, its variables and the pixel offsets of every case.
struct Cell {
    Rect rect;  // left, top, right (next column edge), bottom (next row edge)
    int columnVar = 0, rowVar = 0;
    std::span<const int> x, y;  // offsets from the left and from the bottom; negative: missing
    const CaseLists* cases = nullptr;
};


// The passes over the brushing states (drawing kind 7 or 8). False without memory.
bool DrawScatterPoints(Dc& dc, const ScatterRequest& r, const Cell& cell, Occupancy& grid);

// Position moments over the active cases with both positions (divisor count - 1).
struct PositionMoments {
    int count = 0;
    double meanX = 0, meanY = 0, varX = 0, varY = 0, covariance = 0;
};
PositionMoments PositionMeanVariance(const std::int16_t* x, const std::int16_t* y, std::span<const std::uint8_t> active);
// Correlation from the moments; 0 when a variance is not positive.
double PositionCorrelation(const PositionMoments& m);

// The smoothed curves and the regression line of a cell, in pixels.
struct CellLines {
    std::vector<int> columns;                // abscissa pixels of the sorted points
    std::vector<std::vector<int>> rows;      // per smooth line 0..3 (empty when not drawn)
    bool regression = false;
    double slope = 0, intercept = 0;         // of the row offset on the column offset
};

// slope' = sy / sx * slope, intercept' = sy * intercept + marginY - slope' * marginX.
void ScaleLineToPixels(double slope, double intercept, int width, int height, int marginX, int marginY,
                       double& pixelSlope, double& pixelIntercept);

void DrawConfidenceEllipse(Dc& dc, const ScatterRequest& r, const Cell& cell);
void DrawSmoothLines(Dc& dc, const ScatterRequest& r, const Cell& cell, const CellLines& lines);

}  // namespace korva::gui::scatter

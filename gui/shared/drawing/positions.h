// Plot positions: every variable of a matrix of plots is scaled to 16-bit positions 0..32600
// (-32600 missing), and positions are mapped into the pixels of a cell. Brushing with a
// rectangle and finding the case nearest to the mouse rest on the same arithmetic.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "gui/shared/column_ranges.h"
#include "gui/shared/drawing/drawing_names.h"

namespace korva::gui {

inline constexpr int kPositionScale = 32600;
inline constexpr std::int16_t kMissingPosition = -32600;

// The positions of a variable in view: offsets are MulDiv(position - minimum, size - 2 margin, range).
struct ScaleEntry {
    int range = 0;
    int minimum = 0;
};

// The cells of a matrix of plots as the cell functions read them. The column variable of cell
// column i is columnVars[columnBase + i] with scale entry scales[columnBase + i]; the row
// variable of cell row j is rowVars[rowBase + j] with scales[scaleOffset + rowBase + j].
struct MatrixCells {
    const std::int16_t* const* positions = nullptr;  // per variable, one per case
    const int* columnEdges = nullptr;
    const int* rowEdges = nullptr;
    int columnBase = 0, rowBase = 0;
    const int* columnVars = nullptr;
    const int* rowVars = nullptr;
    int scaleOffset = 0;
    const std::uint8_t* active = nullptr;  // per case; null: all
    int marginX = 0, marginY = 0;
    const ScaleEntry* scales = nullptr;
};

// Scales the flagged variables (flags null: all) of n cases x v values (case after case) to
// positions 0..scale; a constant variable goes to mid-scale. Missing values (|x| >= 1e36) get
// -32600, or with treatment 3 the position of the variable's mean. minimums and maximums get
// the data range of each variable (0 and 0 without a valid value). 1, or 0 without memory.
// known, where given, holds the ranges of the v columns of these values, which are then not
// looked for again.
int ScaleColumnsToPositions(int v, int scale, int n, const int* variableFlags, const float* values,
                            std::int16_t* const* positions, std::vector<double>& minimums,
                            std::vector<double>& maximums, int missingTreatment,
                            const ColumnRanges* known = nullptr);

// {maximum - minimum, minimum} over the flagged cases with a position >= 0 (32666 and 0 to start).
ScaleEntry PositionRange(int n, const std::int16_t* positions, const std::uint8_t* caseFlags);

int PositionToPixel(int caseIndex, const std::int16_t* positions, int cellSize, int margin, int range);

// Offsets of n positions in a cell: -32600 for a missing position, the margin for an empty range.
void PositionsToPixels(int n, int* out, const std::int16_t* positions, int cellSize, int margin, int range,
                       int minimum);
// The same offsets of the listed cases only (out and positions by case; the others left as they are).
void PositionsToPixels(std::span<const int> cases, int* out, const std::int16_t* positions, int cellSize, int margin,
                       int range, int minimum);

// The pixel of a case in a cell; 0 when the case is not shown there.
int CasePixelInCell(const MatrixCells& m, int caseIndex, int cellColumn, int cellRow, Point& out);

// Brushing states: 0 not brushed, 1 brushed, 2 left the brush, 3 entered it, 4 brushed with a
// group code.
inline constexpr std::uint8_t kNotBrushed = 0, kBrushed = 1, kLeftBrush = 2, kEnteredBrush = 3, kGroupBrushed = 4;

// Cases inside the brush [left, right) x [top, bottom) of a cell enter it (state 0, or 4 of
// another group, become 3 with the current group code); brushed ones outside leave it (1 -> 2).
// Returns the number of shown cases inside.
int BrushCellPoints(const MatrixCells& m, int n, int cellColumn, int cellRow, const Rect& brush,
                    std::uint8_t* states, std::uint8_t* groupCodes, int currentGroup);

// The shown case nearest (city-block) to the mouse in a cell, the later of equally near ones;
// -1 when none is shown. With useY false only x counts. With a case list, the cases with x in
// (band.first, band.second] (when a band is given), else those as near to the nearest case as
// it is to the mouse, are added and counted in added.
int FindNearestCase(const MatrixCells& m, int n, int mouseX, int mouseY, int cellColumn, int cellRow, bool useY,
                    const std::pair<int, int>* xBand, std::vector<std::int32_t>* cases, int& added);

long long SquaredDistance(int x1, int y1, int x2, int y2);
int CityBlockDistance(int x1, int y1, int x2, int y2);

// Rectangle and interval helpers of the cells.
// The offset from the nearest point of the rectangle's border to p.
Point NearestEdgeOffset(const Rect& r, Point p);
// r moved (inside frame) so that its nearest edge passes through p.
Rect SnapRectToPoint(const Rect& r, const Rect& frame, Point p);
// Only the edges of r that p lies on (within a pixel) move: left/right to p.x, top/bottom to p.y.
Rect SnapRectEdges(const Rect& r, Point p);
// The part of n equal parts of [low, high] that holds value (the last part ends at high + 1);
// false when value lies outside or n < 1.
bool EqualIntervalOf(int n, double low, double high, double value, double& start, double& end);
// Value and pixel at step a of d between two ends; the upper ends when a >= d.
std::pair<double, int> IntervalValue(double lowValue, double highValue, int lowPixel, int highPixel, int a, int d);

}  // namespace korva::gui

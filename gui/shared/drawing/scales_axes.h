// Scale arithmetic and the horizontal axis painters of every plot: a round tick step for a value
// range, the decimals its labels need, major and minor steps for an axis of case indexes, and
// three painters (an index axis, a value axis from a nice first tick, a value axis of equal
// intervals). They draw with the context's current font, colours and pen and keep no state.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "gui/shared/drawing/drawing_names.h"

namespace korva::gui {

// The first step t of the nice step table with count * t >= max - min (the largest, 5000000,
// when none is); start gets the first multiple of the step at or above min.
float NiceStep(float min, float max, int count, float& start);

// The first multiple of step at or above min (min itself when it is one).
float FirstTick(float min, float step);

// step, or the next coarser of 1, 2 and 5 times a power of ten, until range takes at most
// maxTicks steps: a range far wider than the table's largest step still gets few labels.
float ThinnedStep(float step, double range, int maxTicks);

// Decimals (0..5) that "%.5f" of start, start + step, ... (n values) needs once trailing zeros
// are cut; 0 when n < 1.
int CountDecimals(int n, float start, float step);

// The ticks of a value axis: from start, steps + 1 values step apart up to hi, and the decimals
// their labels need. Past the nice steps' table the step grows tenfold until at most ticks + 1
// remain, so a huge range never runs a tick loop past int.
struct AxisTicks {
    float start = 0, step = 1;
    int steps = 0, decimals = 0;
};
AxisTicks MakeAxisTicks(float lo, float hi, int ticks);

// A tick label: printf format (a "%f" form) of the value, cut to the decimals; a point left
// last is removed.
std::string FormatTickLabel(double value, int decimals, const char* format = "%.5f");

// Labels that fit between x0 and x1 with their major and minor steps (both 0 when fewer than
// two labels fit or no step of the table is wide enough).
int IndexAxisSteps(int digitWidth, int x0, int x1, double first, double last, int& major, int& minor);

// An axis of case indexes below a plot frame.
struct IndexAxis {
    int left = 0, right = 0;    // frame edges
    int pixelsPerIndex = 0;     // 0 spreads first..last over the frame
    int margin = 0;             // inner margin at both ends
    int gridTop = 0, axisY = 0; // rows of the grid lines' top and of the axis
    int major = 0, minor = 0;
    double first = 0, last = 0;
    int leftInset = 0, rightInset = 0;
    ColorRef tickColor = 0;
    bool grid = false;          // grid lines with the context's pen
    int minGridGap = 0;
    bool labels = true;
};
void DrawIndexAxis(Dc& dc, const IndexAxis& axis);

// Ticks from the nice first value upward, at most tickCount + 2, while inside the margin; grid
// lines up to gridEndY when it is positive.
void DrawXAxisNice(Dc& dc, int left, int right, int axisY, int tickCount, int margin, float step,
                   int decimals, float firstValue, float min, float max, int labelLimit, int gridEndY);

// n equal intervals from min to max; nothing for a negative n.
void DrawXAxisEqual(Dc& dc, int left, int right, int axisY, int n, int margin, int decimals, float min,
                    float max, int labelLimit);

// Upward text fitted into the box (cut with ':' when too long). Returns 1.
int FitVerticalText(Dc& dc, int left, int top, int right, int bottom, const char* text);

// A pixel coordinate from a double, bounded so that no conversion leaves the int range.
inline int BoundedPixel(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -1e8, 1e8));
}

// Where a label of the given length starting at start lies whole between low and high: moved
// as little as needed (to low when it is longer than the room).
int LabelInside(int start, int length, int low, int high);
// What the context shows: its clip, else the whole surface.
korva::ui::Rect ShownArea(const Dc& dc);
// Where axis labels stay: what the context shows less a gap, so that a label moved in from an
// edge neither touches it nor a frame drawn along it. A plot's painter clips to the plot's own
// rectangle first, so a plot among others keeps its labels to itself.
inline constexpr int kLabelEdgeGap = 2;
korva::ui::Rect LabelArea(const Dc& dc);

}  // namespace korva::gui

// A complete line, symbol or bar chart of one or more series in a rectangle: background and
// frame, a vertical caption, a horizontal axis of case indexes or x values, a vertical value
// axis with nice steps, a title, the curves and two optional reference lines. The value and x
// ranges of a plot and its pixel arrays live in a record its caller keeps, so that plots are
// drawn independently of each other.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gui/shared/series.h"
#include "gui/shared/drawing/drawing_names.h"

namespace korva::gui {

struct PlotFrame {
    std::string caption;  // written upward along the right edge of the frame
    std::string title;    // centred below the frame
    Rect outer;
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;  // outer rectangle to frame
    int marginX = 0, marginY = 0;  // frame edges to the first and last data positions
    ColorRef outerColour = 0xFFFFFF, frameColour = 0xFFFFFF, framePenColour = 0, textColour = 0,
             textBackColour = 0xFFFFFF, axisColour = 0;
    bool verticalGrid = false, horizontalGrid = false;
    int verticalTicks = 5, horizontalTicks = 5;
    int horizontalGridGap = 0, verticalGridGap = 0;
    int axisMode = 3;  // 0 no labels, 1 x values of the first curve, 3 case indexes
    int valueLabels = 1;
    std::optional<LogFont> font;  // the caption's (rotated) font; axes and title use upright copies
};

// Styles: 0 solid, 1 dashed, 2 dotted line (2 with a partner: a band), 3-5 solid line with
// diamond, triangle, circle symbols in the context's brush, 6-8 the same filled with the curve's
// colour, 9 bars only, drawn with the pen width (their baseline 1 pixel wide).
struct PlotCurve {
    std::int16_t kind = 0;  // a first curve of kind 4 numbers the index axis from the first shown index
    int count = 0;
    int first = 0, last = -1;  // indexes of the first and last stored value
    const float* values = nullptr;
    const float* xValues = nullptr;  // null: the index positions
    float missing = -9999999.0f;
    int xMultiplier = 1;
    ColorRef colour = 0, secondColour = 0;
    std::int16_t penWidth = 1, symbol = 0, style = 0;
    const PlotCurve* partner = nullptr;  // of a band (style 2)
};

struct ScaleDesc {
    float firstValue = -999999.0f;
    int firstReferenceRow = 0, secondReferenceRow = 0;  // written
    ColorRef referenceColour = 0;
    bool referenceLines = false;
    float firstReference = 0, secondReference = 0;
    bool forcedRange = false;
    float forcedMaximum = 0, forcedMinimum = 0;
    double baseValue = 0;  // its row is the baseline of bars
};

inline constexpr int kPlotLayout = 0x40;
inline constexpr int kPlotFrameAndAxes = 0x80;
inline constexpr int kPlotCurves = 0x20;

// The window of indexes drawn and what is drawn of it.
struct PlotWindow {
    int first = 0, last = 0;
    int pixelsPerIndex = 0;  // 0 fits all indexes into the frame
    int pointCount = 0;      // the callers' case count, for a fixed number of pixels per index
    int flags = kPlotLayout | kPlotFrameAndAxes | kPlotCurves;
};

// What the layout pass leaves for the painting passes of the same plot.
struct SeriesPlotState {
    float xMin = 1e36f, xMax = -1e36f, yMin = 2e36f, yMax = -2e36f;
    int axisMode = 0;
    std::vector<int> xPixels, yPixels;  // per stored value of every shown curve; -1 missing
    int baseRow = 0;
    // Inside the frame's border, where the curves are kept; set by the layout pass.
    std::optional<Rect> curveArea;
};

// Returns 0, or -1 when the pixel arrays cannot be allocated. area (when given) receives the
// rectangle (frame left + margin, frame top + 1, that left + a quarter of the inner width,
// frame bottom - 1).
int DrawSeriesPlot(Dc& dc, const PlotFrame& frame, std::span<const PlotCurve> curves, const std::uint8_t* curveFlags,
                   ScaleDesc& scale, const PlotWindow& window, SeriesPlotState& state, Rect* area = nullptr);

// The curves alone, over an existing frame; nothing is drawn outside its border.
void DrawCurves(Dc& dc, std::span<const PlotCurve> curves, const std::uint8_t* curveFlags, const SeriesPlotState& state,
                int firstShown, int lastShown);

// A curve from a series (count its length, x multiplier its option, pen width its line width,
// style its symbol kind, symbol its line style), or from the arguments without one.
PlotCurve InitPlotCurve(const CSeries* series, const float* xValues, const float* values, int count,
                        const std::pair<int, int>* range, double missing, int xMultiplier, ColorRef colour,
                        ColorRef secondColour, int penWidth, int symbol, int style);

ScaleDesc InitScaleDesc(float firstValue, ColorRef referenceColour, bool referenceLines, float firstReference,
                        float secondReference, bool forcedRange, float forcedMaximum, float forcedMinimum,
                        double baseValue);

// Supporting operations of the layout pass.
int CountCurvePoints(std::span<const PlotCurve> curves, const std::uint8_t* curveFlags);
void GetCurvesValueRange(std::span<const PlotCurve> curves, const std::uint8_t* curveFlags, float& min, float& max);
void GetCurvesXRange(std::span<const PlotCurve> curves, const std::uint8_t* curveFlags, float& min, float& max);

// Whether curve i is drawn: every curve when there are no flags.
inline bool CurveShown(const std::uint8_t* flags, std::size_t i) { return !flags || flags[i]; }

}  // namespace korva::gui

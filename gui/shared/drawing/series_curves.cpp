// Curves of a series plot: lines with their symbols, bars and bands; the curve and scale records.
#include <algorithm>
#include <optional>

#include "gui/shared/drawing/series_plot.h"
#include "gui/shared/drawing/symbols_colours.h"

namespace korva::gui {
namespace {

using korva::ui::Pen;
using korva::ui::PenStyle;
using korva::ui::SelectedPen;

constexpr int kLoneStroke = 2;  // pixels either side of a value between gaps

// The pixels of one shown curve: x from its offset, y from its offset + the first shown index.
struct CurvePixels {
    const int* x;
    const int* y;
    int points;  // that may be read from both
};

CurvePixels PixelsOf(const PlotCurve& c, const SeriesPlotState& s, int offset, int firstShown, int lastShown) {
    const int wanted = std::min(c.last, lastShown) - firstShown + 1;
    // Never beyond the curve's own values.
    const int points = std::clamp(std::min(wanted, c.count - std::max(firstShown, 0)), 0, c.count);
    const int yOffset = offset + std::max(firstShown, 0);
    return {s.xPixels.data() + offset, s.yPixels.data() + yOffset, points};
}

void Bars(Dc& dc, const PlotCurve& c, const CurvePixels& p, int n, int baseRow, int width) {
    int firstX = -1, lastX = -1;
    {
        SelectedPen pen(dc, {PenStyle::Solid, width, c.colour});
        for (int k = 0; k < n; ++k) {
            if (p.x[k] < 0 || p.y[k] < 0) continue;
            dc.move_to(p.x[k], baseRow);
            dc.line_to(p.x[k], p.y[k]);
            if (firstX < 0) firstX = p.x[k];
            lastX = p.x[k];
        }
    }
    if (firstX < 0) return;  // no bars, no baseline
    SelectedPen pen(dc, {PenStyle::Solid, 1, c.secondColour});
    dc.move_to(firstX, baseRow);
    dc.line_to(lastX, baseRow);
}

void Band(Dc& dc, const PlotCurve& c, const CurvePixels& p, const CurvePixels& partner, int n) {
    n = std::min(n, partner.points);
    auto usable = [&](int k) { return p.y[k] >= 0 && p.x[k] >= 0 && partner.y[k] != 0; };
    int k = 0;
    while (k < n && !usable(k)) ++k;
    for (int j = k + 1; j < n; ++j) {
        if (!usable(j)) continue;
        {
            SelectedPen pen(dc, {PenStyle::Solid, 1, c.colour});
            dc.move_to(p.x[j], partner.y[j]);
            dc.line_to(p.x[j], p.y[j]);
        }
        if (p.x[j - 1] >= 0 && partner.y[j - 1] >= 0) {
            SelectedPen pen(dc, {PenStyle::Solid, 1, c.secondColour});
            dc.move_to(p.x[j - 1], partner.y[j - 1]);
            dc.line_to(p.x[j], partner.y[j]);
        }
    }
}

// Whether the context paints with the pen as it is (no XOR), so painting a pixel twice is
// painting it once.
bool PaintsOver(Dc& dc) {
    const int rop = dc.set_rop2(korva::ui::kR2CopyPen);
    dc.set_rop2(rop);
    return rop == korva::ui::kR2CopyPen;
}

// The segments between points ys[0..count) of one pixel column x, painted as the one segment that
// covers the same pixels: from their lowest to their highest row, the last point left out only
// when no segment but its own reaches it (a line leaves out its end pixel). False when they do
// not form such a segment.
bool ColumnRun(Dc& dc, int x, const int* ys, int count) {
    const auto [lo, hi] = std::minmax_element(ys, ys + count);
    if (*lo == *hi) return true;  // lines of no length paint nothing
    const int last = ys[count - 1];
    bool lastCovered = false;
    for (int i = 1; i < count && !lastCovered; ++i)
        if (ys[i] != ys[i - 1] && last != ys[i]) lastCovered = last >= std::min(ys[i], ys[i - 1]) && last <= std::max(ys[i], ys[i - 1]);
    if (lastCovered) {
        dc.move_to(x, *lo);
        dc.line_to(x, *hi + 1);
    } else if (last == *hi) {
        dc.move_to(x, *lo);
        dc.line_to(x, *hi);
    } else if (last == *lo) {
        dc.move_to(x, *hi);
        dc.line_to(x, *lo);
    } else {
        return false;
    }
    return true;
}

void Line(Dc& dc, const PlotCurve& c, const CurvePixels& p, int n) {
    const PenStyle style = c.style == 1 ? PenStyle::Dash : c.style == 2 ? PenStyle::Dot : PenStyle::Solid;
    {
        SelectedPen pen(dc, {style, std::max<int>(c.penWidth, 1), c.colour});
        auto valid = [&](int k) { return p.x[k] >= 0 && p.y[k] >= 0; };
        // Many points to a pixel column (a long series in a narrow plot) go up and down the same
        // column: a thin solid line paints those runs as one segment each, the same pixels.
        int merge = style == PenStyle::Solid && c.penWidth <= 1 ? -1 : 0;  // -1: not asked yet
        for (int k = 1; k < n; ++k) {
            if (!valid(k - 1) || !valid(k)) continue;
            if (p.x[k] == p.x[k - 1] && merge != 0) {
                int end = k;
                while (end + 1 < n && valid(end + 1) && p.x[end + 1] == p.x[k]) ++end;
                if (end > k && (merge > 0 || (merge = PaintsOver(dc) ? 1 : 0) > 0) &&
                    ColumnRun(dc, p.x[k], p.y + k - 1, end - k + 2)) {
                    k = end;
                    continue;
                }
            }
            dc.move_to(p.x[k - 1], p.y[k - 1]);
            dc.line_to(p.x[k], p.y[k]);
        }
        // A value with no valid neighbour has no segment: a short stroke of the line's pen
        // marks it (the last point's own pixel alone would hide it between gaps).
        for (int k = 0; k < n; ++k) {
            const bool before = k > 0 && valid(k - 1), after = k + 1 < n && valid(k + 1);
            if (!valid(k) || before || after) continue;
            dc.move_to(p.x[k] - kLoneStroke, p.y[k]);
            dc.line_to(p.x[k] + kLoneStroke + 1, p.y[k]);
        }
    }
    if (c.style <= 2) {
        // A line leaves out its end pixel: the last point is set by itself.
        if (n > 0 && p.x[n - 1] >= 0 && p.y[n - 1] >= 0) dc.set_pixel(p.x[n - 1], p.y[n - 1], c.colour);
        return;
    }
    static constexpr int kSymbols[] = {7, 10, 15};
    const int kind = kSymbols[(c.style - 3) % 3];
    SelectedPen pen(dc, {PenStyle::Solid, 1, c.colour});
    const bool filled = c.style >= 6;
    const korva::ui::Brush previous = filled ? dc.select_brush({false, c.colour}) : korva::ui::Brush{};
    for (int k = 0; k < n; ++k)
        if (p.x[k] >= 0 && p.y[k] >= 0) DrawSymbol(dc, p.x[k], p.y[k], kind);
    if (filled) dc.select_brush(previous);
}

}  // namespace

void DrawCurves(Dc& dc, std::span<const PlotCurve> curves, const std::uint8_t* flags, const SeriesPlotState& state,
                int firstShown, int lastShown) {
    std::vector<int> offsets(curves.size(), -1);
    int offset = 0;
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (CurveShown(flags, i)) {
            offsets[i] = offset;
            offset += std::max(curves[i].count, 0);
        }
    if (static_cast<std::size_t>(offset) > state.xPixels.size() || static_cast<std::size_t>(offset) > state.yPixels.size()) return;
    // Bars reach down to the base row and a compressed axis runs past the right edge: the frame
    // keeps both, so no curve paints over the axes, their numbers or the margins.
    std::optional<korva::ui::ClippedTo> insideFrame;
    if (state.curveArea) insideFrame.emplace(dc, *state.curveArea);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (offsets[i] < 0) continue;
        const PlotCurve& c = curves[i];
        const CurvePixels p = PixelsOf(c, state, offsets[i], firstShown, lastShown);
        const int n = p.points;  // c + 1 points
        if (n <= 0) continue;
        if (c.style == 9) {
            Bars(dc, c, p, n, state.baseRow, std::max<int>(c.penWidth, 1));
            continue;
        }
        if (c.style == 2) {
            const PlotCurve* partner = nullptr;
            std::size_t at = 0;
            for (std::size_t j = 0; j < curves.size(); ++j)
                if (&curves[j] == c.partner && offsets[j] >= 0) {
                    partner = &curves[j];
                    at = j;
                }
            if (partner) Band(dc, c, p, PixelsOf(*partner, state, offsets[at], firstShown, lastShown), n - 1);
            else Bars(dc, c, p, n - 1, state.baseRow, 1);  // thin strokes under the dotted line
        }
        if (c.style < 9) Line(dc, c, p, n);
    }
}

PlotCurve InitPlotCurve(const CSeries* series, const float* xValues, const float* values, int count,
                        const std::pair<int, int>* range, double missing, int xMultiplier, ColorRef colour,
                        ColorRef secondColour, int penWidth, int symbol, int style) {
    PlotCurve c;
    c.secondColour = secondColour;
    if (series) {
        c.kind = series->kind;
        c.missing = series->missingCode;
        c.count = series->length;
        c.values = series->values.empty() ? nullptr : series->values.data();
        c.xValues = series->xValues.empty() ? xValues : series->xValues.data();
        c.first = series->first;
        c.last = series->last;
        c.xMultiplier = series->option;
        c.colour = series->colour;
        c.style = series->symbolKind;
        c.penWidth = series->lineWidth;
        c.symbol = series->lineStyle;
        // Never more values than the series holds.
        c.count = std::min<int>(c.count, static_cast<int>(series->values.size()));
        return c;
    }
    c.count = count;
    c.missing = static_cast<float>(missing);
    c.values = values;
    c.xValues = xValues;
    c.first = range ? range->first : 0;
    c.last = range ? range->second : count - 1;
    c.xMultiplier = xMultiplier;
    c.colour = colour;
    c.penWidth = static_cast<std::int16_t>(penWidth);
    c.symbol = static_cast<std::int16_t>(symbol);
    c.style = static_cast<std::int16_t>(style);
    return c;
}

ScaleDesc InitScaleDesc(float firstValue, ColorRef referenceColour, bool referenceLines, float firstReference,
                        float secondReference, bool forcedRange, float forcedMaximum, float forcedMinimum,
                        double baseValue) {
    ScaleDesc d;
    d.firstValue = firstValue;
    d.referenceColour = referenceColour;
    d.referenceLines = referenceLines;
    d.firstReference = firstReference;
    d.secondReference = secondReference;
    d.forcedRange = forcedRange;
    d.forcedMaximum = forcedMaximum;
    d.forcedMinimum = forcedMinimum;
    d.baseValue = baseValue;
    return d;
}

}  // namespace korva::gui

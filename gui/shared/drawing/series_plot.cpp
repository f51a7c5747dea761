// Series plots: the layout pass (ranges, rows and pixel arrays) and the painting of the frame,
// caption, axes and title.
#include "gui/shared/drawing/series_plot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "gui/shared/drawing/anacore_dc.h"
#include "gui/shared/drawing/scales_axes.h"
#include "gui/shared/drawing/symbols_colours.h"

namespace korva::gui {
namespace {

using korva::ui::Pen;
using korva::ui::PenStyle;

// The comparison is also false for NaN and the infinities, so these count as invalid along with
// the 1e37f that ScaleCurveToPixels uses for a curve without values.
bool Valid(float v) { return std::fabs(v) < 1e36f; }

struct Frame {
    int left, top, right, bottom, innerW, innerH;
};

// An outer rectangle 0,0,320,220 with insets 40,10,20,30 and margins 5,4 gives the frame
// 40,10,300,190, an inner width of 250 and an inner height of 172. The inner sizes are the
// distances between the first and last data positions, so they can be zero or negative;
// DrawSeriesPlot tests for that.
Frame FrameOf(const PlotFrame& f) {
    Frame r{f.outer.left + f.insetLeft, f.outer.top + f.insetTop, f.outer.right - f.insetRight,
            f.outer.bottom - f.insetBottom, 0, 0};
    // Insets wider than the outer rectangle collapse the frame to no width instead of turning it
    // inside out.
    if (r.right < r.left) r.left = r.right;
    if (r.bottom < r.top) r.top = r.bottom;
    r.innerW = r.right - 2 * f.marginX - r.left;
    r.innerH = r.bottom - r.top - 2 * f.marginY;
    return r;
}

double XValue(const PlotCurve& c, int i) { return c.xValues ? c.xValues[i] : static_cast<double>(c.first + i); }

// The row of a value: t of the range over the inner height, mid-height for an empty range.
int RowOf(double v, const Frame& fr, const PlotFrame& f, const SeriesPlotState& s) {
    // With a range of -1 to 1, value 0 gives t = 0.5; over 172 inner rows and a margin of 4 that
    // is 86 + 4 = 90 pixels above the bottom, row 100 for a bottom of 190.
    const double t = s.yMax > s.yMin ? (v - s.yMin) / (static_cast<double>(s.yMax) - s.yMin) : 0.5;
    return fr.bottom - BoundedPixel(t * fr.innerH + f.marginY);
}

// Fills c.count entries of both pixel arrays from offset on. The arrays must already have their
// size and the ranges in s must be final, as both coordinates are fractions of those ranges.
void ScaleCurveToPixels(const PlotCurve& c, const Frame& fr, const PlotFrame& f, const PlotWindow& w,
                        SeriesPlotState& s, std::size_t offset) {
    long long rightEdge = fr.right;
    if (w.pixelsPerIndex > 0) {
        // The 2 * marginX added here is taken off again in innerW, which becomes pointCount *
        // pixelsPerIndex: 100 points at 4 pixels span 400 pixels, whatever the width of the frame.
        rightEdge = fr.left + 2LL * f.marginX + static_cast<long long>(w.pointCount) * w.pixelsPerIndex;
        if (rightEdge < fr.left) rightEdge = 32765;
    }
    const double innerW = static_cast<double>(rightEdge) - 2.0 * f.marginX - fr.left;
    for (int i = 0; i < c.count; ++i) {
        int& x = s.xPixels[offset + static_cast<std::size_t>(i)];
        int& y = s.yPixels[offset + static_cast<std::size_t>(i)];
        const float v = c.values ? c.values[i] : 1e37f;
        y = Valid(v) ? fr.bottom - BoundedPixel(fr.innerH * (s.yMax > s.yMin ? (v - s.yMin) / (static_cast<double>(s.yMax) - s.yMin) : 0.5)) - f.marginY
                     : -1;
        const double xv = XValue(c, i);
        // Written as a negation so that a NaN x value is caught too. Such a point loses its row as
        // well, because a row without a position cannot be drawn.
        if (!(std::fabs(xv) < 1e36)) {
            x = y = -1;
        } else if (w.pixelsPerIndex > 0 && f.axisMode == 3) {
            // Index products in 64 bits: a long series never wraps.
            const long long at = static_cast<long long>(c.xMultiplier) * i + c.first;
            x = BoundedPixel(fr.left + f.marginX + static_cast<double>(w.pixelsPerIndex) * static_cast<double>(at));
        } else if (s.xMax > s.xMin) {
            // Fitted positions: for x values 0 to 59 over an inner width of 250, index 59 lands
            // 250 pixels right of the left margin, on the last data position.
            x = fr.left + f.marginX + BoundedPixel((xv - s.xMin) * innerW / (static_cast<double>(s.xMax) - s.xMin));
        } else {
            // No x range, as with a single point: the point goes to the first data position and
            // the division by zero is avoided.
            x = fr.left + f.marginX;
        }
    }
}

// The order of steps matters. The value range must include the forced and reference values before
// a row is computed from it, and both ranges must be known before the curves are scaled; otherwise
// rows of one plot would follow different scales.
int LayoutSeriesPlot(std::span<const PlotCurve> curves, const std::uint8_t* flags, ScaleDesc& scale, const Frame& fr,
                     const PlotFrame& f, const PlotWindow& w, SeriesPlotState& s) {
    try {
        const std::size_t total = static_cast<std::size_t>(CountCurvePoints(curves, flags));
        // Filling with -1 marks the entries as missing until ScaleCurveToPixels writes them.
        s.xPixels.assign(total, -1);
        s.yPixels.assign(total, -1);
    } catch (const std::bad_alloc&) {
        s.xPixels.clear();
        s.yPixels.clear();
        return -1;
    }
    s.axisMode = f.axisMode;
    s.curveArea = Rect{fr.left + 1, fr.top + 1, fr.right - 1, fr.bottom - 1};
    GetCurvesValueRange(curves, flags, s.yMin, s.yMax);
    // The range can grow but not shrink: a forced -1 to 1 leaves a value of 3 visible. When no
    // value was valid the bounds arrive inverted (2e36 and -2e36), and the first value passed here
    // sets both.
    auto widen = [&](float v) {
        s.yMax = std::max(s.yMax, v);
        s.yMin = std::min(s.yMin, v);
    };
    if (scale.forcedRange) {
        widen(scale.forcedMaximum);
        widen(scale.forcedMinimum);
    }
    if (scale.referenceLines) {
        widen(scale.firstReference);
        widen(scale.secondReference);
    }
    GetCurvesXRange(curves, flags, s.xMin, s.xMax);
    if (scale.referenceLines) {
        // The rows go into the caller's scale, so a later call that paints the curves without a
        // layout still finds them.
        scale.firstReferenceRow = RowOf(scale.firstReference, fr, f, s);
        scale.secondReferenceRow = RowOf(scale.secondReference, fr, f, s);
    }
    // The base value does not widen the range; a caller who wants the baseline within the data
    // rows has to make the range include it.
    s.baseRow = RowOf(scale.baseValue, fr, f, s);
    // Shown curves are packed one behind the other and hidden ones take no space. With two shown
    // curves of 12 values, the second starts at entry 12.
    std::size_t offset = 0;
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (CurveShown(flags, i)) {
            ScaleCurveToPixels(curves[i], fr, f, w, s, offset);
            offset += static_cast<std::size_t>(std::max(curves[i].count, 0));
        }
    return 0;
}

// Selects an upright copy of the frame font with the text colours; restores it all at the end.
class AxisText {
public:
    // Each setter returns the previous setting, which the member keeps for the destructor. The
    // default height counts just for a frame without a font.
    AxisText(Dc& dc, const PlotFrame& f, int defaultHeight)
        : dc_(dc), font_(dc.select_font(f.font ? CreatePlotFont(&*f.font, 0) : CreatePlotFont(nullptr, defaultHeight))),
          text_(dc.set_text_color(f.textColour)), back_(dc.set_bk_color(f.textBackColour)),
          mode_(dc.set_bk_mode(korva::ui::kTransparent)) {}
    ~AxisText() {
        dc_.set_bk_mode(mode_);
        dc_.set_bk_color(back_);
        dc_.set_text_color(text_);
        dc_.select_font(font_);
    }
    // A copy would restore the context a second time, possibly over settings made since.
    AxisText(const AxisText&) = delete;
    AxisText& operator=(const AxisText&) = delete;

private:
    Dc& dc_;
    LogFont font_;
    ColorRef text_, back_;
    int mode_;
};

// Reads curves[0] without a test, so the caller must not pass an empty span.
void HorizontalAxis(Dc& dc, const PlotFrame& f, const Frame& fr, std::span<const PlotCurve> curves, const PlotWindow& w) {
    AxisText text(dc, f, 12);
    korva::ui::SelectedPen pen(dc, {f.verticalGrid ? PenStyle::Dot : PenStyle::Solid, 1, f.axisColour});
    // A grid in label mode 0 still needs the index axis, which then draws without labels. Mode 1
    // goes to the x value branch, with or without a grid.
    if (f.axisMode == 3 || (f.verticalGrid && f.axisMode != 1)) {
        const int digit = dc.text_extent("0123456789").cx / 10 + 1;
        // Case numbers count from 1 (a first curve of kind 4 numbers from 0): both ends move,
        // so that the tick of each case stands where its value is drawn.
        const int base = curves[0].kind == 4 ? 0 : 1;
        IndexAxis a;
        // For a window of 0 to 59 the axis runs from 1 to 60, or from 0 to 59 when the first curve
        // is of kind 4.
        a.first = w.first + base;
        a.last = static_cast<double>(w.last) + base;
        IndexAxisSteps(digit, fr.left + f.marginX, fr.right - f.marginX, a.first, a.last, a.major, a.minor);
        a.left = fr.left;
        a.right = fr.right;
        a.pixelsPerIndex = w.pixelsPerIndex;
        a.margin = f.marginX;
        a.gridTop = fr.top;
        a.axisY = fr.bottom;
        a.leftInset = f.insetLeft;
        a.rightInset = f.insetRight;
        a.tickColor = f.textColour;
        a.grid = f.verticalGrid;
        a.minGridGap = f.verticalGridGap;
        a.labels = f.axisMode != 0;
        DrawIndexAxis(dc, a);
    } else if (f.axisMode == 1) {
        const PlotCurve& c = curves[0];
        // The upper limit is held at 0 because std::clamp needs ordered limits, and an empty curve
        // would give -1. The return below then keeps XValue from reading an empty array.
        const int lo = std::clamp(w.first, 0, std::max(c.count - 1, 0)), hi = std::clamp(w.last - 1, 0, std::max(c.count - 1, 0));
        if (c.count <= 0) return;
        const float min = static_cast<float>(XValue(c, lo)), max = static_cast<float>(XValue(c, hi));
        float start = 0;
        const float step = NiceStep(min, max, f.horizontalTicks, start);
        const int decimals = CountDecimals(f.horizontalTicks, start, step);
        // One tick more than there are steps: from 0 to 10 in steps of 2 there are 6.
        const int ticks = BoundedPixel((static_cast<double>(max) - start) / step) + 1;
        DrawXAxisNice(dc, fr.left, fr.right, fr.bottom, std::clamp(ticks, 0, 10000), f.marginX, step, decimals, start, min,
                      max, f.insetTop, f.verticalGrid ? fr.top : 0);
    }
}

// Works upward from the lowest tick, drawing the tick, the grid line and the label of a value
// before stepping to the next. The range comes from the state, so a layout must have run before.
void VerticalAxis(Dc& dc, const PlotFrame& f, const Frame& fr, const SeriesPlotState& s) {
    AxisText text(dc, f, 12);
    korva::ui::SelectedPen pen(dc, {f.horizontalGrid ? PenStyle::Dot : PenStyle::Solid, 1, f.axisColour});
    float v = 0;
    // A value far from the others (such as -9E9) widens the range past the table's steps: the
    // step grows so that the labels stay few.
    const float step = ThinnedStep(NiceStep(s.yMin, s.yMax, f.verticalTicks, v),
                                   static_cast<double>(s.yMax) - s.yMin, std::max(f.verticalTicks, 1));
    const bool ranged = s.yMax > s.yMin;
    // Every value equal: one tick, labelled with that value, on the row its curve is drawn at.
    v = ranged ? FirstTick(s.yMin, step) : s.yMin;
    const int n = ranged ? std::clamp(BoundedPixel((static_cast<double>(s.yMax) - v) / step), 0, 10000) : 0;
    // One tick beyond the maximum is allowed for, in case it fits into the top margin; the loop's
    // test against the frame top drops it otherwise. From 0 to 1 in steps of 0.25, n is 4 and the
    // sixth tick, 1.25, is the spare one.
    const int ticks = ranged ? n + 2 : 1;
    const int decimals = CountDecimals(n + 1, v, step);
    const int charWidth = dc.text_extent("-+123456789").cx / 11;
    int y = RowOf(v, fr, f, s);
    // Large enough for the first tick to get a grid line at any gap below 1000.
    int sinceGrid = 1000;
    int labelTop = INT_MAX;  // of the last label drawn: labels above it never overprint it
    for (int i = 0; i < ticks && y >= fr.top; ++i) {
        dc.move_to(fr.left - 4, y);
        dc.line_to(fr.left, y);
        // Counts pixels since the last grid line. With ticks 20 pixels apart and a gap of 30,
        // every second tick gets a line.
        if (f.horizontalGrid && sinceGrid > f.horizontalGridGap) {
            dc.move_to(fr.left, y);
            dc.line_to(fr.right, y);
            sinceGrid = 0;
        }
        if (f.valueLabels == 1) {
            const std::string label = FormatTickLabel(v, decimals, "%f");
            const int h = dc.text_extent(label).cy;
            // The bottom of this label must not lie below the top of the last one. The half is
            // subtracted and the full height added, so an odd height loses no pixel: height 13 at
            // row 100 covers 94 to 107.
            if (y - h / 2 + h <= labelTop) {
                // The top label near the window's edge moves down rather than being cut.
                const korva::ui::Rect shown = LabelArea(dc);
                const int top = LabelInside(y - h / 2, h, shown.top, shown.bottom);
                dc.text_out(std::max(fr.left - static_cast<int>(label.size()) * charWidth - 6, shown.left), top, label);
                // Takes the row after the move, so the next label is compared with the place where
                // this one really stands.
                labelTop = top;
            }
        }
        v = static_cast<float>(v + step);
        const int next = RowOf(v, fr, f, s);
        // Rows fall as values rise, which makes this difference the positive distance between the
        // two ticks.
        sinceGrid += y - next;
        y = next;
    }
}

void PaintFrameAndAxes(Dc& dc, const PlotFrame& f, const Frame& fr, std::span<const PlotCurve> curves,
                       const PlotWindow& w, const SeriesPlotState& s) {
    {
        korva::ui::SelectedPen pen(dc, {PenStyle::Solid, 1, f.framePenColour});
        // Only this first replaced brush is kept; the later selections replace brushes of this
        // block, and the one from before is put back at its end.
        const korva::ui::Brush previous = dc.select_brush({false, f.outerColour});
        dc.rectangle(f.outer.left, f.outer.top, f.outer.right, f.outer.bottom);
        dc.select_brush({false, f.frameColour});
        dc.rectangle(fr.left, fr.top, fr.right, fr.bottom);
        // A black border just inside the frame.
        dc.select_brush({true, 0});
        dc.select_pen({PenStyle::Solid, 1, 0});
        dc.rectangle(fr.left, fr.top, fr.right, fr.bottom);
        dc.select_brush(previous);
    }
    // A caption without a font is left out, while axes and title fall back to a default height.
    if (!f.caption.empty() && f.font) {
        const ColorRef text = dc.set_text_color(f.textColour), back = dc.set_bk_color(f.textBackColour);
        const int mode = dc.set_bk_mode(korva::ui::kTransparent);
        const LogFont font = dc.select_font(*f.font);
        V_TextOut(AsAnacoreDc(dc), fr.right, fr.top, f.outer.right, fr.bottom, f.caption.c_str());
        dc.select_font(font);
        dc.set_bk_mode(mode);
        dc.set_bk_color(back);
        dc.set_text_color(text);
    }
    // A forced range or reference lines also make this true, so a plot without valid values can
    // still show its value axis.
    const bool values = s.yMin <= s.yMax;  // at least one valid value
    // The labels stay inside the plot's own rectangle: a cell among others keeps them whole
    // instead of reaching into its neighbours, which would cut them.
    const korva::ui::ClipRect outside = dc.intersect_clip_rect(f.outer);
    if ((f.axisMode != 0 || f.verticalGrid) && !curves.empty()) HorizontalAxis(dc, f, fr, curves, w);
    if ((f.valueLabels == 1 || f.horizontalGrid) && !curves.empty() && values) VerticalAxis(dc, f, fr, s);
    // Lifted before the title, which is therefore not cut at the outer rectangle.
    dc.restore_clip(outside);
    if (!f.title.empty()) {
        AxisText text(dc, f, 16);
        const korva::ui::Size size = dc.text_extent(f.title);
        // Below the row of axis labels when there is one: frame bottom 190 and text height 13 give
        // row 205, without labels 192.
        const int y = fr.bottom + 2 + (f.axisMode != 0 ? size.cy : 0);
        dc.text_out(fr.left + (fr.right - size.cx - fr.left) / 2, y, f.title);
    }
}

}  // namespace

// Negative counts add nothing, as in the offsets of LayoutSeriesPlot. The sum is made in 64 bits
// and capped at 2^30 so that it fits the int returned.
int CountCurvePoints(std::span<const PlotCurve> curves, const std::uint8_t* flags) {
    long long total = 0;
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (CurveShown(flags, i)) total += std::max(curves[i].count, 0);
    return static_cast<int>(std::min<long long>(total, 1LL << 30));
}

void GetCurvesValueRange(std::span<const PlotCurve> curves, const std::uint8_t* flags, float& min, float& max) {
    // Both starts lie outside the bounds of Valid, so the first valid value replaces them. Without
    // one, min stays above max, which PaintFrameAndAxes reads as no values.
    min = 2e36f;
    max = -2e36f;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const PlotCurve& c = curves[i];
        if (!CurveShown(flags, i) || !c.values) continue;
        for (int k = 0; k < c.count; ++k) {
            const float v = c.values[k];
            if (v == c.missing || !Valid(v)) continue;
            min = std::min(min, v);
            max = std::max(max, v);
        }
    }
}

void GetCurvesXRange(std::span<const PlotCurve> curves, const std::uint8_t* flags, float& min, float& max) {
    min = 1e36f;
    max = -1e36f;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const PlotCurve& c = curves[i];
        if (!CurveShown(flags, i) || !c.values || c.count <= 0) continue;
        // Just the two end positions are read, not the values between them, so x values have to
        // ascend for the range to cover the curve.
        const int lo = std::clamp(c.first, 0, c.count - 1), hi = std::clamp(c.last, 0, c.count - 1);
        const double a = XValue(c, lo), b = XValue(c, hi);
        // An unusable end is skipped by itself; the other end still counts.
        if (std::fabs(a) < 1e36) min = std::min(min, static_cast<float>(a));
        if (std::fabs(b) < 1e36) max = std::max(max, static_cast<float>(b));
    }
}

// The flags choose the passes. A call without the layout flag paints from the state and the
// reference rows of an earlier call, so the caller must keep both and pass the same frame and
// curves.
int DrawSeriesPlot(Dc& dc, const PlotFrame& frame, std::span<const PlotCurve> curves, const std::uint8_t* curveFlags,
                   ScaleDesc& scale, const PlotWindow& window, SeriesPlotState& state, Rect* area) {
    const Frame fr = FrameOf(frame);
    // Written before the size test, so the caller gets a rectangle even when the frame is too
    // small to draw.
    if (area) *area = {fr.left + frame.marginX, fr.top + 1, fr.left + frame.marginX + fr.innerW / 4, fr.bottom - 1};
    if (fr.innerW <= 0 || fr.innerH <= 0) return 0;
    // A failed allocation returns before any painting, leaving the surface as it was.
    if ((window.flags & kPlotLayout) && LayoutSeriesPlot(curves, curveFlags, scale, fr, frame, window, state) < 0) return -1;
    if (window.flags & kPlotFrameAndAxes) PaintFrameAndAxes(dc, frame, fr, curves, window, state);
    if (window.flags & kPlotCurves) {
        DrawCurves(dc, curves, curveFlags, state, window.first, window.last);
        // Drawn after the curves and therefore over them, across the whole frame width.
        if (scale.referenceLines) {
            korva::ui::SelectedPen pen(dc, {PenStyle::Solid, 1, scale.referenceColour});
            for (int row : {scale.firstReferenceRow, scale.secondReferenceRow}) {
                dc.move_to(fr.left, row);
                dc.line_to(fr.right, row);
            }
        }
    }
    return 0;
}

}  // namespace korva::gui

// The axis scales of a zoom window, shown while View > Scales is on: the room they take beside
// and below the cell, and the ticks and labels of the cell's two axes in the scale font. Both
// ends of an axis are labelled with the values they stand for; the round ticks between are
// labelled where they leave room for the ends.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/plotview/mat_plot_object.h"
#include "gui/shared/drawing/scales_axes.h"
#include "gui/shared/drawing/symbols_colours.h"

namespace korva::gui {

namespace ui = korva::ui;

namespace {

constexpr int kTickLength = 4;
constexpr int kLabelGap = 2;
// Below the cell the axis painter puts a tick and a gap above each label.
constexpr int kTickAndGap = 5;
constexpr int kHistogramTextHeight = 10;
// The fullest bar's share is written with four decimals over the histogram too.
constexpr int kShareDecimals = 4;
// Room kept between two labels along an axis.
constexpr int kLabelSpacing = 4;

int CharHeightOfScale(ui::Dc& dc) { return dc.text_extent("-+123456789").cy; }

// A label of a scale: its text, the centre along the axis and its length there.
struct ScaleLabel {
    std::string text;
    int centre = 0, length = 0;
};

// The labels that stand on an axis: both ends always, then each tick's where it clears every
// label already placed.
std::vector<ScaleLabel> PlaceLabels(std::vector<ScaleLabel> placed, const std::vector<ScaleLabel>& ticks) {
    for (const ScaleLabel& t : ticks) {
        const bool clear = std::all_of(placed.begin(), placed.end(), [&](const ScaleLabel& p) {
            return std::abs(t.centre - p.centre) * 2 >= t.length + p.length + 2 * kLabelSpacing;
        });
        if (clear) placed.push_back(t);
    }
    return placed;
}

// An axis end's value rounded to the decimals it needs (never fewer than the ticks').
std::string EndLabel(double value, int decimals) {
    const int d = std::clamp(decimals, 0, 5);
    char format[8];
    std::snprintf(format, sizeof format, "%%.%df", d);
    return FormatTickLabel(value, d, format);
}

// The ends an axis labels: both, or the one value of a range without spread.
std::vector<double> AxisEnds(double lower, double upper, bool spread) {
    return spread ? std::vector<double>{lower, upper} : std::vector<double>{lower};
}

// The decimals a value takes, at most five.
int DecimalsOf(double value) { return CountDecimals(1, static_cast<float>(value), 0); }

}  // namespace

bool CMatPlotObject::ZoomedDiagonal() const {
    return !m_pColVars.empty() && !m_pRowVars.empty() && m_pColVars[0] == m_pRowVars[0];
}

void CMatPlotObject::VerticalScaleRange(double& lower, double& upper) const {
    if (ZoomedDiagonal()) {
        // The histogram's scale: from nothing to the share its bars were drawn to at their top
        // (the fullest bar's, unless the dots or the density curve stand taller).
        const size_t var = static_cast<size_t>(m_pColVars[0]);
        lower = 0;
        upper = var < m_diagShares.size() ? m_diagShares[var] : 0;
        if (var < m_diagScales.size() && m_diagScales[var].share > 0) upper = m_diagScales[var].share;
        return;
    }
    GetAxisRange(m_pRowVars[0], RowAxis(0), lower, upper);
}

int CMatPlotObject::ScaleEndDecimals(bool vertical, double value, int tickDecimals) const {
    if (vertical && ZoomedDiagonal()) return std::max(tickDecimals, std::min(kShareDecimals, DecimalsOf(value)));
    // The decimals of the variable's own values, as its smallest and largest show them.
    const size_t var = static_cast<size_t>(vertical ? m_pRowVars[0] : m_pColVars[0]);
    if (var >= m_pVarMin.size() || var >= m_pVarMax.size()) return tickDecimals;
    return std::max({tickDecimals, DecimalsOf(m_pVarMin[var]), DecimalsOf(m_pVarMax[var])});
}

ui::Size CMatPlotObject::MeasureScaleStrips(ui::Dc& dc) const {
    const ui::LogFont previous = dc.select_font(m_lfScale);
    const int height = CharHeightOfScale(dc);
    int labelWidth = 0;
    if (ZoomedDiagonal()) {
        labelWidth = dc.text_extent("0.55555").cx;
    } else {
        double lower = 0, upper = 0;
        VerticalScaleRange(lower, upper);
        const AxisTicks ticks = MakeAxisTicks(static_cast<float>(lower), static_cast<float>(upper), m_nTicksV);
        for (int k = 0; k <= ticks.steps; ++k)
            labelWidth = std::max(labelWidth,
                                  dc.text_extent(FormatTickLabel(ticks.start + k * ticks.step, ticks.decimals)).cx);
        for (double end : {lower, upper})
            labelWidth = std::max(labelWidth, dc.text_extent(EndLabel(end, ScaleEndDecimals(true, end, ticks.decimals))).cx);
    }
    dc.select_font(previous);
    return {9 + labelWidth, height + 1 + kTickAndGap};
}

void CMatPlotObject::DrawScales(ui::Dc& dc) {
    if (!HasLayout() || m_pColVars.empty() || m_pRowVars.empty() || m_pColors.size() < 16) return;
    const int left = m_pColEdges[0], right = m_pColEdges[1], top = m_pRowEdges[0], bottom = m_pRowEdges[1];
    // The strips are cleared first: the labels of an earlier range go. The one below runs from
    // the window's edge, under the row's title too.
    FillSolidRect(dc, left - m_nScaleStripW, top, left, bottom + 1, m_pColors[13]);
    FillSolidRect(dc, m_rcWindow.left, bottom + 1, right + 1, m_rcWindow.bottom, m_pColors[13]);

    const ui::LogFont previousFont = dc.select_font(m_lfScale);
    const int charHeight = CharHeightOfScale(dc);
    ui::SelectedPen pen(dc, {ui::PenStyle::Solid, 1, m_pColors[14]});
    const ui::ColorRef previousText = dc.set_text_color(m_pColors[14]);
    const ui::ColorRef previousBack = dc.set_bk_color(m_pColors[15]);
    const int previousMode = dc.set_bk_mode(ui::kTransparent);
    const unsigned previousAlign = dc.set_text_align(ui::kTaLeft | ui::kTaTop);
    const bool diagonal = ZoomedDiagonal();

    // The vertical scale, its ticks ending at the cell's left edge.
    double lower = 0, upper = 0;
    VerticalScaleRange(lower, upper);
    const int marginBottom = diagonal ? 0 : m_nMarginY;
    int marginTop = m_nMarginY;
    const size_t column = static_cast<size_t>(m_pColVars[0]);
    if (diagonal && column < m_diagScales.size() && m_diagScales[column].share > 0) {
        // The bars' own top: below the statistics band when it is shown.
        marginTop = std::clamp(m_diagScales[column].top - top, 0, bottom - top);
    } else if (diagonal) {
        marginTop = 2;
        if (m_bDiagHistograms) {
            // Below the histogram's text lines when three of them fit.
            const ui::LogFont scaleFont = dc.select_font(CreatePlotFont(nullptr, kHistogramTextHeight));
            int offset = 0;
            if (FitTextLines(dc, bottom - top, offset)) marginTop = offset;
            dc.select_font(scaleFont);
        }
    }
    const int height = bottom - top - marginBottom - marginTop;
    const bool spread = upper > lower;
    auto rowOf = [&](double v) {
        return spread ? bottom - marginBottom - static_cast<int>(height * (v - lower) / (upper - lower)) : bottom - marginBottom;
    };
    const AxisTicks ticks = MakeAxisTicks(static_cast<float>(lower), static_cast<float>(upper), m_nTicksV);
    std::vector<ScaleLabel> tickLabels;
    if (spread) {
        double value = ticks.start;
        for (int k = 0; k <= ticks.steps + 1; ++k, value += ticks.step) {
            const int y = rowOf(value);
            // Never above the scale's top: a diagonal cell's statistics stand there.
            if (y < top + std::max(m_nMarginY, marginTop)) break;
            DrawLine(dc, left - kTickLength, y, left, y);
            tickLabels.push_back({FormatTickLabel(value, ticks.decimals, "%f"), y, charHeight});
        }
    }
    std::vector<ScaleLabel> ends;
    for (double end : AxisEnds(lower, upper, spread)) {
        // A range of one value has no ticks to match: the value's own decimals.
        ends.push_back({EndLabel(end, ScaleEndDecimals(true, end, spread ? ticks.decimals : 0)), rowOf(end), charHeight});
        DrawLine(dc, left - kTickLength, rowOf(end), left, rowOf(end));
    }
    for (const ScaleLabel& l : PlaceLabels(ends, tickLabels)) {
        // Inside the strip: never up on the border line of the column's title.
        const int y = std::max(top + 1, std::min(l.centre - charHeight / 2, m_rcWindow.bottom - charHeight));
        dc.text_out(left - kTickLength - kLabelGap - dc.text_extent(l.text).cx, y, l.text);
    }

    // The horizontal scale along the cell's bottom.
    GetAxisRange(m_pColVars[0], 0, lower, upper);
    const float lo = static_cast<float>(lower), hi = static_cast<float>(upper);
    if (m_bDiagHistograms || (diagonal && m_bDiagNormal)) {
        // The bins' edges.
        const double bin = (upper - lower) / (m_nHistBins + 1);
        const int decimals = bin > 0 ? std::max(2, static_cast<int>(-std::log10(bin + 0.0000001))) : 2;
        DrawXAxisEqual(dc, left, right, bottom, m_nHistBins, m_nMarginX, decimals, lo, hi, m_nScaleStripW);
    } else {
        const bool wide = upper > lower;
        auto columnOf = [&](double v) {
            return wide ? left + m_nMarginX + BoundedPixel((right - 2.0 * m_nMarginX - left) * (v - lower) / (upper - lower))
                        : left + m_nMarginX;
        };
        const AxisTicks h = MakeAxisTicks(lo, hi, m_nTicksH);
        std::vector<ScaleLabel> columnTicks;
        double value = h.start;
        for (int i = 0; wide && i < h.steps + 3 && columnOf(value) <= right - m_nMarginX; ++i) {
            const int x = columnOf(value);
            DrawLine(dc, x, bottom, x, bottom + kTickLength);
            const std::string label = FormatTickLabel(value, h.decimals);
            columnTicks.push_back({label, x, dc.text_extent(label).cx});
            value = static_cast<float>(value + h.step);
        }
        std::vector<ScaleLabel> columnEnds;
        for (double end : AxisEnds(lower, upper, wide)) {
            const std::string label = EndLabel(end, ScaleEndDecimals(false, end, wide ? h.decimals : 0));
            columnEnds.push_back({label, columnOf(end), dc.text_extent(label).cx});
            DrawLine(dc, columnOf(end), bottom, columnOf(end), bottom + kTickLength);
        }
        const ui::Rect shown = ShownArea(dc);
        for (const ScaleLabel& l : PlaceLabels(columnEnds, columnTicks))
            dc.text_out(LabelInside(l.centre - l.length / 2, l.length, shown.left, shown.right), bottom + kTickAndGap, l.text);
    }

    dc.set_text_align(previousAlign);
    dc.set_bk_mode(previousMode);
    dc.set_bk_color(previousBack);
    dc.set_text_color(previousText);
    dc.select_font(previousFont);
}

}  // namespace korva::gui

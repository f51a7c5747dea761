// The axis scales of a zoom window, shown while View > Scales is on: the room they take beside
// and below the cell, and the ticks and labels of the cell's two axes in the scale font.
#include <algorithm>
#include <cmath>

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
constexpr float kEqualRangeStep = 0.000001f;

int CharHeightOfScale(ui::Dc& dc) { return dc.text_extent("-+123456789").cy; }

}  // namespace

bool CMatPlotObject::ZoomedDiagonal() const {
    return !m_pColVars.empty() && !m_pRowVars.empty() && m_pColVars[0] == m_pRowVars[0];
}

void CMatPlotObject::VerticalScaleRange(double& lower, double& upper) const {
    if (ZoomedDiagonal()) {
        // The histogram's scale: from nothing to the share of its fullest bar.
        const size_t var = static_cast<size_t>(m_pColVars[0]);
        lower = 0;
        upper = var < m_diagShares.size() ? m_diagShares[var] : 0;
        return;
    }
    GetAxisRange(m_pRowVars[0], RowAxis(0), lower, upper);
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
    }
    dc.select_font(previous);
    return {9 + labelWidth, height + 1 + kTickAndGap};
}

void CMatPlotObject::DrawScales(ui::Dc& dc) {
    if (!HasLayout() || m_pColVars.empty() || m_pRowVars.empty() || m_pColors.size() < 16) return;
    const int left = m_pColEdges[0], right = m_pColEdges[1], top = m_pRowEdges[0], bottom = m_pRowEdges[1];
    // The strips are cleared first: the labels of an earlier range go.
    FillSolidRect(dc, left - m_nScaleStripW, top, left, bottom + 1, m_pColors[13]);
    FillSolidRect(dc, left - m_nScaleStripW, bottom + 1, right + 1, m_rcWindow.bottom, m_pColors[13]);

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
    if (diagonal) {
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
    const AxisTicks ticks = MakeAxisTicks(static_cast<float>(lower), static_cast<float>(upper), m_nTicksV);
    const int count = upper > lower ? ticks.steps + 1 : 0;
    double value = ticks.start;
    for (int k = 0; k <= count; ++k, value += ticks.step) {
        const int y = upper > lower ? bottom - marginBottom - static_cast<int>(height * (value - lower) / (upper - lower))
                                    : bottom - marginBottom;
        if (y < top + m_nMarginY) break;
        DrawLine(dc, left - kTickLength, y, left, y);
        const std::string label = FormatTickLabel(value, ticks.decimals, "%f");
        dc.text_out(left - kTickLength - kLabelGap - dc.text_extent(label).cx, y - charHeight / 2, label);
    }

    // The horizontal scale along the cell's bottom.
    GetAxisRange(m_pColVars[0], 0, lower, upper);
    const float lo = static_cast<float>(lower), hi = static_cast<float>(upper);
    if (m_bDiagHistograms || (diagonal && m_bDiagNormal)) {
        // The bins' edges.
        const double bin = (upper - lower) / (m_nHistBins + 1);
        const int decimals = bin > 0 ? std::max(2, static_cast<int>(-std::log10(bin + 0.0000001))) : 2;
        DrawXAxisEqual(dc, left, right, bottom, m_nHistBins, m_nMarginX, decimals, lo, hi, m_nScaleStripW);
    } else if (!(upper > lower)) {
        DrawXAxisNice(dc, left, right, bottom, 1, m_nMarginX, kEqualRangeStep, CountDecimals(1, lo, kEqualRangeStep), lo,
                      lo, hi, m_nScaleStripW, 0);
    } else {
        const AxisTicks h = MakeAxisTicks(lo, hi, m_nTicksH);
        DrawXAxisNice(dc, left, right, bottom, h.steps + 1, m_nMarginX, h.step, h.decimals, h.start, lo, hi, m_nScaleStripW,
                      0);
    }

    dc.set_text_align(previousAlign);
    dc.set_bk_mode(previousMode);
    dc.set_bk_color(previousBack);
    dc.set_text_color(previousText);
    dc.select_font(previousFont);
}

}  // namespace korva::gui

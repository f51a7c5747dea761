// The graph tabs of the analysis windows.
#include "gui/ksv/views/new_graph_view.h"

#include <algorithm>
#include <cmath>

#include "gui/ksv/analysis/analysis_windows.h"
#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/plotbase/save_view_bitmap.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/font_dialog.h"

namespace korva::ksv {
namespace {

// Plots result series as curves in one view and opens further tabs on parts of them. The
// constructor takes the series out of the document's globals, and on_initial_update then derives
// the point count and the x values that the curves share; until it has run, on_draw fills the
// background and plots nothing. Printing goes through a picture: on_prepare_printing captures the
// view, on_draw stretches that picture onto the page, and on_end_printing drops it. ZoomAt copies
// a window of the series into a new array that keeps the un-zoomed positions, so the new tab can
// label its axis as the old one did.
constexpr int kLeftMargin = 52;
constexpr int kTopMargin = 8;
constexpr int kRightMargin = 12;
constexpr int kBottomMargin = 27;
constexpr int kInnerGap = 4;
constexpr ui::ColorRef kLightGrey = 0xC0C0C0;
constexpr ui::ColorRef kReferenceGreen = 0x00FF00;

bool IsCorrelation(int kind) { return kind == 4 || kind == 5; }
bool IsSpectral(int kind) { return kind >= 1 && kind <= 3; }

}  // namespace

CNewGraphView::CNewGraphView(CKsvDoc& document, QWidget* parent)
    : View(document, parent), doc_(document) {
    // The move takes the array away from the globals, so it serves one tab. The empty array made
    // below when there was none keeps the pointer non-null, which the other methods rely on
    // without checking.
    m_pGraphSeries = std::move(document.Globals().graphSeries);
    if (!m_pGraphSeries) m_pGraphSeries = std::make_unique<gui::CSeriesArray>();
    m_graphColors = {0xFFFFFF, kLightGrey, kLightGrey, 0, 0, 0};
    m_lfScale = gui::CurrentPlotSettings().fonts[gui::kLinesFontsScale];
    m_lfLabels = gui::CurrentPlotSettings().fonts[gui::kLinesFontsLabels];
}

void CNewGraphView::on_initial_update() {
    m_pX.clear();
    if (m_pGraphSeries->GetSize() == 0) {
        redraw();
        return;
    }
    // The first series sets the point count, zoom level and x scale for the whole plot; on_draw
    // cuts longer series to this count.
    const gui::CSeries& s = *m_pGraphSeries->GetAt(0);
    m_nTotal = std::max(s.length, 0);
    m_nZoomLevel = s.zoomLevel;
    m_fYMax = static_cast<float>(m_pGraphSeries->GetMaxValue(nullptr));
    m_fYMin = static_cast<float>(m_pGraphSeries->GetMinValue(nullptr));
    const bool single = m_pGraphSeries->GetSize() == 1;
    const int first = m_nZoomLevel > 0 ? s.zoomFirst : s.first;
    m_pX.resize(static_cast<size_t>(m_nTotal));
    // A series' own x values are used when it stands alone and has enough of them; the size check
    // keeps the copy inside xValues. Otherwise the points are numbered below.
    if (single && s.kind == 7 && s.xValues.size() >= static_cast<size_t>(m_nTotal)) {
        std::copy(s.xValues.begin(), s.xValues.begin() + m_nTotal, m_pX.begin());
        m_nHorizontalTicks = 11;
    } else if (single && IsSpectral(s.kind)) {
        // Frequencies from 0 to 0.5 over the un-zoomed length.
        const int m = m_nZoomLevel > 0 ? s.zoomLength : s.length;
        // With a length of 101 the step is 0.5 / 100, so point 100 lies at 0.5. A zoom starting at
        // point 40 begins at 40 * 0.005 = 0.2, because first and m come from the un-zoomed series.
        for (int i = 0; i < m_nTotal; ++i)
            m_pX[static_cast<size_t>(i)] = m > 1 ? static_cast<float>((first + i) * 0.5 / (m - 1)) : 0.0f;
        m_nHorizontalTicks = 11;
    } else {
        // Kind 4 counts from 0, the others from 1: with first at 20 the axis starts at 20 or at
        // 21.
        for (int i = 0; i < m_nTotal; ++i)
            m_pX[static_cast<size_t>(i)] = static_cast<float>(s.kind == 4 ? first + i : first + i + 1);
        m_nHorizontalTicks = 10;
    }
    // front() and back() need at least one element, so an empty series leaves the x range as it
    // was.
    if (!m_pX.empty()) m_fXMin = m_pX.front(), m_fXMax = m_pX.back();
    redraw();
}

void CNewGraphView::on_update(ui::View* sender, long hint) {
    (void)sender, (void)hint;
    // A repaint is enough, since the view owns its series and their x values do not depend on the
    // document.
    redraw();
}

gui::PlotFrame CNewGraphView::FrameFor(int width, int height) const {
    gui::PlotFrame f;
    f.outer = {0, 0, width, height};
    f.insetLeft = kLeftMargin;
    f.insetTop = kTopMargin;
    f.insetRight = kRightMargin;
    f.insetBottom = kBottomMargin;
    f.marginX = f.marginY = kInnerGap;
    f.frameColour = m_graphColors[0];
    f.outerColour = m_graphColors[1];
    // The text background shares slot 1 with the margins, so labels keep blending in after
    // OnColours changes the margin colour.
    f.textBackColour = m_graphColors[1];
    f.axisColour = m_graphColors[3];
    f.textColour = m_graphColors[4];
    f.verticalTicks = 10;
    f.horizontalTicks = m_nHorizontalTicks;
    f.axisMode = 1;
    f.font = m_lfScale;
    return f;
}

void CNewGraphView::on_draw(ui::Dc& dc) {
    if (dc.is_printing()) {
        // The page gets the picture on the screen, stretched to its width.
        if (m_hPrintDIB.empty() || m_rcScreen.width() <= 0) return;
        const int width = dc.device_caps(ui::kHorzRes) - 2;
        // The height keeps the screen's proportions: a width of 4800 with a screen of 800 by 600
        // gives 3600. The product is formed in 64 bits because it may exceed an int on a fine
        // printer, and the check above rules out division by zero.
        const int height = static_cast<int>(static_cast<long long>(width) * m_rcScreen.height() / m_rcScreen.width());
        gui::PaintDIB(dc, {0, 0, width, height}, m_hPrintDIB, m_rcScreen);
        return;
    }
    const int width = dc.device_caps(ui::kHorzRes), height = dc.device_caps(ui::kVertRes);
    // Remembered for printing, where it is the source rectangle of the captured picture and gives
    // the proportions.
    m_rcScreen = {0, 0, width, height};
    {
        ui::Pen pen = dc.select_pen({ui::PenStyle::Null, 1, 0});
        ui::Brush brush = dc.select_brush({false, m_graphColors[1]});
        dc.rectangle(0, 0, width + 1, height + 1);
        dc.select_brush(brush);
        dc.select_pen(pen);
    }
    const gui::PlotFrame frame = FrameFor(width, height);
    // Too small a plot area is only filled.
    if (width - kLeftMargin - kRightMargin <= 2 * kInnerGap + 2 || height - kTopMargin - kBottomMargin <= 2 * kInnerGap + 2)
        return;
    if (m_pGraphSeries->GetSize() == 0 || m_nTotal < 1) return;
    const gui::CSeries& s0 = *m_pGraphSeries->GetAt(0);
    gui::ScaleDesc scale;
    if (IsCorrelation(s0.kind)) {
        // For 100 underlying values the reference lines lie at 0.2 and -0.2. Without a count the
        // line value is 0 and the flag passed below is false.
        const double line = s0.computedFrom > 0 ? 2.0 / std::sqrt(static_cast<double>(s0.computedFrom)) : 0.0;
        scale = gui::InitScaleDesc(-999999.0f, kReferenceGreen, line > 0, static_cast<float>(line),
                                   static_cast<float>(-line), true, 1.0f, -1.0f, 0);
    } else {
        scale = gui::InitScaleDesc(-999999.0f, gui::GetStdColor(13), false, 0, 0, false, 0, 0, 0);
    }
    // The curves are handed pointers into m_pX and the series' values, so neither may be resized
    // before DrawSeriesPlot returns.
    std::vector<gui::PlotCurve> curves;
    for (int i = 0; i < m_pGraphSeries->GetSize(); ++i) {
        const gui::CSeries& s = *m_pGraphSeries->GetAt(i);
        // m_pX holds m_nTotal values, so a longer series must be cut to that; a shorter one keeps
        // its own length.
        const int count = std::min(s.length, m_nTotal);
        gui::PlotCurve curve = gui::InitPlotCurve(&s, m_pX.data(), s.values.data(), count, nullptr, -9999999, 1, 0, 0,
                                                  s.lineWidth, s.lineStyle, s.symbolKind);
        // A result without a colour of its own takes the standard curve colour.
        if (!s.colour) curve.colour = gui::GetStdColor(15);
        curve.secondColour = gui::GetStdColor(16);
        curve.xValues = m_pX.data();
        curve.count = count;
        curve.first = 0;
        curve.last = count - 1;
        curve.missing = -9999999.0f;
        curves.push_back(curve);
    }
    gui::PlotWindow window;
    window.first = 0;
    window.last = m_nTotal - 1;
    gui::DrawSeriesPlot(dc, frame, curves, nullptr, scale, window, m_state);
}

CNewGraphView* CNewGraphView::ZoomAt(int x, int y) {
    (void)y;
    if (!m_bZoomMode || m_nTotal < 1 || m_pGraphSeries->GetSize() == 0) return nullptr;
    const int left = kLeftMargin, right = client_width() - kRightMargin;
    // The width between the first and last point, with the margins and both inner gaps taken off
    // as in FrameFor.
    const int span = right - 2 * kInnerGap - left;
    if (span <= 0) return nullptr;
    // The inverse of the plot's x mapping. In a client 872 wide the span is 800, so with 101
    // points a click at x = 456 gives 400 * 100 / 800 = point 50. Clicks in the margins are
    // clamped to the first or last point.
    const double at = static_cast<double>(x - kInnerGap - left) * (m_nTotal - 1) / span;
    const int i = std::clamp(static_cast<int>(std::lround(at)), 0, m_nTotal - 1);
    // The window reaches an eighth of the points to either side: for point 50 of 101 that is 38 to
    // 62, or 25 points. At the ends of the series it is cut short, not shifted.
    const int w = std::max(m_nTotal / 8, 1);
    m_nZoomFirst = std::max(0, i - w);
    m_nZoomLast = std::min(m_nTotal - 1, i + w);
    const int count = m_nZoomLast - m_nZoomFirst + 1;
    auto zoomed = std::make_unique<gui::CSeriesArray>();
    for (int k = 0; k < m_pGraphSeries->GetSize(); ++k) {
        const gui::CSeries& src = *m_pGraphSeries->GetAt(k);
        auto z = std::make_unique<gui::CSeries>(src.kind, count);
        z->name = src.name;
        for (int j = 0; j < count; ++j) z->values[static_cast<size_t>(j)] = static_cast<float>(src.GetValue(m_nZoomFirst + j));
        if (src.kind == 7 && src.xValues.size() >= static_cast<size_t>(m_nZoomLast + 1))
            z->xValues.assign(src.xValues.begin() + m_nZoomFirst, src.xValues.begin() + m_nZoomLast + 1);
        z->zoomLevel = src.zoomLevel + 1;
        // A window of a zoom window is given in the un-zoomed series.
        const int base = src.zoomLevel > 0 ? src.zoomFirst : 0;
        // Point 5 of a tab that starts at 38 becomes 43. zoomLength hands on the un-zoomed length,
        // from which on_initial_update computes the frequency step.
        z->zoomFirst = base + m_nZoomFirst;
        z->zoomLast = base + m_nZoomLast;
        z->zoomLength = src.zoomLevel > 0 ? src.zoomLength : src.length;
        z->colour = src.colour;
        z->lineWidth = src.lineWidth;
        z->lineStyle = src.lineStyle;
        z->symbolKind = src.symbolKind;
        z->computedFrom = src.computedFrom;
        z->option = src.option;
        zoomed->Add(std::move(z));
    }
    std::string name = doc_.App().Frame().tab_name(*this);
    // The old prefix goes before the new one is added, so "ZM1_Name" becomes "ZM2_Name". Cutting
    // at the first underscore leaves those within the name alone.
    if (m_nZoomLevel > 0) {
        const size_t cut = name.find('_');
        if (cut != std::string::npos) name = name.substr(cut + 1);
    }
    const int level = m_pGraphSeries->GetAt(0)->zoomLevel + 1;
    // Zoom mode ends with a zoom that gets this far; the early returns above leave it as it was.
    m_bZoomMode = false;
    return AddGraphTab(doc_, *this, "ZM" + std::to_string(level) + "_" + name, std::move(zoomed));
}

void CNewGraphView::on_double_click(ui::MouseButton button, int x, int y, unsigned flags) {
    (void)flags;
    if (button == ui::MouseButton::kLeft && m_bZoomMode) ZoomAt(x, y);
}

void CNewGraphView::on_mouse_move(int x, int y, unsigned flags) {
    (void)x, (void)y, (void)flags;
    ui::set_widget_cursor(*this, m_bZoomMode ? ui::CursorKind::kCross : ui::CursorKind::kArrow);
}

bool CNewGraphView::on_prepare_printing(ui::PrintInfo& info) {
    (void)info;
    // The capture has to be made before printing starts, because on_draw has no other source for
    // the page. One already held is reused until on_end_printing clears it.
    if (m_hPrintDIB.empty()) m_hPrintDIB = gui::DibToBlock(capture());
    return true;
}

void CNewGraphView::on_print(ui::Dc& dc, int page) {
    (void)page;
    on_draw(dc);
}

void CNewGraphView::on_end_printing() { m_hPrintDIB.clear(); }

void CNewGraphView::OnScaleFont() {
    const auto font = ui::choose_font(doc_.Session(), m_lfScale);
    if (!font) return;
    m_lfScale = *font;
    invalidate();
}

void CNewGraphView::OnColours() {
    ui::UiSession& session = doc_.Session();
    std::vector<gui::CTextItem> items = {{session.strings.load(ids::kColourBackground), 0, m_graphColors[0]},
                                         {session.strings.load(ids::kColourMargins), 1, m_graphColors[1]}};
    // The dialog works on items through these pointers, so the vector must not grow from here on.
    // The values are read back after OK; a cancelled dialog leaves the plot's colours alone.
    std::vector<gui::CTextItem*> elements = {&items[0], &items[1]};
    gui::CColorsDlg dialog(session, gui::Program::Ksv);
    dialog.Exchange(elements, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    m_graphColors[0] = items[0].value;
    m_graphColors[1] = items[1].value;
    invalidate();
}

bool CNewGraphView::on_command(int id) {
    switch (id) {
        case cmd::kZoom: m_bZoomMode = !m_bZoomMode; return true;
        case cmd::kScaleFont: OnScaleFont(); return true;
        case cmd::kBasicColours: OnColours(); return true;
        case ui::kIdEditCopy: ui::copy_view_to_clipboard(*this); return true;
        case ui::kIdFileSaveAs: gui::SaveViewAsBmp(*this, doc_.Session(), doc_.Globals().bitmapDir); return true;
        default: return false;
    }
}

bool CNewGraphView::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case cmd::kZoom:
            state.enabled = true;
            state.checked = m_bZoomMode;
            return true;
        case cmd::kScaleFont:
        case cmd::kBasicColours:
        case ui::kIdEditCopy:
        case ui::kIdFileSaveAs: state.enabled = true; return true;
        default: return false;
    }
}

}  // namespace korva::ksv

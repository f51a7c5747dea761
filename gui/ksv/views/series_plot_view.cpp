// The series plots: the plot layout, paging, compression, the time-axis scale, the pictures.
#include "gui/ksv/views/series_plot_view.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/plotbase/save_view_bitmap.h"
#include "gui/ksv/series_transforms.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"

namespace korva::ksv {
namespace {

// Compress keeps the pixels per point, the total curve width and m_xRight below these bounds, all
// just under 32767, the largest 16-bit signed value.
constexpr int kStretchLimit = 32664;
constexpr int kPixelLimit = 32764;
constexpr int kAxisStep = 10;
constexpr int kAxisLimit = 32600;

// What the plotter's layout pass reads: when none of it changed, a draw reuses the pixels the
// last layout left (a scroll or a plain repaint draws only the frame and the curves).
std::vector<std::intptr_t> LayoutInputs(const std::vector<gui::PlotCurve>& curves, const gui::PlotFrame& f,
                                        const gui::PlotWindow& w) {
    // The window's first and last point are left out on purpose, since paging must not force a new
    // layout. A new input of the layout pass belongs in this list, or a draw would reuse stale
    // pixels after it changed.
    std::vector<std::intptr_t> in = {f.outer.left, f.outer.top, f.outer.right, f.outer.bottom, f.insetLeft, f.insetTop,
                                     f.insetRight, f.insetBottom, f.marginX, f.marginY, f.axisMode, w.pixelsPerIndex,
                                     w.pointCount};
    for (const gui::PlotCurve& c : curves) {
        // The arrays go in as addresses, so values changed in place compare equal; on_update
        // clears m_layoutInputs for that case. The missing-value marker goes in by its bits,
        // because a conversion to an integer would lose its fraction.
        in.insert(in.end(), {reinterpret_cast<std::intptr_t>(c.values), reinterpret_cast<std::intptr_t>(c.xValues),
                             c.count, c.first, c.last, c.xMultiplier, std::bit_cast<std::int32_t>(c.missing)});
    }
    return in;
}

}  // namespace

// The view takes its own copy of the colours and the scale font, so a later change to the shared
// settings does not reach it by itself. The copy has no bound of its own: ksvWin must not hold
// more than the five entries of m_colors.
CKsvView::CKsvView(CKsvDoc& document, QWidget* parent)
    : View(document, parent), doc_(document), scaleColour_(gui::GetStdColor(14)) {
    const auto& win = gui::CurrentPlotSettings().ksvWin;
    std::copy(win.begin(), win.end(), m_colors.begin());
    m_lfScale = gui::CurrentPlotSettings().fonts[gui::kLinesFontsScale];
}

// The list of this window: another series window of the document has its own, and may close.
CLstView* CKsvView::List() const {
    for (ui::View* v : doc_.App().Frame().views_beside(*this))
        if (auto* list = dynamic_cast<CLstView*>(v)) return list;
    // Without a list the upper plot has no series to draw, and on_command returns false for the
    // colour and font commands.
    return nullptr;
}

// COneSerVw derives from CKsvView, so the first cast matches both plots and the second is needed
// to rule the lower one out.
CKsvView* CKsvView::UpperPane() const {
    for (ui::View* v : doc_.App().Frame().views_beside(*this))
        if (auto* p = dynamic_cast<CKsvView*>(v); p && !dynamic_cast<COneSerVw*>(v)) return p;
    return nullptr;
}

CKsvView* CKsvView::LowerPane() const {
    for (ui::View* v : doc_.App().Frame().views_beside(*this))
        if (auto* p = dynamic_cast<COneSerVw*>(v)) return p;
    return nullptr;
}

// Returns indexes into m_pSeries in ascending order, each below its size, which on_draw relies on
// when it fetches them. A missing collection or list gives an empty result.
std::vector<int> CKsvView::DrawnSeries() const {
    std::vector<int> out;
    const CLstView* list = List();
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    for (int i = 0; i < count; ++i)
        if (list && list->IsShown(i)) out.push_back(i);
    return out;
}

// m_bOwnScroll starts false, so the upper plot opens without a scroll bar and takes its position
// from the lower one.
void CKsvView::on_initial_update() {
    m_nOxScale = 0;
    m_nBottomMargin = kPlotBottomMargin;
    show_scroll_bar(ui::kSbHorz, m_bOwnScroll);
    redraw();
}

// The insets leave the box of the plot: a client area of 400 by 200 gives 400 - 52 - 18 = 330
// across and 200 - 2 - 9 = 189 down, or 171 down with the time-axis scale and its margin of 27.
gui::PlotFrame CKsvView::FrameFor(int width, int height) const {
    gui::PlotFrame f;
    f.outer = {0, 0, width, height};
    f.insetLeft = kPlotLeftMargin;
    f.insetTop = kPlotTopMargin;
    f.insetRight = kPlotRightMargin;
    f.insetBottom = m_nBottomMargin;
    f.marginX = f.marginY = kPlotInnerGap;
    // Entry 1 also colours the ground behind the labels and the fill in on_draw, so the three must
    // change together.
    f.outerColour = m_colors[1];
    f.frameColour = m_colors[0];
    f.axisColour = f.textColour = m_colors[3];
    f.textBackColour = m_colors[1];
    f.verticalTicks = f.horizontalTicks = 10;
    f.axisMode = m_nOxScale > 0 ? 3 : 0;
    f.font = m_lfScale;
    return f;
}

void CKsvView::on_draw(ui::Dc& dc) {
    // A page shows the picture that on_prepare_printing took of the window; the series are not
    // drawn again at the printer's resolution.
    if (dc.is_printing()) {
        picture_.Paint(dc, gui::WindowPicture::OutputRect(dc, client_width(), client_height()));
        return;
    }
    const int width = dc.device_caps(ui::kHorzRes), height = dc.device_caps(ui::kVertRes);
    picture_.screen = {0, 0, width, height};
    {
        ui::Pen pen = dc.select_pen({ui::PenStyle::Null, 1, 0});
        ui::Brush brush = dc.select_brush({false, m_colors[1]});
        // The null pen leaves no outline, and the extra pixel each way makes the fill cover the
        // last column and row.
        dc.rectangle(0, 0, width + 1, height + 1);
        dc.select_brush(brush);
        dc.select_pen(pen);
    }
    const std::vector<int> drawn = DrawnSeries();
    std::vector<gui::PlotCurve> curves;
    int first = 0, last = -1;
    for (int i : drawn) {
        const gui::CSeries& s = *doc_.m_pSeries->GetAt(i);
        curves.push_back(gui::InitPlotCurve(&s, nullptr, nullptr, s.length, nullptr, -9999999, 1, gui::GetStdColor(15),
                                            gui::GetStdColor(19), s.lineWidth, s.lineStyle, s.symbolKind));
        // The first curve sets the range. Otherwise the starting 0 would win the minimum, and a
        // lone series over 12 to 40 would be laid out from 0.
        if (curves.size() == 1) first = s.first, last = s.last;
        first = std::min(first, s.first);
        last = std::max(last, s.last);
    }
    // With no curves only the ground is painted, and the total, the page and the scroll bar stay
    // as the last draw left them.
    if (!curves.empty()) {
        gui::PlotFrame frame = FrameFor(width, height);
        const int plotWidth = width - kPlotLeftMargin - kPlotRightMargin;
        m_nTotal = std::max(last - first + 1, 1);
        if (m_nStretch > 0) {
            // Points sit at both ends of the gaps, hence the + 1: a plot width of 330 at 5 pixels
            // per point gives 322 / 5 = 64 gaps and 65 points.
            m_nPage = std::min((plotWidth - 2 * kPlotInnerGap) / m_nStretch + 1, m_nTotal);
        } else {
            // All points fit, so an offset left from a stretched axis has to go.
            m_nFirst = 0;
            m_nPage = m_nTotal;
        }
        // The page ends with the data: with 120 points and an offset of 100, a page of 65 shrinks
        // to 20. The lower bound of 1 also covers a window too narrow for its margins.
        m_nPage = std::max(std::min(m_nPage, m_nTotal - m_nFirst), 1);
        // Zero means the edge was not taken yet. The first draw with curves sets it, 378 for a
        // width of 400, and Compress uses it as its floor.
        if (m_xRightFirst == 0) m_xRight = m_xRightFirst = width - kPlotRightMargin - kPlotInnerGap;
        UpdateScrollBar();
        gui::ScaleDesc scale = gui::InitScaleDesc(-999999.0f, scaleColour_, false, 0, 0, false, 0, 0, 0);
        gui::PlotWindow window;
        // m_nFirst counts from the earliest point of the drawn series, while the plotter wants
        // series indexes: a range starting at 12, an offset of 3 and a page of 20 give 15 to 34.
        window.first = first + m_nFirst;
        window.last = first + m_nFirst + m_nPage - 1;
        window.pixelsPerIndex = m_nStretch;
        window.pointCount = m_nTotal;
        std::vector<std::intptr_t> inputs = LayoutInputs(curves, frame, window);
        // Equal inputs limit the draw to the frame, axes and curves, which then use the layout
        // kept in m_state.
        if (inputs == m_layoutInputs) window.flags = gui::kPlotFrameAndAxes | gui::kPlotCurves;
        // Only a draw that returns 0 records its inputs. After any other result the list is empty,
        // which never equals a real one with its 13 or more entries, so the next draw does the
        // layout again.
        m_layoutInputs = gui::DrawSeriesPlot(dc, frame, curves, nullptr, scale, window, m_state) == 0
                             ? std::move(inputs)
                             : std::vector<std::intptr_t>{};
    }
    // Drawn last to lie over the plot. It is part of the window, so a picture taken while the view
    // is active shows it too.
    if (m_bActive) {
        ui::Pen pen = dc.select_pen({ui::PenStyle::Solid, 1, kActiveLineColour});
        dc.move_to(0, 0);
        dc.line_to(width, 0);
        dc.select_pen(pen);
    }
}

// The range ends at the last full page: 120 points with a page of 65 scroll from 0 to 55.
void CKsvView::UpdateScrollBar() {
    if (!m_bOwnScroll) return;
    set_scroll_range(ui::kSbHorz, 0, std::max(m_nTotal - m_nPage, 0));
    set_scroll_pos(ui::kSbHorz, m_nFirst);
}

// Works with the page and total of the last draw, so a change of stretch or data counts here only
// after a repaint.
void CKsvView::Page(int code, int position) {
    int first = m_nFirst;
    switch (code) {
        case ui::kSbLineUp: --first; break;
        case ui::kSbLineDown: ++first; break;
        case ui::kSbPageUp: first -= m_nPage; break;
        case ui::kSbPageDown: first += m_nPage; break;
        case ui::kSbThumbPosition: first = position; break;
        case ui::kSbTop: first = 0; break;
        case ui::kSbBottom: first = m_nTotal - m_nPage; break;
        default: return;  // tracking and the end of scrolling change nothing
    }
    // With 120 points and a page of 65, a page down from 30 asks for 95 and stops at 55.
    m_nFirst = std::clamp(first, 0, std::max(m_nTotal - m_nPage, 0));
    // Set here as well because on_draw updates the bar only when it has curves.
    if (m_bOwnScroll) set_scroll_pos(ui::kSbHorz, m_nFirst);
    redraw();
}

void CKsvView::on_scroll(int bar, int code, int position) {
    if (bar == ui::kSbHorz) Page(code, position);
}

void CKsvView::Compress(long hint) {
    const int before = m_nStretch;
    if (hint == kHintCompressRight) {
        // The product is taken in 64 bits so that it cannot overflow. For 120 points the test
        // allows 271 pixels per point: 120 * 271 + 60 = 32580 is below 32644, while 272 gives
        // 32700.
        if (static_cast<long long>(m_nTotal) * (m_nStretch + 1) + 2 * kPlotInnerGap + kPlotLeftMargin < kPixelLimit - m_nTotal)
            ++m_nStretch;
        if (m_xRight <= kAxisLimit) m_xRight += kAxisStep;
    } else {
        m_xRight = std::max(m_xRight - kAxisStep, m_xRightFirst);
        // The step from 1 to 0 returns to the fitted width, where on_draw shows all points.
        if (m_nStretch > 0) --m_nStretch;
    }
    // For a single point the pixel test would let the stretch pass this limit, and the axis then
    // falls back to the fitted width.
    if (m_nStretch < 0 || m_nStretch > kStretchLimit) m_nStretch = 0;
    if (m_nStretch != before && !DrawnSeries().empty()) redraw();
}

void CKsvView::on_update(ui::View* sender, long hint) {
    // Only the series list speaks to the plots; a changed collection lays them out anew.
    if (!sender) {
        // The arrays may hold new values at the old addresses, which the comparison in on_draw
        // cannot notice.
        m_layoutInputs.clear();
        redraw();
        return;
    }
    // Other windows of the same document have lists of their own, and their choices must not move
    // this plot.
    if (sender != List()) return;
    if (hint == kHintCompressRight || hint == kHintCompressLeft) {
        Compress(hint);
        return;
    }
    if (hint >= 0 && hint <= kHintToggled) redraw();
}

void CKsvView::on_activate_view(bool active, ui::View* activated, ui::View* deactivated) {
    (void)activated, (void)deactivated;
    if (m_bActive == active) return;
    m_bActive = active;
    redraw();
}

// The scale mode and the bottom margin both count among the layout inputs, so the redraw lays the
// plot out anew.
void CKsvView::ToggleTimeScale() {
    if (m_nOxScale <= 0) {
        m_nOxScale = 3;
        m_nBottomMargin = kPlotBottomWithScale;
    } else {
        // 27 / 3 = 9 gives kPlotBottomMargin back; the two constants have to keep this ratio.
        m_nBottomMargin /= 3;
        m_nOxScale = 0;
    }
    redraw();
}

// Either plot can take the commands for both, as the target is looked up by pane and not by the
// receiver. A pane that is not there still counts as handled.
bool CKsvView::on_command(int id) {
    ui::UiSession& session = doc_.Session();
    switch (id) {
        case cmd::kOxScaleLower:
            if (CKsvView* lower = LowerPane()) lower->ToggleTimeScale();
            return true;
        case cmd::kOxScaleUpper:
            if (CKsvView* upper = UpperPane()) upper->ToggleTimeScale();
            return true;
        case cmd::kOwnScrollUpper:
            if (CKsvView* upper = UpperPane()) {
                upper->m_bOwnScroll = !upper->m_bOwnScroll;
                upper->show_scroll_bar(ui::kSbHorz, upper->m_bOwnScroll);
                if (!upper->m_bOwnScroll) {
                    // Without its own bar the upper plot falls in line with the lower one at once,
                    // not at the next scroll.
                    if (CKsvView* lower = LowerPane()) upper->m_nFirst = lower->m_nFirst;
                }
                upper->redraw();
            }
            return true;
        case cmd::kBasicColours:
        case cmd::kSaveColours:
        case cmd::kScaleFont:
            // The series list carries these for the two plots.
            return List() && List()->on_command(id);
        case ui::kIdEditCopy: picture_.CopyToClipboard(*this); return true;
        case ui::kIdFileSaveAs: gui::SaveViewAsBmp(*this, session, doc_.Globals().bitmapDir); return true;
        default: return false;
    }
}

bool CKsvView::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case cmd::kOxScaleLower: {
            const CKsvView* lower = LowerPane();
            state.enabled = lower != nullptr;
            state.checked = lower && lower->m_nOxScale > 0;
            return true;
        }
        case cmd::kOxScaleUpper:
        case cmd::kOwnScrollUpper: {
            const CKsvView* upper = UpperPane();
            state.enabled = upper != nullptr;
            state.checked = upper && (id == cmd::kOxScaleUpper ? upper->m_nOxScale > 0 : upper->m_bOwnScroll);
            return true;
        }
        // The list decides whether there are colours to save, so its answer is passed on.
        case cmd::kSaveColours: return List() && List()->on_update_command(id, state);
        case cmd::kBasicColours:
        case cmd::kScaleFont:
        case ui::kIdEditCopy:
        case ui::kIdFileSaveAs: state.enabled = true; return true;
        default: return false;
    }
}

bool CKsvView::on_prepare_printing(ui::PrintInfo& info) {
    (void)info;
    // The capture must come before the first page, because on_draw paints nothing but this picture
    // while printing. on_end_printing releases it, and the next print takes a new one.
    return picture_.Capture(*this);
}

void CKsvView::on_end_printing() { picture_.Release(); }

COneSerVw::COneSerVw(CKsvDoc& document, QWidget* parent) : CKsvView(document, parent) {
    scaleColour_ = gui::GetStdColor(13);
}

// Does not call the base version, which would switch the time-axis scale off and set the small
// margin.
void COneSerVw::on_initial_update() {
    m_nSeries = 0;
    m_bOwnScroll = true;
    m_nOxScale = 3;
    m_nBottomMargin = kPlotBottomWithScale;
    show_scroll_bar(ui::kSbHorz, true);
    redraw();
}

// The base class draws through this override, so one index or none is all that tells the lower
// plot from the upper. An m_nSeries of -1 stands for no series.
std::vector<int> COneSerVw::DrawnSeries() const {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (m_nSeries < 0 || m_nSeries >= count) return {};
    const gui::CSeries& s = *doc_.m_pSeries->GetAt(m_nSeries);
    // A series without a valid value draws an empty frame.
    if (!HasValidValue(s))
        return {};
    return {m_nSeries};
}

void COneSerVw::on_draw(ui::Dc& dc) {
    CKsvView::on_draw(dc);
    if (dc.is_printing()) return;
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    // The base draw has left only the ground here, as DrawnSeries is empty. With no current series
    // at all the pane stays blank, without a frame.
    if (m_nSeries >= 0 && m_nSeries < count && !HasValidValue(*doc_.m_pSeries->GetAt(m_nSeries))) {
        const int width = dc.device_caps(ui::kHorzRes), height = dc.device_caps(ui::kVertRes);
        gui::PlotFrame frame = FrameFor(width, height);
        gui::ScaleDesc scale = gui::InitScaleDesc(-999999.0f, scaleColour_, false, 0, 0, false, 0, 0, 0);
        gui::PlotWindow window;
        m_layoutInputs.clear();  // this layout of no curve replaces the last one
        gui::DrawSeriesPlot(dc, frame, {}, nullptr, scale, window, m_state);
    }
}

void COneSerVw::on_update(ui::View* sender, long hint) {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (!sender) {
        // The collection changed: a deleted current series leaves the plot on a valid one, or
        // blank when none is left.
        m_layoutInputs.clear();
        if (m_nSeries >= count) m_nSeries = count > 0 ? 0 : -1;
        redraw();
        return;
    }
    if (sender != List()) return;
    // This test runs before the base class sees the hint, so the compression hints must lie
    // outside this range or they would be read as series indexes.
    if (hint >= 0 && hint < kHintToggled) {
        // An index may arrive with the series count added: with 3 series, hints 1 and 4 both mean
        // series 1, while 7 becomes 4 and is turned down below.
        const int index = static_cast<int>(hint >= count ? hint - count : hint);
        if (index >= 0 && index < count && index != m_nSeries) {
            m_nSeries = index;
            m_nFirst = 0;
            // m_nWarned holds only the last index announced, so a return to that series stays
            // silent until another one has been announced.
            if (DrawnSeries().empty() && m_nWarned != index) {
                // Told once when the series becomes the current one, never from a paint.
                m_nWarned = index;
                ui::message_box(doc_.Session(), doc_.Session().strings.load(ids::kNoValidValues),
                                doc_.Session().strings.load(ids::kAppTitle), ui::kMbOk);
            }
        }
        redraw();
        return;
    }
    // Compression and kHintToggled are handled as in the upper plot.
    CKsvView::on_update(sender, hint);
}

void COneSerVw::on_scroll(int bar, int code, int position) {
    if (bar != ui::kSbHorz) return;
    Page(code, position);
    // The upper plot follows unless it pages by its own bar.
    CKsvView* upper = UpperPane();
    if (upper && !upper->m_bOwnScroll) {
        // Copied even when the upper plot is empty, so that a series checked later appears at the
        // same offset.
        upper->m_nFirst = m_nFirst;
        if (!upper->DrawnSeries().empty()) upper->redraw();
    }
}

}  // namespace korva::ksv

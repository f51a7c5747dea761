/*
 * Shows one matrix of the document at a time as a 3D histogram that can be turned, stretched,
 * moved and scrolled. Choosing a matrix builds a new chart. The handlers of the two bars and of
 * the menu change that chart's fields and ask for a repaint, which comes back through the plot
 * object to DrawPicture. There the chart's reach is measured when needed, the scroll bars are set
 * from it and the chart is drawn off screen. There may be no chart, so the code that uses it
 * checks for null first. Fonts and colours go to the current plot settings at once, while writing
 * them to the settings file is a command of its own.
 */
#include "gui/plotview/hist3d_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/plotview/hist3d_doc.h"
#include "gui/plotview/hist3d_picture.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/font_dialog.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/message_beep.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui {

namespace ui = korva::ui;
namespace ids = hist3d_ids;
namespace cmd = plotview_ids;

namespace {

// In radians, as the limits in OnBarScroll are built from pi.
constexpr float kTurnStep = 0.02f;
// kStretchDown is both the step down and the smallest stretch that may still be stepped down. The
// steps differ in size, so one up and one down do not cancel: 1.0 goes to 1.1 and then to 1.05.
constexpr float kStretchDown = 0.05f, kStretchUp = 0.1f, kStretchTop = 3.0f;
// In pixels. The limit is tested before a step is added, so a move of 100 still becomes 102 and
// stops there.
constexpr int kMoveStep = 2, kMoveLimit = 100;

// The view's one plot object: it hands the screen picture and the view's scroll bars back.
class Hist3dPicture : public CPlotObject {
public:
    // Null until the view's constructor has set it and again once its destructor runs; the
    // callbacks do nothing then.
    C3DHistView* view = nullptr;
    void Draw(ui::Dc& dc) override {
        if (view) view->DrawPicture(dc);
    }
    void OnHScroll(int code, int position) override {
        if (view) view->OnViewScroll(ui::kSbHorz, code, position);
    }
    void OnVScroll(int code, int position) override {
        if (view) view->OnViewScroll(ui::kSbVert, code, position);
    }
    bool HomeEndTakeBothBars() const override { return false; }
};

// The factory ignores its arguments and leaves the picture without its view; the constructor of
// C3DHistView fills that in afterwards.
PlotObjectFactory PictureFactory() {
    return [](int, CViewGeneral&) { return std::make_unique<Hist3dPicture>(); };
}

// What decides where the chart is laid out for a client area of w x h: its matrix, size, fonts,
// options and colours (the controls that turn, stretch and move it do not, nor a scroll
// position).
std::string LayoutKey(const C3DHistChart& chart, int matrix, int w, int h) {
    std::string key;
    // The comma keeps neighbouring numbers apart: without it 1, 23 and 12, 3 would give the same
    // key.
    const auto add = [&](long long v) {
        key += std::to_string(v);
        key += ',';
    };
    for (const long long v : {static_cast<long long>(matrix), static_cast<long long>(w), static_cast<long long>(h)}) add(v);
    for (const ui::LogFont* f : {&chart.m_lfScale, &chart.m_lfLabels}) {
        for (const long long v : {f->lfHeight, f->lfWidth, f->lfEscapement, f->lfOrientation, f->lfWeight}) add(v);
        for (const long long v : {f->lfItalic, f->lfUnderline, f->lfStrikeOut}) add(v);
        // Stops at the terminator, so leftover bytes behind a shorter name do not change the key,
        // and at the array's size for a name that fills it.
        key.append(f->lfFaceName, strnlen(f->lfFaceName, sizeof f->lfFaceName));
        key += ',';
    }
    for (const int flag : {chart.m_bWalls, chart.m_bScale, chart.m_bLabels, chart.m_bDiagonals, chart.m_bSymmetric, chart.m_bFlatten})
        add(flag);
    for (const ui::ColorRef c : chart.m_colors) add(c);
    return key;
}

// What decides, beside the layout, where the chart draws: its turn, stretches and move.
std::string ControlsKey(const C3DHistChart& chart) {
    const Hist3dControls& k = chart.m_controls;
    char controls[128];
    // %a writes a float exactly, so even the smallest change of a stretch or the angle gives
    // another key and a new measurement.
    std::snprintf(controls, sizeof controls, "%a,%a,%a,%d,%d,", k.colStretch, k.rowStretch, k.angle, k.dx, k.dy);
    return controls;
}

std::vector<std::string> LabelNames(const std::vector<MatrixLabel>& labels) {
    std::vector<std::string> names;
    names.reserve(labels.size());
    for (const MatrixLabel& l : labels) names.push_back(l.label);
    return names;
}

}  // namespace

C3DHistView::C3DHistView(ui::Document& document, ui::UiSession& session, PlotviewRecord& record)
    : CViewGeneral(document, session, kHist3dViewKind, PictureFactory(), {}, record.g_strBitmapDir),
      session_(session),
      record_(record),
      m_wndBar(*this) {
    // The cast relies on PictureFactory having been handed to the base class, which makes this
    // view's object with it.
    static_cast<Hist3dPicture*>(Object())->view = this;
}

C3DHistView::~C3DHistView() {
    // The bars go with the child window; the picture object must not reach a half-gone view.
    if (auto* picture = static_cast<Hist3dPicture*>(Object())) picture->view = nullptr;
}

// The cast is unchecked: this view may only be opened on a C3DHstDoc.
C3DHstDoc& C3DHistView::Doc() const { return static_cast<C3DHstDoc&>(document()); }

void C3DHistView::Repaint() { redraw(); }

// Builds a fresh chart, so the turn, stretches and move of the previous matrix are not carried
// over. An index out of range leaves the present chart as it is. m_nCurrent, which is part of the
// layout key, is the caller's to set.
void C3DHistView::SelectMatrix(int k) {
    const C3DHstDoc& doc = Doc();
    if (k < 0 || k >= doc.MatrixCount()) return;
    // The old chart points at the two label vectors changed below, so it goes first.
    m_pChart.reset();
    const MatrixRecord& m = doc.Matrix(k);
    const MatrixDesc& d = m.desc;
    const char kind = d.labelKind;
    // Label kind '1' names the columns only, giving ROW1, ROW2 and so on for the rows of a type 3
    // matrix; '2' names both sides. Columns without any names are numbered too.
    m_colLabels = (kind == '1' || kind == '2') && !d.colLabels.empty() ? LabelNames(d.colLabels) : NumberedLabels("COL%d", d.cols);
    m_rowLabels.clear();
    if (d.type == 3)
        m_rowLabels = (kind == ' ' || kind == '0' || kind == '2') ? LabelNames(d.rowLabels) : NumberedLabels("ROW%d", d.rows);
    m_pChart = std::make_unique<C3DHistChart>(session_.strings, d.cols, d.rows, m.values.matrix);
    // The chart keeps pointers, not copies: the vectors must stay unchanged for as long as it is
    // in use.
    m_pChart->m_pColLabels = &m_colLabels;
    // Only type 3 has rows of its own. Any other type counts as symmetric, and its column labels
    // serve both sides.
    m_pChart->m_pRowLabels = d.type == 3 ? &m_rowLabels : &m_colLabels;
    m_pChart->m_bSymmetric = d.type == 3 ? 0 : 1;
}

// Call it after each change of chart, since what may be turned depends on the matrix. A single row
// or column cannot be turned.
void C3DHistView::EnableRotation() {
    ui::ControlSet* c = m_wndBar.Controls();
    if (!c || !m_pChart) return;
    const bool turn = m_pChart->m_nCols > 1 && m_pChart->m_nRows > 1;
    c->enable(ids::kRotateGroup, turn);
    c->enable(ids::kTurn, turn);
    // Diagonals only mean something for a square symmetric matrix.
    const bool symmetric = m_pChart->m_bSymmetric != 0;
    c->enable(ids::kDiagonals, symmetric);
    if (!symmetric) c->set_checked(ids::kDiagonals, false);
}

void C3DHistView::on_initial_update() {
    show_scroll_bar(ui::kSbHorz);
    show_scroll_bar(ui::kSbVert);
    m_nCurrent = 0;
    // Before the bars, because EnableRotation below needs both the chart and the left bar's
    // controls.
    SelectMatrix(0);
    if (ui::MainFrame* frame = Frame()) {
        if (m_wndBar.Create(*frame)) {
            m_pListBar = std::make_unique<C3DHistListBar>(*this);
            // A list that cannot be made is dropped, so ListBar() returns null and the window
            // works without it.
            if (!m_pListBar->Create(*frame, Doc().Matrices())) m_pListBar.reset();
        }
        frame->set_caption(*this, kHist3dCaption);
    }
    EnableRotation();
    CViewGeneral::on_initial_update();
}

void C3DHistView::on_update(ui::View* sender, long hint) {
    (void)sender;
    // The hint carries two 16-bit numbers, and only a low one of 0 repaints: 0x00020000 gives low
    // 0, high 2 and a repaint, 0x00020001 gives low 1 and none.
    m_nHintLow = static_cast<int>(hint & 0xFFFF);
    m_nHintHigh = static_cast<int>((hint >> 16) & 0xFFFF);
    if (m_nHintLow == 0) Repaint();
}

void C3DHistView::OnSelectMatrix(int k) {
    if (k < 0 || k >= Doc().MatrixCount()) return;
    m_nCurrent = k;
    SelectMatrix(k);
    // Set before UpdateData, so that a box cleared for the previous matrix is checked again for
    // this one.
    m_wndBar.m_bLabels = m_wndBar.m_bWalls = m_wndBar.m_bScale = 1;
    m_wndBar.UpdateData(true);
    EnableRotation();
    Repaint();
}

// Copies all four flags whichever box was clicked, so the bar's members must be current before the
// call. The flags belong to the layout key: a toggle measures the chart again and scrolls back to
// its first drawn pixel.
void C3DHistView::OnCheckBoxes() {
    if (!m_pChart) return;
    m_pChart->m_bWalls = m_wndBar.m_bWalls;
    m_pChart->m_bScale = m_wndBar.m_bScale;
    m_pChart->m_bLabels = m_wndBar.m_bLabels;
    m_pChart->m_bDiagonals = m_wndBar.m_bDiagonals;
    Repaint();
    EnableRotation();
}

void C3DHistView::OnBarScroll(int id, int code) {
    if (!m_pChart) return;
    Hist3dControls& k = m_pChart->m_controls;
    const float pi = 4 * std::atan(1.0f);
    const bool less = code == ui::kSbLineUp || code == ui::kSbPageUp;
    const bool more = code == ui::kSbLineDown || code == ui::kSbPageDown;
    bool changed = false;
    // Tests the limit before adding, so a value can end up to one step past it. The result tells
    // whether a step was taken, which decides the beep below.
    auto step = [&changed](bool allowed, auto& value, auto by) {
        if (!allowed) return false;
        value += by;
        changed = true;
        return true;
    };
    switch (id) {
        case ids::kTurn:
            // Only the line codes turn; page codes are ignored. The angle stops at the first value
            // at or past about -2.94 or 6.18.
            if (code == ui::kSbLineUp) step(k.angle > -pi + 0.2f, k.angle, -kTurnStep);
            if (code == ui::kSbLineDown) step(k.angle < 2 * pi - 0.1f, k.angle, kTurnStep);
            break;
        case ids::kColStretch:
            if (less) step(k.colStretch >= kStretchDown, k.colStretch, -kStretchDown);
            // Beeps for each step taken, not at the limit: from 1.0 there are 21 steps, the last
            // from about 3.0 to 3.1.
            if (more && step(k.colStretch <= kStretchTop, k.colStretch, kStretchUp)) ui::message_beep(session_);
            break;
        case ids::kRowStretch:
            if (less) step(k.rowStretch >= kStretchDown, k.rowStretch, -kStretchDown);
            if (more) step(k.rowStretch <= kStretchTop, k.rowStretch, kStretchUp);
            break;
        case ids::kMoveX:
            if (less) step(k.dx >= -kMoveLimit, k.dx, -kMoveStep);
            if (more) step(k.dx <= kMoveLimit, k.dx, kMoveStep);
            break;
        case ids::kMoveY:
            if (less) step(k.dy >= -kMoveLimit, k.dy, -kMoveStep);
            if (more && step(k.dy <= kMoveLimit, k.dy, kMoveStep)) ui::message_beep(session_);
            break;
        default: break;
    }
    // At a limit nothing changed, and the costly repaint is spared.
    if (changed) Repaint();
}

void C3DHistView::OnStart() {
    if (!m_pChart) return;
    // Only the turn is undone; stretches and move stay, and so does the scroll position, as the
    // layout key is the same.
    m_pChart->m_controls.angle = 0;
    Repaint();
}

void C3DHistView::OnColors() {
    if (!m_pChart) return;
    // The dialog works on pointers to the chart's own elements, which must not be moved while it
    // is open.
    std::vector<CTextItem*> elements;
    for (CTextItem& e : m_pChart->m_colorElems) elements.push_back(&e);
    CColorsDlg dialog(session_, Program::Plotview, this);
    dialog.Exchange(elements, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    auto& colors = CurrentPlotSettings().hist3d;
    // The element's index, not its place in the list, picks the colour in the settings; an index
    // outside the colours is skipped. The settings are filled before the chart reloads.
    for (const CTextItem& e : m_pChart->m_colorElems)
        if (e.index >= 0 && e.index < kHist3dColorCount) colors[static_cast<size_t>(e.index)] = e.value;
    m_pChart->ReloadColors();
    m_bColorsSaved = 0;  // a change waits for Save Colors
    Repaint();
}

void C3DHistView::OnFontScales() {
    if (!m_pChart) return;
    const auto font = ui::choose_font(session_, m_pChart->m_lfScale);
    if (!font) return;
    // Chart and settings change together, and a cancelled dialog has left both alone.
    m_pChart->m_lfScale = CurrentPlotSettings().fonts[kHist3dFontsScale] = *font;
    m_bScaleFontSaved = 0;
    Repaint();
}

void C3DHistView::OnFontLabels() {
    if (!m_pChart) return;
    const auto font = ui::choose_font(session_, m_pChart->m_lfLabels);
    if (!font) return;
    m_pChart->m_lfLabels = CurrentPlotSettings().fonts[kHist3dFontsLabels] = *font;
    m_bLabelFontSaved = 0;
    Repaint();
}

void C3DHistView::OnSaveFonts() {
    if (!m_pChart) return;
    QtReaderUi ui(session_, Program::Plotview);
    PlotSettings& settings = CurrentPlotSettings();
    SaveFontSection(FontSectionName(kHist3dFontsLabels), m_pChart->m_lfLabels, false, ui);
    settings.fonts[kHist3dFontsLabels] = m_pChart->m_lfLabels;
    SaveFontSection(FontSectionName(kHist3dFontsScale), m_pChart->m_lfScale, false, ui);
    settings.fonts[kHist3dFontsScale] = m_pChart->m_lfScale;
    // Both sections were just written, so both flags are set, which disables Save Fonts again.
    m_bLabelFontSaved = m_bScaleFontSaved = 1;
}

void C3DHistView::OnSaveColors() {
    QtReaderUi ui(session_, Program::Plotview);
    Save3DHistColors(ui);
    m_bColorsSaved = 1;
}

void C3DHistView::DrawPicture(ui::Dc& dc) {
    if (!m_pChart) return;
    const ui::Rect r = ScreenRect();
    const int w = r.width(), h = r.height();
    if (w <= 0 || h <= 0) return;
    // The bars reach what the chart draws (the window, and labels in a large font, a stretch or a
    // move past it), no farther. A new layout opens at the picture's first drawn pixel; a turn,
    // stretch or move keeps the scroll position, so that the picture is seen to move, and the
    // bars reach back to it until the user scrolls away.
    const ui::ColorRef background = m_pChart->m_colors[kBackground];
    const std::string layout = LayoutKey(*m_pChart, m_nCurrent, w, h);
    // Must be worked out before layoutKey_ is replaced below, or a new layout would never be
    // noticed.
    const bool newLayout = layout != layoutKey_;
    if (std::string key = layout + ControlsKey(*m_pChart); key != extentKey_) {
        // Draws the whole chart in memory and looks at every pixel, too slow for each scroll step;
        // hence the keys.
        extent_ = Hist3dExtent(*m_pChart, dc, {w, h}, background);
        extentKey_ = std::move(key);
        layoutKey_ = layout;
    }
    const ui::Rect& canvas = extent_;
    // These arrays are indexed by kSbHorz and kSbVert, which must therefore be 0 and 1.
    const int sizes[2] = {w, h};
    const int first[2] = {std::min(0, canvas.left), std::min(0, canvas.top)};
    const int end[2] = {std::max(w, canvas.right), std::max(h, canvas.bottom)};
    int at[2] = {0, 0};
    for (const int bar : {ui::kSbHorz, ui::kSbVert}) {
        // With a window 400 wide and a chart reaching from -60 to 430, a new layout opens at -60
        // with the range -60 to 430. If a smaller stretch then needs only 0 to 400, the position
        // stays -60 and the range becomes -60 to 400.
        at[bar] = newLayout ? first[bar] : scroll_pos(bar);
        set_scroll_range(bar, std::min(first[bar], at[bar]), std::max(end[bar], at[bar] + sizes[bar]));
        set_scroll_page(bar, sizes[bar]);
        if (at[bar] != scroll_pos(bar)) set_scroll_pos(bar, at[bar]);
    }
    // The chart is laid out for the window and drawn shifted by the scroll position, so that
    // what lies past the window's edges comes into view.
    m_pChart->m_rcDraw = {r.left - at[ui::kSbHorz], r.top - at[ui::kSbVert], r.right - at[ui::kSbHorz], r.bottom - at[ui::kSbVert]};
    std::unique_ptr<ui::Dc> memory = dc.create_memory_dc(w, h);
    // Without a memory picture the chart is drawn straight into dc, and the copy at the end is
    // left out.
    ui::Dc& target = memory ? *memory : dc;
    const ui::Brush fill = target.select_brush({false, background});
    target.pat_blt(0, 0, w, h, ui::kPatCopy);
    target.select_brush(fill);
    m_pChart->Draw(target);
    // Gives the chart its unscrolled rectangle back, so that the shift lasts for this drawing
    // only.
    m_pChart->m_rcDraw = r;
    if (memory) dc.bit_blt(0, 0, w, h, *memory, 0, 0, ui::kSrcCopy);
}

ui::Dib C3DHistView::Picture() {
    // Falls back to the screen's picture when there is no chart or the whole one cannot be made,
    // which shows as a width of 0.
    if (!m_pChart) return capture();
    ui::Dib whole = WholeHist3dPicture(*m_pChart, backing(), {client_width(), client_height()},
                                       m_pChart->m_colors[kBackground]);
    return whole.width > 0 ? whole : capture();
}

void C3DHistView::OnViewScroll(int bar, int code, int position) {
    const int page = bar == ui::kSbHorz ? client_width() : client_height();
    const ui::ScrollBar* scroll = scroll_bar(bar);
    if (!scroll) return;
    // The range ends at the picture's edge, so the last position is one page before it: -60 to 430
    // with a page of 400 ends at 30, and a thumb at 5000 is brought back to 30. The max keeps last
    // from falling below first, which std::clamp does not allow.
    const int first = scroll->range_minimum(), last = std::max(first, scroll->range_maximum() - page);
    int pos = scroll_pos(bar);
    switch (code) {
        case ui::kSbLineUp: pos -= 10; break;
        case ui::kSbLineDown: pos += 10; break;
        case ui::kSbPageUp: pos -= page; break;
        case ui::kSbPageDown: pos += page; break;
        case ui::kSbThumbTrack:
        case ui::kSbThumbPosition: pos = position; break;
        case ui::kSbTop: pos = first; break;
        case ui::kSbBottom: pos = last; break;
        default: return;
    }
    pos = std::clamp(pos, first, last);
    if (pos == scroll_pos(bar)) return;
    // Set before the repaint, because DrawPicture reads the position back from the bar.
    set_scroll_pos(bar, pos);
    Repaint();
}

bool C3DHistView::on_command(int id) {
    switch (id) {
        case cmd::kBasicColors:
        case cmd::kColorsAlt: OnColors(); return true;
        case cmd::kFontScales: OnFontScales(); return true;
        case cmd::kFontLabels: OnFontLabels(); return true;
        case cmd::kSaveFonts: OnSaveFonts(); return true;
        case cmd::kSaveColors: OnSaveColors(); return true;
        case ui::kIdFilePrint:
        case ui::kIdFilePrintPreview: {
            // Without a picture (a window of no size) there is nothing to print: no empty page.
            if (client_width() <= 0 || client_height() <= 0) return true;
            ui::PrintInfo info;
            CViewGeneral::on_prepare_printing(info);
            // Preparing takes the picture. With one, false lets the command go on to be carried
            // out; without one, true ends it here and nothing is printed.
            return !HasCapture();
        }
        default: return CViewGeneral::on_command(id);
    }
}

bool C3DHistView::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case cmd::kBasicColors:
        case cmd::kColorsAlt:
        case cmd::kFontScales:
        case cmd::kFontLabels: state.enabled = m_pChart != nullptr; return true;
        // Enabled only after both fonts have been changed since the last save; a new scale font
        // alone leaves it disabled.
        case cmd::kSaveFonts: state.enabled = !m_bLabelFontSaved && !m_bScaleFontSaved; return true;
        case cmd::kSaveColors: state.enabled = !m_bColorsSaved; return true;
        default: return CViewGeneral::on_update_command(id, state);
    }
}

}  // namespace korva::gui

// The series list: items drawn from the series, selection and toggling.
#include "gui/ksv/views/lst_view.h"

#include <algorithm>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/line_style_dialog.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/views/series_plot_view.h"
#include "gui/ksv/series_transforms.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/font_dialog.h"
#include "platform/ui/qt/popup_menu.h"
#include "gui/shared/dialogs/colors_dialog.h"

namespace korva::ksv {
namespace {

constexpr ui::ColorRef kBack = 0xFFFFFF, kText = 0xFF0000, kSelBack = 0x800000, kSelText = 0x00FFFF;
constexpr ui::ColorRef kListGrey = 0xC0C0C0;

void Fill(ui::Dc& dc, const ui::Rect& r, ui::ColorRef colour) {
    dc.select_pen({ui::PenStyle::Null, 1, colour});
    dc.select_brush({false, colour});
    dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
}

}  // namespace

CLstView::CLstView(CKsvDoc& document, QWidget* parent) : View(document, parent), doc_(document) {
    doc_.m_pListView = this;
}

CLstView::~CLstView() {
    if (doc_.m_pListView == this) doc_.m_pListView = nullptr;
}

int CLstView::ShownCount() const { return static_cast<int>(std::count(m_shown.begin(), m_shown.end(), 1)); }

void CLstView::on_initial_update() {
    m_nLastToggled = m_nCurSel = m_nSavedSel = 0;
    m_shown.assign(static_cast<size_t>(doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0), 0);
    doc_.m_nCurrentSeries = 0;
    show_scroll_bar(ui::kSbHorz, true);
    set_scroll_range(ui::kSbHorz, 0, 0);
    redraw();
}

void CLstView::on_update(ui::View* sender, long hint) {
    (void)hint;
    // Only the document's own commands change the collection; the list's own updates are its.
    if (sender) return;
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    const int old = static_cast<int>(m_shown.size());
    m_shown.resize(static_cast<size_t>(count), 0);
    if (count > old) m_nSavedSel = old;
    redraw();
}

int CLstView::ItemAt(int y) const {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    const int item = y / std::max(m_nItemHeight, 1);
    return y >= 0 && item < count ? item : -1;
}

void CLstView::SelectItem(int item) {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (item < 0 || item >= count) return;
    m_nSavedSel = m_nLastToggled = m_nCurSel = item;
    doc_.m_nCurrentSeries = item;
    doc_.update_all_views(this, item);
    redraw();
}

bool CLstView::ToggleItem(int item) {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (item < 0 || item >= count) return false;
    const gui::CSeries& s = *doc_.m_pSeries->GetAt(item);
    if (!HasValidValue(s))
        return false;
    m_shown[static_cast<size_t>(item)] = m_shown[static_cast<size_t>(item)] ? 0 : 1;
    long hint = kHintToggled;
    if (item != m_nLastToggled) {
        m_nLastToggled = item;
        hint = item + count;
    }
    doc_.update_all_views(this, hint);
    redraw();
    return true;
}

void CLstView::on_click(int x, int y) {
    (void)x;
    SelectItem(ItemAt(y));
}

void CLstView::on_double_click(ui::MouseButton button, int x, int y, unsigned flags) {
    (void)x, (void)flags;
    if (button != ui::MouseButton::kLeft) return;
    const int item = ItemAt(y);
    if (ShownCount() == 0 && item >= 0)
        for (ui::View* v : doc_.App().Frame().views_beside(*this))
            if (dynamic_cast<CKsvView*>(v) && !dynamic_cast<COneSerVw*>(v)) doc_.App().Frame().OpenUpperPlot(*v);
    if (!ToggleItem(item) || !m_shown[static_cast<size_t>(item)]) return;
    // A newly checked series asks for its colour and line.
    gui::CSeries& s = *doc_.m_pSeries->GetAt(item);
    CLineStyleDlg dialog(doc_.Session());
    dialog.colour = s.colour;
    dialog.shapeIndex = m_nStyleIndex;
    if (dialog.do_modal() != ui::kIdOk) return;
    s.colour = dialog.colour;
    s.symbolKind = static_cast<int16_t>(dialog.ShapeCode());
    s.lineWidth = static_cast<int16_t>(dialog.PenWidth());
    m_nStyleIndex = dialog.shapeIndex;
    doc_.update_all_views(this, kHintToggled);
    redraw();
}

void CLstView::on_mouse_down(ui::MouseButton button, int x, int y, unsigned flags) {
    if (button != ui::MouseButton::kRight) {
        View::on_mouse_down(button, x, y, flags);
        return;
    }
    // The item under the pointer; none past the last.
    m_nContextItem = ItemAt(y);
    if (m_nContextItem < 0) return;
    const ui::Menu menu{"List series operations",
                        {{cmd::kRenameSeries, "Change name"}, {cmd::kDeleteSeries, "Delete series"}}};
    const int chosen = ui::track_popup_menu(doc_.Session(), menu, *this, {x, y});
    if (chosen) on_command(chosen);
}

void CLstView::on_scroll(int bar, int code, int position) {
    (void)position;
    // The list's horizontal bar serves as the pair of compression arrows.
    if (bar == ui::kSbHorz) Compress(code);
}

void CLstView::Compress(int code) {
    const long hint = code == ui::kSbLineDown ? kHintCompressRight : code == ui::kSbLineUp ? kHintCompressLeft : 0x1FFFF;
    doc_.update_all_views(this, hint);
}

void CLstView::RenameSeries() {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (m_nContextItem < 0 || m_nContextItem >= count) return;
    gui::CSeries& s = *doc_.m_pSeries->GetAt(m_nContextItem);
    CSeriesNameDlg dialog(doc_.Session());
    dialog.name = s.name;
    // A cancelled dialog still holds the old name.
    dialog.do_modal();
    s.name = dialog.name;
    doc_.StoreVarName(s.name, m_nContextItem);
    doc_.RefreshDataTableView();
    redraw();
}

void CLstView::DeleteSeries() {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    const int item = m_nContextItem;
    if (item < 0 || item >= count) return;
    ui::UiSession& session = doc_.Session();
    const std::string question = session.strings.format(ids::kDeleteSeriesQuestion, doc_.m_pSeries->GetAt(item)->name);
    if (ui::message_box(session, question, session.strings.load(ids::kAppTitle), ui::kMbYesNo) != ui::kIdYes) return;
    auto gone = doc_.m_pSeries->Detach(item);
    m_shown.erase(m_shown.begin() + item);
    if (static_cast<size_t>(item) < doc_.m_seriesFlags.size()) doc_.m_seriesFlags.erase(doc_.m_seriesFlags.begin() + item);
    doc_.SyncDataSet();
    doc_.RefreshDataTableView();
    m_nContextItem = -1;
    const int left = count - 1;
    if (m_nCurSel >= left) m_nCurSel = m_nSavedSel = 0;
    // Every view hears of the new collection, then of the current series again.
    doc_.update_all_views(nullptr, kHintCollectionChanged);
    if (left > 0) SelectItem(std::min(m_nCurSel, left - 1));
    else doc_.m_nCurrentSeries = 0;
    redraw();
}

void CLstView::OnColours() {
    std::vector<CKsvView*> plots;
    for (ui::View* v : doc_.App().Frame().views_beside(*this))
        if (auto* p = dynamic_cast<CKsvView*>(v)) plots.push_back(p);
    if (plots.empty()) return;
    ui::UiSession& session = doc_.Session();
    CKsvView& lower = *plots.back();
    std::vector<gui::CTextItem> items = {{session.strings.load(ids::kColourBackground), 0, lower.m_colors[0]},
                                         {session.strings.load(ids::kColourMargins), 1, lower.m_colors[1]}};
    std::vector<gui::CTextItem*> elements = {&items[0], &items[1]};
    gui::CColorsDlg dialog(session, gui::Program::Ksv);
    dialog.Exchange(elements, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    // The settings are not written: Save Colors is a command of its own.
    for (CKsvView* p : plots) {
        p->m_colors[0] = items[0].value;
        p->m_colors[1] = items[1].value;
        p->redraw();
    }
}

void CLstView::OnScaleFont() {
    std::vector<CKsvView*> plots;
    for (ui::View* v : doc_.App().Frame().views_beside(*this))
        if (auto* p = dynamic_cast<CKsvView*>(v)) plots.push_back(p);
    if (plots.empty()) return;
    const auto font = ui::choose_font(doc_.Session(), plots.back()->m_lfScale);
    if (!font) return;
    for (CKsvView* p : plots) {
        p->m_lfScale = *font;
        p->redraw();
    }
}

bool CLstView::on_command(int id) {
    switch (id) {
        case cmd::kBasicColours: OnColours(); return true;
        case cmd::kScaleFont: OnScaleFont(); return true;
        case cmd::kRenameSeries: RenameSeries(); return true;
        case cmd::kDeleteSeries: DeleteSeries(); return true;
        default: return false;
    }
}

bool CLstView::on_update_command(int id, ui::CommandState& state) {
    if (id != cmd::kRenameSeries && id != cmd::kDeleteSeries && id != cmd::kBasicColours && id != cmd::kScaleFont)
        return false;
    state.enabled = true;
    return true;
}

void CLstView::on_draw(ui::Dc& dc) {
    const int width = dc.device_caps(ui::kHorzRes), height = dc.device_caps(ui::kVertRes);
    Fill(dc, {0, 0, width, height}, kListGrey);
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    const int h = m_nItemHeight;
    for (int i = 0; i < count; ++i) {
        const gui::CSeries& s = *doc_.m_pSeries->GetAt(i);
        if (s.name.empty()) continue;
        const bool selected = i == m_nCurSel;
        const ui::Rect r{0, i * h, width, (i + 1) * h};
        Fill(dc, r, selected ? kSelBack : kBack);
        const int swatch = r.left + 2 * h;
        if (IsShown(i)) {
            Fill(dc, {r.left, r.top, swatch, r.bottom}, kListGrey);
            dc.select_pen({ui::PenStyle::Solid, 2, static_cast<ui::ColorRef>(s.colour)});
            dc.move_to(r.left + 1, r.top + h / 2);
            dc.line_to(swatch - 1, r.top + h / 2);
        }
        dc.set_text_color(selected ? kSelText : kText);
        dc.set_bk_color(selected ? kSelBack : kBack);
        dc.text_out(swatch + 1, r.top + 4, s.name);
    }
}

}  // namespace korva::ksv

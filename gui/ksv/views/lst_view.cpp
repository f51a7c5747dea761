// The series list: its form, the items drawn from the series, selection and toggling.
#include "gui/ksv/views/lst_view.h"

#include <QListWidget>
#include <algorithm>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/line_style_dialog.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/views/list_item_edit.h"
#include "gui/ksv/views/series_plot_view.h"
#include "gui/ksv/series_transforms.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/draw_item.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/font_dialog.h"
#include "platform/ui/qt/popup_menu.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::ksv {
namespace {

// A ColorRef keeps red in its low byte, so 0xFF0000 is blue text and 0x00FFFF the yellow of a
// selected name on dark blue 0x800000.
constexpr ui::ColorRef kBack = 0xFFFFFF, kText = 0xFF0000, kSelBack = 0x800000, kSelText = 0x00FFFF;
constexpr ui::ColorRef kListGrey = 0xC0C0C0;

ui::DialogTemplate ListTemplate() {
    using ui::ControlKind;
    return {lst_ids::kTemplate, "", 79, 228,
            {{0, ControlKind::Static, "Compression of OX", {2, 2, 77, 11}},
             {lst_ids::kCompression, ControlKind::ScrollBar, "", {2, 12, 77, 21}},
             {lst_ids::kColours, ControlKind::Button, "Colors", {2, 24, 77, 35}},
             {lst_ids::kScaleFont, ControlKind::Button, "Scale Font", {2, 37, 77, 48}},
             {0, ControlKind::Static, "Series", {2, 51, 77, 60}},
             {lst_ids::kSeries, ControlKind::OwnerList, "", {0, 61, 79, 228}}}};
}

// The symbol a swatch shows for a symbol kind (0 none), and whether it is filled.
std::pair<int, bool> SwatchSymbol(int kind) {
    // Kinds up to 2 give no symbol, 3 to 5 give 7, 10 and 15 in outline, 6 to 8 the same three
    // filled. Kind 7, for example, takes index 1 and shows symbol 10 filled; a kind above 8 falls
    // back to symbol 7 filled.
    if (kind <= 2) return {0, false};
    static constexpr int kSymbols[] = {7, 10, 15};
    if (kind <= 5) return {kSymbols[kind - 3], false};
    return {kSymbols[kind <= 8 ? kind - 6 : 0], true};
}

}  // namespace

// The document points to one list at a time, and the list built last takes that place. The
// destructor relies on this when it decides whether to hand the pointer on.
CLstView::CLstView(CKsvDoc& document, QWidget* parent) : FormView(document, ListTemplate(), parent), doc_(document) {
    doc_.m_pListView = this;
    set_background(kListGrey);
    // Its pane never cuts "Compression of OX" or the buttons.
    setMinimumWidth(form_size().cx);
}

CLstView::~CLstView() {
    // A list built later may already have taken the pointer, and then it must stay as it is.
    if (doc_.m_pListView != this) return;
    // The document keeps the list of a series window that is still open, if any.
    doc_.m_pListView = nullptr;
    for (ui::View* v : doc_.views())
        if (auto* list = dynamic_cast<CLstView*>(v); list && list != this) doc_.m_pListView = list;
}

// Zero while the document has no collection, so the range checks built on this count also protect
// the uses of m_pSeries that follow them.
int CLstView::SeriesCount() const { return doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0; }

QListWidget* CLstView::SeriesListBox() const {
    return qobject_cast<QListWidget*>(const_cast<CLstView*>(this)->controls().control(lst_ids::kSeries));
}

int CLstView::ShownCount() const { return static_cast<int>(std::count(m_shown.begin(), m_shown.end(), 1)); }

// The rows carry no text, only the series index as item data; on_draw_item takes names and styles
// from the series itself. The selection is not restored here, so callers select a row afterwards.
// The earlier value of selecting_ is put back rather than false, so that a caller already holding
// the flag keeps it.
void CLstView::FillList() {
    ui::ControlSet& c = controls();
    const bool was = selecting_;
    selecting_ = true;
    c.reset_content(lst_ids::kSeries);
    for (int i = 0; i < SeriesCount(); ++i) c.add_item(lst_ids::kSeries, "", static_cast<std::uintptr_t>(i));
    selecting_ = was;
}

// Starts with series 0 current and no series checked. m_shown must have one entry per series
// before anything toggles or draws, since it is indexed by series.
void CLstView::on_initial_update() {
    m_nLastToggled = m_nCurSel = m_nSavedSel = 0;
    m_shown.assign(static_cast<size_t>(SeriesCount()), 0);
    doc_.m_nCurrentSeries = 0;
    FillList();
    selecting_ = true;
    controls().select(lst_ids::kSeries, {0});
    selecting_ = false;
    // The bar has no position to show: Compress works from the scroll code alone.
    if (ui::ScrollBar* bar = controls().scroll_bar(lst_ids::kCompression)) bar->set_range(0, 0);
    redraw();
}

void CLstView::on_update(ui::View* sender, long hint) {
    (void)hint;
    // Only the document's own commands change the collection; the list's own updates are its.
    if (sender) return;
    const int count = SeriesCount();
    const int old = static_cast<int>(m_shown.size());
    // Flags stay with their series only if new series come at the end; these start unchecked. A
    // removal must erase its own flag beforehand, as DeleteSeries does, because shrinking here
    // would drop the last flag instead.
    m_shown.resize(static_cast<size_t>(count), 0);
    // Points at the first added series: growing from 3 to 5 sets 3. The current selection stays
    // where it was.
    if (count > old) m_nSavedSel = old;
    FillList();
    selecting_ = true;
    controls().select(lst_ids::kSeries, {m_nCurSel});
    selecting_ = false;
    redraw();
}

// Common path for clicks, the context menu, renaming and deleting. The hint sent to the other
// views is the plain index, 0 to count - 1. Passing this as sender makes the list's own on_update
// return at once, so the rows are not rebuilt during a click.
void CLstView::SelectItem(int item) {
    if (item < 0 || item >= SeriesCount()) return;
    m_nSavedSel = m_nLastToggled = m_nCurSel = item;
    // After a click the control already has this selection; only a call from code has to set it,
    // with selecting_ up so that the resulting notice does not come back here.
    if (controls().selection(lst_ids::kSeries) != std::vector<int>{item}) {
        selecting_ = true;
        controls().select(lst_ids::kSeries, {item});
        selecting_ = false;
    }
    doc_.m_nCurrentSeries = item;
    doc_.update_all_views(this, item);
}

// Flips the check mark of one series and tells the views. Returns false, with nothing changed, for
// an index out of range or a series without a valid value.
bool CLstView::ToggleItem(int item) {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (item < 0 || item >= count) return false;
    const gui::CSeries& s = *doc_.m_pSeries->GetAt(item);
    if (!HasValidValue(s))
        return false;
    m_shown[static_cast<size_t>(item)] = m_shown[static_cast<size_t>(item)] ? 0 : 1;
    long hint = kHintToggled;
    // The hint also tells which series changed when it is not the one last selected or toggled.
    // Adding count keeps it apart from the selection hints: with 4 series, toggling item 2 sends
    // 6, while selecting it sends 2.
    if (item != m_nLastToggled) {
        m_nLastToggled = item;
        hint = item + count;
    }
    doc_.update_all_views(this, hint);
    controls().redraw_item(lst_ids::kSeries, item);
    return true;
}

void CLstView::OnItemDoubleClick(int item) {
    if (item < 0 || item >= SeriesCount()) return;
    // Asked before ToggleItem, which changes the count: only when no series is checked yet is the
    // upper plot opened, in place of a plot view that is not a COneSerVw.
    if (ShownCount() == 0)
        for (ui::View* v : doc_.App().Frame().views_beside(*this))
            if (dynamic_cast<CKsvView*>(v) && !dynamic_cast<COneSerVw*>(v)) doc_.App().Frame().OpenUpperPlot(*v);
    // Unchecking a series, or a refused toggle, ends here without the style dialog.
    if (!ToggleItem(item) || !m_shown[static_cast<size_t>(item)]) return;
    // A newly checked series asks for its colour and line.
    gui::CSeries& s = *doc_.m_pSeries->GetAt(item);
    // The dialog opens with the series' own colour but with the shape last accepted in this list.
    // Cancelling leaves the series checked in its old style.
    CLineStyleDlg dialog(doc_.Session());
    dialog.colour = s.colour;
    dialog.shapeIndex = m_nStyleIndex;
    if (dialog.do_modal() != ui::kIdOk) return;
    s.colour = dialog.colour;
    s.symbolKind = static_cast<int16_t>(dialog.ShapeCode());
    s.lineWidth = static_cast<int16_t>(dialog.PenWidth());
    m_nStyleIndex = dialog.shapeIndex;
    // ToggleItem has already notified the views, but with the old style; this second update makes
    // them draw the chosen one.
    doc_.update_all_views(this, kHintToggled);
    controls().redraw_item(lst_ids::kSeries, item);
}

void CLstView::OnContextMenu(int item, ui::Point at) {
    // The item under the pointer; none past the last.
    m_nContextItem = item >= 0 && item < SeriesCount() ? item : -1;
    if (m_nContextItem < 0) return;
    // The row the menu will act on is shown selected, as a click would select it.
    SelectItem(m_nContextItem);
    const ui::Menu menu{"List series operations",
                        {{cmd::kRenameSeries, "Change name"}, {cmd::kDeleteSeries, "Delete series"}}};
    QWidget* box = SeriesListBox();
    // The point comes in the coordinates of the list's viewport while the menu is placed relative
    // to this form, so it is mapped by way of the screen.
    const QPoint inView = box ? mapFromGlobal(static_cast<QListWidget*>(box)->viewport()->mapToGlobal(QPoint(at.x, at.y)))
                              : QPoint(at.x, at.y);
    const int chosen = ui::track_popup_menu(doc_.Session(), menu, *this, {inView.x(), inView.y()});
    // Zero means nothing was chosen. A choice goes through on_command, so it runs the same code as
    // the command sent from elsewhere, on m_nContextItem.
    if (chosen) on_command(chosen);
}

void CLstView::on_notice(const ui::ControlNotice& notice) {
    if (notice.control_id != lst_ids::kSeries) return;
    switch (notice.kind) {
        case ui::Notice::kSelectionChanged:
            // Selections made by code raise this notice too; without the flag, FillList and
            // SelectItem would set off further selection updates.
            if (!selecting_) SelectItem(notice.item);
            break;
        case ui::Notice::kDoubleClicked: OnItemDoubleClick(notice.item); break;
        case ui::Notice::kRightClicked: OnContextMenu(notice.item, notice.at); break;
        default: break;
    }
}

void CLstView::on_control(int id) {
    if (id == lst_ids::kColours) OnColours();
    if (id == lst_ids::kScaleFont) OnScaleFont();
}

void CLstView::on_scroll(int id, int code, int position) {
    (void)position;
    if (id == lst_ids::kCompression) Compress(code);
}

void CLstView::Compress(int code) {
    // Line down and line up become the two compression steps; any other scroll code sends the one
    // remaining hint, whatever the position.
    const long hint = code == ui::kSbLineDown ? kHintCompressRight : code == ui::kSbLineUp ? kHintCompressLeft : 0x1FFFF;
    doc_.update_all_views(this, hint);
}

// Acts on m_nContextItem, the row of the last right click or in-place edit, not on the current
// selection. With -1 there it does nothing.
void CLstView::RenameSeries() {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (m_nContextItem < 0 || m_nContextItem >= count) return;
    gui::CSeries& s = *doc_.m_pSeries->GetAt(m_nContextItem);
    CSeriesNameDlg dialog(doc_.Session());
    dialog.name = s.name;
    dialog.others = OtherNames(m_nContextItem);
    // A cancelled dialog still holds the old name.
    dialog.do_modal();
    m_strNewName = dialog.name;
    ApplyPendingName();
}

// The series being renamed is left out, so that keeping its own name does not count as a clash.
std::vector<std::string> CLstView::OtherNames(int except) const {
    std::vector<std::string> names;
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    for (int i = 0; i < count; ++i)
        if (i != except) names.push_back(doc_.m_pSeries->GetAt(i)->name);
    return names;
}

// Both the name dialog and the in-place editor end here, with the text in m_strNewName. The index
// is checked again because the editor delivers its text later, when the collection may have
// changed. A refused name is replaced by the current one, so m_strNewName never keeps it.
void CLstView::ApplyPendingName() {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (m_nContextItem < 0 || m_nContextItem >= count) return;
    gui::CSeries& s = *doc_.m_pSeries->GetAt(m_nContextItem);
    // A blank name would leave the row empty: the series keeps its name.
    if (IsBlankName(m_strNewName)) {
        // No message when the name was blank already and was left as it was.
        if (m_strNewName != s.name) ShowBlankNameMessage(doc_.Session(), doc_.Session().strings.load(ids::kAppTitle));
        m_strNewName = s.name;
        return;
    }
    // Nor may it take another series' name: the dialogs choose series by their names.
    if (IsNameTaken(OtherNames(m_nContextItem), m_strNewName)) {
        ShowTakenNameMessage(doc_.Session(), doc_.Session().strings.load(ids::kAppTitle), m_strNewName);
        m_strNewName = s.name;
        return;
    }
    s.name = m_strNewName;
    doc_.StoreVarName(s.name, m_nContextItem);
    doc_.RefreshDataTableView();
    // Selecting the current row again sends its hint to the other views, which lets them pick up
    // the new name.
    SelectItem(m_nCurSel);
    if (QListWidget* box = SeriesListBox()) box->viewport()->update();
}

// Opens the editor over the row with the given text, or with the series' name when text is null.
// Returns null for a bad index or a missing list box. The editor deletes itself, so the caller
// must not delete the pointer or keep it past the editing.
CListItemEdit* CLstView::EditItemInPlace(int item, const std::string* text) {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    if (item < 0 || item >= count) return nullptr;
    QListWidget* box = SeriesListBox();
    if (!box) return nullptr;
    m_nContextItem = item;
    const ui::Rect r = controls().item_rect(lst_ids::kSeries, item);
    // One pixel more on each side: a row at (0, 32) of 150 by 16 gets an editor at (-1, 31) of 152
    // by 18.
    const QRect rect(r.left - 1, r.top - 1, r.width() + 2, r.height() + 2);
    const std::string& shown = text ? *text : doc_.m_pSeries->GetAt(item)->name;
    // The editor calls this from a timer bound to the viewport, its parent, so the call is dropped
    // if the viewport is destroyed first.
    return new CListItemEdit(box->viewport(), rect, shown, [this](const std::string& name) {
        m_strNewName = name;
        ApplyPendingName();
    });
}

void CLstView::DeleteSeries() {
    const int count = doc_.m_pSeries ? doc_.m_pSeries->GetSize() : 0;
    const int item = m_nContextItem;
    if (item < 0 || item >= count) return;
    ui::UiSession& session = doc_.Session();
    const std::string question = session.strings.format(ids::kDeleteSeriesQuestion, doc_.m_pSeries->GetAt(item)->name);
    if (ui::message_box(session, question, session.strings.load(ids::kAppTitle), ui::kMbYesNo) != ui::kIdYes) return;
    // What Detach returns is held until the function ends, past the updates of all views below.
    auto gone = doc_.m_pSeries->Detach(item);
    // Erased by index before the views are told: flags 1, 0, 1 without item 0 become 0, 1, whereas
    // the resize in on_update alone would leave 1, 0.
    m_shown.erase(m_shown.begin() + item);
    if (static_cast<size_t>(item) < doc_.m_seriesFlags.size()) doc_.m_seriesFlags.erase(doc_.m_seriesFlags.begin() + item);
    doc_.SyncDataSet();
    doc_.RefreshDataTableView();
    // The index would now name another series, so a repeated delete or rename does nothing until a
    // row is chosen again.
    m_nContextItem = -1;
    const int left = count - 1;
    // With 3 series and the last one current, left is 2 and the selection returns to 0. A smaller
    // index stays, and after deleting the current series it names the one that followed.
    if (m_nCurSel >= left) m_nCurSel = m_nSavedSel = 0;
    // Every view hears of the new collection, then of the current series again.
    doc_.update_all_views(nullptr, kHintCollectionChanged);
    if (left > 0) SelectItem(std::min(m_nCurSel, left - 1));
    else doc_.m_nCurrentSeries = 0;
    redraw();
}

// Edits the background and margin colours of all plots beside the list together. The dialog starts
// from the last plot's colours, and OK gives both values to each plot.
void CLstView::OnColours() {
    std::vector<CKsvView*> plots;
    for (ui::View* v : doc_.App().Frame().views_beside(*this))
        if (auto* p = dynamic_cast<CKsvView*>(v)) plots.push_back(p);
    if (plots.empty()) return;
    ui::UiSession& session = doc_.Session();
    CKsvView& lower = *plots.back();
    std::vector<gui::CTextItem> items = {{session.strings.load(ids::kColourBackground), 0, lower.m_colors[0]},
                                         {session.strings.load(ids::kColourMargins), 1, lower.m_colors[1]}};
    // The dialog gets pointers into items and the result is read from there, so items must not
    // grow or move after this.
    std::vector<gui::CTextItem*> elements = {&items[0], &items[1]};
    gui::CColorsDlg dialog(session, gui::Program::Ksv);
    dialog.Exchange(elements, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    // The settings are not written: Save Colors is a command of its own, enabled from now.
    for (CKsvView* p : plots) {
        p->m_colors[0] = items[0].value;
        p->m_colors[1] = items[1].value;
        p->redraw();
    }
    m_bColorsSaved = false;
}

void CLstView::OnSaveColours() {
    const CKsvView* plot = nullptr;
    for (ui::View* v : doc_.App().Frame().views_beside(*this))
        if (auto* p = dynamic_cast<CKsvView*>(v)) plot = p;
    if (!plot) return;
    auto& win = gui::CurrentPlotSettings().ksvWin;
    win[0] = plot->m_colors[0];
    win[1] = plot->m_colors[1];
    gui::QtReaderUi readerUi(doc_.Session(), gui::Program::Ksv);
    // The flag is set only when saving succeeds; after a failure Save Colors stays enabled.
    if (gui::SaveKsvWinColors(true, readerUi)) m_bColorsSaved = true;
}

void CLstView::OnScaleFont() {
    std::vector<CKsvView*> plots;
    for (ui::View* v : doc_.App().Frame().views_beside(*this))
        if (auto* p = dynamic_cast<CKsvView*>(v)) plots.push_back(p);
    if (plots.empty()) return;
    // The font of the last plot is the starting value, and the chosen one goes to every plot
    // beside the list.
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
        case cmd::kSaveColours: OnSaveColours(); return true;
        case cmd::kScaleFont: OnScaleFont(); return true;
        case cmd::kRenameSeries: RenameSeries(); return true;
        case cmd::kDeleteSeries: DeleteSeries(); return true;
        case ui::kIdFileSaveAs:
            // The list saves the picture of the lower plot beside it.
            for (ui::View* v : doc_.App().Frame().views_beside(*this))
                if (auto* lower = dynamic_cast<COneSerVw*>(v)) return lower->on_command(id);
            return true;
        default: return false;
    }
}

bool CLstView::on_update_command(int id, ui::CommandState& state) {
    if (id != cmd::kRenameSeries && id != cmd::kDeleteSeries && id != cmd::kBasicColours && id != cmd::kScaleFont &&
        id != ui::kIdFileSaveAs && id != cmd::kSaveColours)
        return false;
    // Only Save Colors depends on state: it is enabled while there are changed colours not yet
    // saved.
    state.enabled = id != cmd::kSaveColours || !m_bColorsSaved;
    return true;
}

void CLstView::FitList() {
    // The list reaches the form's right edge and no lower than its items need.
    QWidget* box = SeriesListBox();
    if (!box) return;
    const QRect r = box->geometry();
    // This is a bottom edge, not a height: one spare row and 6 pixels below the items. With top
    // 120, rows of 16 and 5 series it is 120 + 96 + 6 = 222, cut to the form's height if that is
    // less.
    const int wanted = r.top() + m_nItemHeight * (SeriesCount() + 1) + 6;
    const QRect fitted(r.left(), r.top(), std::max(width() - r.left(), 1), std::max(std::min(wanted, height()) - r.top(), 1));
    // This runs at every drawing of the form, so the geometry is touched only when it really
    // changes.
    if (fitted != r) box->setGeometry(fitted);
}

void CLstView::on_draw(ui::Dc& dc) {
    FormView::on_draw(dc);
    FitList();
}

int CLstView::on_measure_item(int id) { return id == lst_ids::kSeries ? m_nItemHeight : 0; }

void CLstView::on_draw_item(const ui::DrawItem& item) {
    if (item.control_id != lst_ids::kSeries || !item.dc) return;
    // Items past the collection or of a series without a name are not drawn.
    if (item.item_id < 0 || item.item_id >= SeriesCount() || doc_.m_pSeries->GetAt(item.item_id)->name.empty()) return;
    DrawSeriesItem(item);
}

// Paints the whole row: ground, swatch, then name. A checked series has a grey swatch with its
// line and symbol, an unchecked one a white box. Selection shows in the swatch's frame and behind
// the name, not in the swatch's fill.
void CLstView::DrawSeriesItem(const ui::DrawItem& item) {
    ui::Dc& dc = *item.dc;
    const gui::CSeries& s = *doc_.m_pSeries->GetAt(item.item_id);
    const ui::Rect& r = item.item_rect;
    const bool selected = item.state & ui::kOdsSelected;
    const ui::ColorRef back = selected ? kSelBack : kBack, text = selected ? kSelText : kText;
    const auto colour = static_cast<ui::ColorRef>(s.colour);
    // The list's own ground, then the swatch: twice as wide as the item is high.
    dc.select_pen({ui::PenStyle::Null, 1, 0});
    dc.select_brush({false, kBack});
    // The null pen draws no outline, so the rectangle is one larger each way to cover the last
    // column and row.
    dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    const ui::Rect swatch{r.left, r.top, r.left + 2 * (r.bottom - r.top), r.bottom};
    if (IsShown(item.item_id)) {
        dc.select_brush({false, kListGrey});
        dc.select_pen(selected ? ui::Pen{ui::PenStyle::Solid, 2, back} : ui::Pen{});
        dc.rectangle(swatch.left, swatch.top, swatch.right, swatch.bottom);
        {
            ui::SelectedPen line(dc, {ui::PenStyle::Solid, 2, colour});
            const int mid = (swatch.top + swatch.bottom) / 2;
            dc.move_to(swatch.left + 1, mid);
            dc.line_to(swatch.right - 1, mid);
        }
        const auto [symbol, filled] = SwatchSymbol(s.symbolKind);
        if (symbol) {
            ui::SelectedPen pen(dc, {ui::PenStyle::Solid, 1, colour});
            // Without this the grey brush is still selected, and an outlined symbol keeps the
            // swatch's ground inside.
            if (filled) dc.select_brush({false, colour});
            gui::DrawSymbol(dc, (swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2, symbol);
        }
    } else {
        dc.select_brush({false, kBack});
        dc.select_pen(selected ? ui::Pen{ui::PenStyle::Solid, 1, back} : ui::Pen{});
        dc.rectangle(swatch.left, swatch.top, swatch.right, swatch.bottom);
    }
    dc.select_pen({});
    dc.set_text_color(text);
    dc.set_bk_color(back);
    dc.set_bk_mode(ui::kOpaque);
    const ui::Rect clip{swatch.right, r.top, r.right, r.bottom};
    // The opaque flag fills the whole clip rectangle with the back colour, so the highlight runs
    // to the row's right edge even behind a short name, and a long name is cut there.
    dc.ext_text_out(swatch.right + 1, r.top + 4, ui::kEtoOpaque | ui::kEtoClipped, &clip, s.name);
}

}  // namespace korva::ksv

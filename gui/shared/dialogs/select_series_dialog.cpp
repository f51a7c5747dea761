/*
 * Runs a two-list chooser whose data are item numbers, not row texts. on_init_dialog copies the
 * numbers from setup into available_ and selected_, Move shifts them between the two and redraws
 * the widgets, and on_ok writes them back, so Cancel leaves setup as the caller filled it. Row r
 * of a widget must stand for items[r] of its list, because selections arrive as row numbers. The
 * buttons and double clicks all end in Move, after which UpdateControls brings button states,
 * counts and focus in line.
 */
#include "gui/shared/dialogs/select_series_dialog.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::gui {

using korva::ui::ControlKind;
using korva::ui::DialogTemplate;
namespace ids = series_ids;

DialogTemplate CSelectSeriesDlg::Template(Program program) {
    const SeriesDialogTexts& t = Resources(program).series;
    DialogTemplate d;
    d.id = kSeriesTemplate;
    d.caption = t.caption;
    d.width_units = 228;
    d.height_units = 194;
    // Each rectangle is left, top, right, bottom: ">" at {104, 40, 124, 54} is 20 wide and fits
    // the gap between the lists, which end at 100 and begin at 128. The lag controls are present
    // in both programs and hidden at start when lagOption is 0.
    d.controls = {
        {ids::kAvailableTitle, ControlKind::Static, t.availableTitle, {7, 7, 90, 17}},
        {ids::kAvailableCount, ControlKind::Static, "?", {92, 7, 104, 17}},
        {ids::kSelectedTitle, ControlKind::Static, t.selectedTitle, {128, 7, 200, 17}},
        {ids::kSelectedCount, ControlKind::Static, "?", {204, 7, 220, 17}},
        {ids::kAvailableList, ControlKind::ExtendedList, "", {7, 20, 100, 150}},
        {ids::kSelectedList, ControlKind::ExtendedList, "", {128, 20, 221, 150}},
        {ids::kAdd, ControlKind::Button, ">", {104, 40, 124, 54}},
        {ids::kAddAll, ControlKind::Button, " >>", {104, 58, 124, 72}},
        {ids::kRemove, ControlKind::Button, "<", {104, 80, 124, 94}},
        {ids::kRemoveAll, ControlKind::Button, "<<", {104, 98, 124, 112}},
        {korva::ui::kIdOk, ControlKind::Button, "OK", {20, 172, 70, 186}},
        {korva::ui::kIdCancel, ControlKind::Button, t.cancel, {88, 172, 138, 186}},
        {ids::kHelp, ControlKind::Button, "&Help", {156, 172, 206, 186}},
        {t.lagGroup, ControlKind::Static, t.lagGroupText, {7, 152, 80, 168}},
        {t.lagEdit, ControlKind::Edit, "", {84, 154, 110, 166}},
        {ids::kLagScroll, ControlKind::Spin, "", {112, 154, 122, 166}},
    };
    return d;
}

CSelectSeriesDlg::CSelectSeriesDlg(korva::ui::UiSession& session, Program program, QWidget* parent)
    : CSelectSeriesDlg(session, program, Template(program), parent) {}

CSelectSeriesDlg::CSelectSeriesDlg(korva::ui::UiSession& session, Program program, DialogTemplate layout, QWidget* parent)
    : ModalDialog(session, std::move(layout), parent), session_(session), program_(program) {
    // The lists are bound to these two ids whatever layout was passed in, so a derived template
    // has to keep them or no rows are shown.
    available_.id = ids::kAvailableList;
    selected_.id = ids::kSelectedList;
}

// Call it before the run, as on_init_dialog applies the title. The title is copied, while
// nameSource is kept as a pointer and must outlive its use here; a null title leaves the
// template's caption.
void CSelectSeriesDlg::Options(const std::string* title, int maxLags_, CNameList* nameSource) {
    hasTitle_ = title != nullptr;
    if (title) title_ = *title;
    maxLags = maxLags_;
    nameSource_ = nameSource;
}

QListWidget* CSelectSeriesDlg::List(const SelList& list) const { return qobject_cast<QListWidget*>(control(list.id)); }

// A name source takes precedence over setup.names. Otherwise the name is a fixed-width slice: with
// nameWidth 8, item 2 takes characters 16 to 23. The range test has to come before substr, which
// throws when the start lies past the end.
std::string CSelectSeriesDlg::DisplayName(int item) {
    if (nameSource_) return nameSource_->GetName(item);
    const size_t width = static_cast<size_t>(std::max(setup.nameWidth, 0));
    const size_t at = static_cast<size_t>(item) * width;
    if (item < 0 || at >= setup.names.size()) return std::string();
    return setup.names.substr(at, width);
}

void CSelectSeriesDlg::Fill(SelList& list, const std::vector<int>& items, int sorted) {
    list.sorted = sorted;
    list.items = items;
    ShowRows(list);
}

void CSelectSeriesDlg::ShowRows(const SelList& list) {
    QListWidget* w = List(list);
    if (!w) return;
    // The rows are given in one call, without a selection notice per row.
    const QSignalBlocker quiet(w);
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(list.items.size()));
    for (int item : list.items) rows.push_back(QString::fromStdString(DisplayName(item)));
    // Clearing drops the selection as well, and with signals blocked nobody is told, so Move calls
    // UpdateControls itself.
    w->clear();
    w->addItems(rows);
}

void CSelectSeriesDlg::ShowLags() {
    set_text(resources().series.lagEdit, std::to_string(lags));
}

void CSelectSeriesDlg::on_init_dialog() {
    if (hasTitle_) setWindowTitle(QString::fromStdString(title_));
    const SeriesDialogTexts& t = resources().series;
    for (int id : {t.lagGroup, t.lagEdit, ids::kLagScroll})
        if (QWidget* w = control(id)) w->setVisible(lagOption != 0);
    if (lagOption) ShowLags();
    Fill(available_, setup.availableItems, setup.availableSorted);
    Fill(selected_, setup.selectedItems, setup.selectedSorted);
    // Written here too because UpdateControls, which also shows the counts, is skipped when
    // moveButtons is 0.
    set_text(ids::kAvailableCount, std::to_string(available_.items.size()));
    set_text(ids::kSelectedCount, std::to_string(selected_.items.size()));
    if (moveButtons) UpdateControls();
}

void CSelectSeriesDlg::Focus(int id) {
    focus_ = id;
    if (QWidget* w = control(id)) w->setFocus();
}

void CSelectSeriesDlg::UpdateControls() {
    const bool removeOn = !selection(selected_.id).empty();
    const bool addOn = !selection(available_.id).empty();
    enable(ids::kRemove, removeOn);
    enable(ids::kAdd, addOn);
    enable(ids::kAddAll, !available_.items.empty());
    enable(ids::kRemoveAll, !selected_.items.empty());
    // With nothing selected on the right the focus goes to ">", even if the left has no selection
    // either; with rows selected in both lists it stays where it is.
    if (!removeOn) Focus(ids::kAdd);
    else if (!addOn) Focus(ids::kRemove);
    set_text(ids::kAvailableCount, std::to_string(available_.items.size()));
    set_text(ids::kSelectedCount, std::to_string(selected_.items.size()));
}

// Example: {2, 5, 7, 9} with rows 1 and 3 selected keeps {2, 7} and moves {5, 9}. A sorted target
// {1, 6} becomes {1, 5, 6, 9}, an unsorted one {1, 6, 5, 9}.
void CSelectSeriesDlg::Move(SelList& from, SelList& to) {
    const std::vector<int> rows = selection(from.id);  // ascending
    // The marks make a repeated row count once, so moved can't outgrow from.items and the
    // subtraction in the reserve below can't wrap.
    std::vector<char> moving(from.items.size(), 0);
    std::vector<int> moved;
    moved.reserve(rows.size());
    for (int row : rows)
        if (row >= 0 && static_cast<size_t>(row) < from.items.size() && !moving[static_cast<size_t>(row)]) {
            moving[static_cast<size_t>(row)] = 1;
            moved.push_back(from.items[static_cast<size_t>(row)]);
        }
    if (moved.empty()) {
        if (moveButtons) UpdateControls();
        return;
    }
    std::vector<int> kept;
    kept.reserve(from.items.size() - moved.size());
    for (size_t r = 0; r < from.items.size(); ++r)
        if (!moving[r]) kept.push_back(from.items[r]);
    from.items = std::move(kept);
    // A sorted list takes each item before the first one not below it; the others append them
    // in row order. Both are one pass over the lists, whatever the number moved.
    const int topItem = TopItem(to);
    if (to.sorted) {
        std::stable_sort(moved.begin(), moved.end());
        std::vector<int> merged;
        merged.reserve(to.items.size() + moved.size());
        // std::merge needs both ranges ascending, so a list flagged as sorted has to arrive that
        // way in setup; only moved is sorted here.
        std::merge(moved.begin(), moved.end(), to.items.begin(), to.items.end(), std::back_inserter(merged));
        to.items = std::move(merged);
    } else {
        to.items.insert(to.items.end(), moved.begin(), moved.end());
    }
    ShowRows(from);
    ShowRows(to);
    ScrollToItem(to, topItem);
    if (moveButtons) UpdateControls();
}

// An item number is returned rather than a row, since a merge can insert rows above it and shift
// its position.
int CSelectSeriesDlg::TopItem(const SelList& list) const {
    QListWidget* w = List(list);
    if (!w || list.items.empty()) return -1;
    const int row = w->row(w->itemAt(0, 0));
    return row >= 0 && static_cast<size_t>(row) < list.items.size() ? list.items[static_cast<size_t>(row)] : -1;
}

void CSelectSeriesDlg::ScrollToItem(const SelList& list, int item) {
    QListWidget* w = List(list);
    if (!w || item < 0) return;
    const auto at = std::find(list.items.begin(), list.items.end(), item);
    if (at != list.items.end())
        w->scrollToItem(w->item(static_cast<int>(at - list.items.begin())), QAbstractItemView::PositionAtTop);
}

void CSelectSeriesDlg::on_notice(const korva::ui::ControlNotice& notice) {
    if (notice.kind == korva::ui::Notice::kDoubleClicked) OnListDoubleClick(notice.control_id);
}

void CSelectSeriesDlg::OnListDoubleClick(int id) {
    if (id == available_.id) Add();
    else if (id == selected_.id) Remove();
}

// The step stops at maxLags but doesn't pull back a larger typed value; the range check, including
// lagLimitFor, waits for on_ok.
void CSelectSeriesDlg::LagLineUp() {
    if (lags < maxLags) ++lags;
    ShowLags();
}

void CSelectSeriesDlg::LagLineDown() {
    if (lags > 1) --lags;
    ShowLags();
}

void CSelectSeriesDlg::on_control(int id) {
    // The two All buttons select every row and then follow the same path as the single moves.
    auto selectAll = [this](const SelList& list) {
        std::vector<int> rows(list.items.size());
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
        select(list.id, rows);
    };
    // Requests for a disabled control are dropped here; an id without a widget goes on to the
    // switch.
    if (QWidget* w = control(id); w && !w->isEnabled()) return;
    switch (id) {
    case ids::kAdd: Add(); break;
    case ids::kRemove: Remove(); break;
    case ids::kAddAll:
        selectAll(available_);
        Add();
        break;
    case ids::kRemoveAll:
        selectAll(selected_);
        Remove();
        break;
    case ids::kAvailableList:
    case ids::kSelectedList:
        if (moveButtons) UpdateControls();
        break;
    case ids::kHelp:
        if (send_to_main) send_to_main(korva::ui::kIdHelp);
        break;
    default:
        // The id depends on the program, so it can't be a case label. atoi gives 0 for text
        // without a leading number, so lags may be out of range while the user types.
        if (id == resources().series.lagEdit) lags = std::atoi(text(id).c_str());
        break;
    }
}

bool CSelectSeriesDlg::on_ok() {
    if (selected_.items.empty()) {
        korva::ui::message_box(session_, session_.strings.load(string_ids::kNoSeriesSelected), windowTitle().toStdString(),
                               korva::ui::kMbOk | korva::ui::kMbIconExclamation);
        return false;
    }
    // A lag the caller cannot compute (none, or past the top of the spin) keeps the dialog open.
    const int top = std::max(lagLimitFor ? std::min(lagLimitFor(selected_.items), maxLags) : maxLags, 1);
    const SeriesDialogTexts& texts = resources().series;
    if (lagOption && !korva::ui::read_whole_field(
                         *this, session_, texts.lagEdit, 1, top,
                         session_.strings.format(string_ids::kLagsOutOfRange, texts.lagGroupText, std::to_string(top)),
                         lags))
        return false;
    // Reached only when both checks have passed, so a refused OK leaves setup untouched.
    setup.availableItems = available_.items;
    setup.selectedItems = selected_.items;
    return true;
}

void CSelectSeriesDlg::on_cancel() {}

}  // namespace korva::gui

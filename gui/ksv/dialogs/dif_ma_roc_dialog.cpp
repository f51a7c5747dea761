// The Differences, MA, ROC dialog.
#include "gui/ksv/dialogs/dif_ma_roc_dialog.h"

#include "platform/ui/core/command_ids.h"

#include <algorithm>

#include <QWidget>

#include "gui/plotbase/whole_number_field.h"
#include "gui/ksv/ksv_strings.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"
#include "platform/ui/qt/message_beep.h"

namespace korva::ksv {
namespace {

using ui::ControlKind;

// Extends the series selection dialog with a choice of transform and its parameters. One pair of
// edits serves all three kinds: records_ keeps a record for each, LoadRecord puts the current one
// into the fields and ReadRecord checks and stores it. A change of kind therefore reads the old
// record first, then switches, lays out the labels and loads the new one. The caller sets the
// length and records before showing the dialog and fetches the result after OK.
ui::DialogTemplate MakeTemplate() {
    ui::DialogTemplate d = gui::CSelectSeriesDlg::Template(gui::Program::Ksv);
    d.id = dif_ids::kTemplate;
    d.caption = "Differences, MA, ROC";
    d.height_units = 270;
    // Only the three buttons move down; the other inherited controls keep their places. The new
    // controls are inserted after this loop, so it does not touch them.
    for (auto& c : d.controls)
        if (c.id == ui::kIdOk || c.id == ui::kIdCancel || c.id == gui::series_ids::kHelp) c.units.top += 76, c.units.bottom += 76;
    const std::vector<ui::ControlTemplate> more = {
        {dif_ids::kKindList, ControlKind::List, "", {7, 170, 90, 208}},
        {dif_ids::kRocCombo, ControlKind::Combo, "", {96, 170, 221, 182}},
        {dif_ids::kFirstLabel, ControlKind::Static, "", {96, 188, 170, 198}},
        {dif_ids::kFirstEdit, ControlKind::Edit, "1", {172, 186, 206, 198}},
        {dif_ids::kFirstSpin, ControlKind::ScrollBar, "", {208, 186, 216, 198}},
        {dif_ids::kSecondLabel, ControlKind::Static, "", {96, 204, 170, 214}},
        {dif_ids::kSecondEdit, ControlKind::Edit, "1", {172, 202, 206, 214}},
        {dif_ids::kSecondSpin, ControlKind::ScrollBar, "", {208, 202, 216, 214}},
    };
    d.controls.insert(d.controls.end(), more.begin(), more.end());
    return d;
}

// The position in this list is the value of kind and the index into records_, so the order must
// agree with the kind constants.
const char* const kKinds[] = {"Differences", "Moving Average", "ROC"};
// The position here is the formula number stored in a record's third field; reordering would
// change the meaning of stored records.
const char* const kRocTypes[] = {"( X(n) - X(n-Lag) ) / X(n-Lag)", "( X(n) - MA(L,Lag) ) / X(n-Lag)",
                                 "ln ( X(n) / X(n-Lag) )"};

}  // namespace

CDifMaRocDlg::CDifMaRocDlg(ui::UiSession& session, QWidget* parent)
    : CSelectSeriesDlg(session, gui::Program::Ksv, MakeTemplate(), parent), session_(session) {
    // Order, step and length start at 1, the least value the fields accept.
    records_.fill({1, 1, 0, 0});
}

void CDifMaRocDlg::SetParams(int length, const std::array<TransformRecord, 3>& records, int kind_) {
    upperBound = length;
    kind = kind_;
    records_ = records;
}

// Only the chosen kind's record is copied. If Differences is edited and the user then switches to
// Moving Average and presses OK, the caller's Differences record stays as it was.
void CDifMaRocDlg::GetParams(std::array<TransformRecord, 3>& records, int& kind_) const {
    kind_ = kind;
    records[static_cast<size_t>(kind)] = records_[static_cast<size_t>(kind)];
}

void CDifMaRocDlg::on_init_dialog() {
    CSelectSeriesDlg::on_init_dialog();
    for (const char* k : kKinds) add_item(dif_ids::kKindList, k);
    for (const char* t : kRocTypes) add_item(dif_ids::kRocCombo, t);
    // kind indexes records_ from here on, so it is brought into range before Layout and LoadRecord
    // use it.
    kind = std::clamp(kind, 0, 2);
    select(dif_ids::kKindList, {kind});
    Layout();
    LoadRecord();
}

void CDifMaRocDlg::Layout() {
    auto show = [this](int id, bool on) {
        if (QWidget* w = control(id)) w->setVisible(on);
    };
    const auto& s = session_.strings;
    // The formula list is hidden for a moving average, shown but disabled for differences, and
    // usable for ROC alone.
    show(dif_ids::kRocCombo, kind != kMovingAverage);
    enable(dif_ids::kRocCombo, kind == kRateOfChange);
    enable(dif_ids::kFirstEdit, true);
    const bool second = kind != kMovingAverage;
    for (int id : {dif_ids::kSecondLabel, dif_ids::kSecondSpin, dif_ids::kSecondEdit}) show(id, second);
    switch (kind) {
        case kDifferences:
            set_text(dif_ids::kFirstLabel, s.load(ids::kDifOrder));
            set_text(dif_ids::kSecondLabel, s.load(ids::kDifStep));
            break;
        case kMovingAverage: set_text(dif_ids::kFirstLabel, s.load(ids::kMaLength)); break;
        default:
            set_text(dif_ids::kFirstLabel, s.load(ids::kRocStep));
            set_text(dif_ids::kSecondLabel, s.load(ids::kRocMaLength));
            break;
    }
}

// Runs after Layout, because it makes the final decision on whether the second edit is enabled.
void CDifMaRocDlg::LoadRecord() {
    const TransformRecord& r = records_[static_cast<size_t>(kind)];
    first_ = r.first;
    second_ = r.second;
    rocType_ = std::clamp(r.third, 0, 2);
    set_text(dif_ids::kFirstEdit, std::to_string(first_));
    set_text(dif_ids::kSecondEdit, std::to_string(second_));
    select(dif_ids::kRocCombo, {rocType_});
    // The second value is a moving-average length only for the formula that has one.
    if (kind == kRateOfChange) enable(dif_ids::kSecondEdit, rocType_ == kRocWithMean);
    else enable(dif_ids::kSecondEdit, true);
}

// Checks the fields of the current kind and stores them only if all pass; on false, neither the
// members nor the record have changed. The labels are passed as field names, so Layout must
// already have set them for this kind.
bool CDifMaRocDlg::ReadRecord() {
    int first = first_, second = second_;
    // A moving average's length is bounded by the series: each mean reads up to that many values,
    // so a longer window would only cost time. Orders and steps past the length are refused
    // later with the length they must stay below.
    const int windowLimit = std::max(upperBound, 1);
    // On a series of 50 values a moving average takes lengths from 1 to 50, while an order or step
    // is held only to kFieldLimit here.
    const int firstLimit = kind == kMovingAverage ? windowLimit : kFieldLimit;
    if (!gui::ReadWholeNumber(*this, session_, dif_ids::kFirstEdit, text(dif_ids::kFirstLabel), 1, firstLimit, first))
        return false;
    // The centred mean of ROC's type with MA takes the one range the command takes at this step.
    const int secondLimit = kind == kRateOfChange && rocType_ == kRocWithMean ? RocMeanLengthLimit(upperBound, first) : kFieldLimit;
    // A moving average has no second field, so the hidden edit is not read and the stored second
    // value is kept.
    if (kind != kMovingAverage &&
        !gui::ReadWholeNumber(*this, session_, dif_ids::kSecondEdit, text(dif_ids::kSecondLabel), 1, secondLimit, second))
        return false;
    first_ = first;
    second_ = second;
    TransformRecord& r = records_[static_cast<size_t>(kind)];
    r.first = first_;
    r.second = second_;
    if (kind == kRateOfChange) {
        const auto chosen = selection(dif_ids::kRocCombo);
        r.third = chosen.empty() ? 0 : chosen.front();
    }
    return true;
}

void CDifMaRocDlg::on_control(int id) {
    if (id == dif_ids::kKindList) {
        const auto chosen = selection(dif_ids::kKindList);
        // Choosing the current kind again does nothing, so numbers typed but not yet stored are
        // not overwritten from the record.
        if (chosen.empty() || chosen.front() == kind) return;
        if (!ReadRecord()) {
            // The old kind could not be stored, so the list goes back to it and the refused text
            // stays there for correction.
            select(dif_ids::kKindList, {kind});
            return;
        }
        kind = chosen.front();
        // kind must change before these two calls, as both work from it.
        Layout();
        LoadRecord();
        return;
    }
    if (id == dif_ids::kRocCombo) {
        const auto chosen = selection(dif_ids::kRocCombo);
        rocType_ = chosen.empty() ? 0 : chosen.front();
        // The chosen formula takes effect at once on the second edit, but reaches the record only
        // through ReadRecord.
        if (kind == kRateOfChange) enable(dif_ids::kSecondEdit, rocType_ == kRocWithMean);
        return;
    }
    CSelectSeriesDlg::on_control(id);
}

void CDifMaRocDlg::on_scroll(int id, int code, int position) {
    (void)position;
    if (id != dif_ids::kFirstSpin && id != dif_ids::kSecondSpin) return;
    // A reference, so the step lands in first_ or second_ itself; the record is not touched until
    // ReadRecord runs.
    int& value = id == dif_ids::kFirstSpin ? first_ : second_;
    const int edit = id == dif_ids::kFirstSpin ? dif_ids::kFirstEdit : dif_ids::kSecondEdit;
    // What was typed counts before the arrow steps it.
    int typed = value;
    // Text that is no whole number, or is below 1, is ignored and the last held value is stepped
    // instead.
    if (const auto read = ui::parse_whole_number(text(edit)); read && *read >= 1) typed = *read;
    value = typed;
    // Every click of an arrow sounds, also one that stops at a bound.
    if (code == ui::kSbLineUp || code == ui::kSbLineDown) ui::message_beep(session_);
    // With 7 in the field and a bound of 100, up gives 8 and down gives 6; at 100 up leaves the
    // value alone, as down does at 1.
    if (code == ui::kSbLineUp && value < upperBound) ++value;
    if (code == ui::kSbLineDown && value > 1) --value;
    set_text(edit, std::to_string(value));
}

bool CDifMaRocDlg::on_ok() {
    // The numbers are checked before the inherited OK handling, so a refused field keeps that from
    // running at all.
    if (!ReadRecord()) return false;
    return CSelectSeriesDlg::on_ok();
}

}  // namespace korva::ksv

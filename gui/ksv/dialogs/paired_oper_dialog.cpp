// The paired arithmetic dialog.
#include "gui/ksv/dialogs/paired_oper_dialog.h"

#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/series_transforms.h"
#include "gui/shared/series.h"
#include "platform/ui/core/command_ids.h"

#include "platform/ui/qt/dialog_data.h"

namespace korva::ksv {
namespace {

using ui::ControlKind;
// Extends the series chooser with an arithmetic operation and a second operand, which is either a
// constant or another series. The template is the chooser's own, altered, and the init, control
// and OK handlers pass on to the base class so that the choice of first operands keeps working.
// Clicks update operation and secondOperand at once, while the constant is read and checked only
// at OK; GetChoice reports the members and is meant to be read after that.
constexpr int kOperations = 4;

ui::DialogTemplate MakeTemplate() {
    // Works on a copy of the chooser's template: the buttons move down by 56 units to make room
    // for the added rows, and the lag controls are hidden but still exist for the base class to
    // address.
    ui::DialogTemplate d = gui::CSelectSeriesDlg::Template(gui::Program::Ksv);
    d.id = paired_ids::kTemplate;
    d.caption = "Paired arithmetic operations";
    d.height_units = 250;
    for (auto& c : d.controls) {
        if (c.id == ui::kIdOk || c.id == ui::kIdCancel || c.id == gui::series_ids::kHelp) c.units.top += 56, c.units.bottom += 56;
        if (c.id == gui::series_ids::kSelectedTitle) c.text = "Series selected as first argument";
        // No lags here: their controls, under "Second argument", never show.
        const gui::SeriesDialogTexts& t = gui::Resources(gui::Program::Ksv).series;
        if (c.id == t.lagGroup || c.id == t.lagEdit || c.id == gui::series_ids::kLagScroll) c.style |= ui::kCtlHidden;
    }
    const char* const labels[] = {"[+]", "[-]", "[x]", "[/]"};
    // The ids run on from kAddButton in the order of the labels, and on_control takes the
    // operation from that offset. Each radio sits 26 units right of the last: the third spans 59
    // to 83.
    for (int k = 0; k < kOperations; ++k)
        d.controls.push_back({paired_ids::kAddButton + k, ControlKind::Radio, labels[k], {7 + 26 * k, 170, 31 + 26 * k, 182}});
    d.controls.push_back({-1, ControlKind::Static, "Second argument", {116, 158, 221, 168}});
    d.controls.push_back({paired_ids::kOperand, ControlKind::Combo, "", {116, 170, 221, 182}});
    d.controls.push_back({-1, ControlKind::Static, "Constant", {7, 192, 60, 202}});
    d.controls.push_back({paired_ids::kConstant, ControlKind::Edit, "0", {64, 190, 120, 202}});
    return d;
}

}  // namespace

CPairedOperDlg::CPairedOperDlg(ui::UiSession& session, QWidget* parent)
    : CSelectSeriesDlg(session, gui::Program::Ksv, MakeTemplate(), parent), session_(session) {}

void CPairedOperDlg::GetChoice(int& second, int& operation_, int& lag, double& constant_) const {
    second = secondOperand;
    operation_ = operation;
    lag = 0;
    constant_ = constant;
}

void CPairedOperDlg::on_init_dialog() {
    CSelectSeriesDlg::on_init_dialog();
    operation = 0;
    set_checked(paired_ids::kAddButton, true);
    // The constant takes entry 0, so entry k stands for series k - 1. secondOperand uses this same
    // numbering.
    add_item(paired_ids::kOperand, "Constant");
    // The names come as one string of fixed-width fields. With a width of 10, 30 characters give
    // three entries; the lower bound of 1 keeps a width of 0 from dividing by zero.
    const int width = std::max(setup.nameWidth, 1);
    const int count = static_cast<int>(setup.names.size()) / width;
    for (int i = 0; i < count; ++i) add_item(paired_ids::kOperand, setup.names.substr(static_cast<size_t>(i) * width, width));
    select(paired_ids::kOperand, {0});
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", constant);
    set_text(paired_ids::kConstant, buf);
}

void CPairedOperDlg::on_control(int id) {
    // Handled here and not passed on: id 1149 gives operation 2, multiplication.
    if (id >= paired_ids::kAddButton && id < paired_ids::kAddButton + kOperations) {
        operation = id - paired_ids::kAddButton;
        set_checked(id, true);
        return;
    }
    if (id == paired_ids::kOperand) {
        const auto chosen = selection(paired_ids::kOperand);
        secondOperand = chosen.empty() ? 0 : chosen.front();
        return;
    }
    CSelectSeriesDlg::on_control(id);
}

bool CPairedOperDlg::on_ok() {
    double value = constant;
    if (!ui::read_float_field(*this, session_, paired_ids::kConstant, value)) return false;
    // The constant is kept as a float, and a float a series holds as missing would make every
    // result missing (a number just below 1e36 rounds up to it). The double is bounded first:
    // a float cannot take every double.
    if (!gui::IsValidValue(value) || !gui::IsValidValue(static_cast<float>(value))) {
        ui::message_box(session_, session_.strings.load(ids::kConstantOutOfRange), windowTitle().toStdString(),
                        ui::kMbOk | ui::kMbIconExclamation);
        set_focus(paired_ids::kConstant);
        return false;
    }
    const auto chosen = selection(paired_ids::kOperand);
    // Division by the constant 0 fails for every series alike: said once, here, so that the
    // dialog stays open with the series and the operation chosen.
    if ((chosen.empty() || chosen.front() == 0) && operation == kDivide && static_cast<float>(value) == 0.0f) {
        ui::message_box(session_, session_.strings.load(ids::kDivideByZero), windowTitle().toStdString(),
                        ui::kMbOk | ui::kMbIconExclamation);
        set_focus(paired_ids::kConstant);
        return false;
    }
    constant = static_cast<float>(value);
    // Read again from the combo, so the result does not depend on a selection message having
    // arrived.
    secondOperand = chosen.empty() ? 0 : chosen.front();
    operandText = text(paired_ids::kOperand);
    // The base class has the last word on closing; by then this dialog's members are already
    // written, even if it refuses.
    return CSelectSeriesDlg::on_ok();
}

}  // namespace korva::ksv

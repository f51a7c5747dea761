// The Survey Plots view's colour commands.
#include "gui/demo/survey_view.h"

#include <array>
#include <vector>

#include "gui/demo/demo_document.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"

namespace korva::demo {
namespace {

// The series plot's colours with their element names, in KSVWINCOLORS order.
std::array<ui::ColorRef*, 5> ColourFields(SeriesPlotColours& c) {
    // The pointers lead into the caller's own colours, so writing through them changes the plot
    // itself; entry i belongs to entry i of kElementNames and of the settings record.
    return {&c.background, &c.margins, &c.grid, &c.scales, &c.labels};
}
constexpr const char* kElementNames[5] = {"Background", "Margins", "Grid", "Scales", "Labels"};

}  // namespace

bool SurveyView::on_command(int id) {
    switch (id) {
        case kIdSurveyColors: choose_colours(); return true;
        case kIdSaveColors: save_colours(); return true;
        default: return View::on_command(id);
    }
}

bool SurveyView::on_update_command(int id, ui::CommandState& state) {
    if (id != kIdSurveyColors && id != kIdSaveColors) return View::on_update_command(id, state);
    state.enabled = true;
    return true;
}

void SurveyView::choose_colours() {
    const auto fields = ColourFields(picture_.series);
    std::vector<gui::CTextItem> items;
    // The dialog edits these copies, so leaving it by anything but OK changes no colour of the
    // plot.
    for (std::size_t i = 0; i < fields.size(); ++i) items.push_back({kElementNames[i], -1, *fields[i]});
    std::vector<gui::CTextItem*> elements;
    // Addresses are taken once the vector is full: a further push_back could move the items and
    // leave the pointers dangling.
    for (gui::CTextItem& item : items) elements.push_back(&item);
    gui::CColorsDlg dialog(session_, gui::Program::Plotview, this);
    dialog.Exchange(elements, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = items[i].value;
    redraw();
}

void SurveyView::save_colours() {
    const auto fields = ColourFields(picture_.series);
    auto& record = gui::CurrentPlotSettings().ksvWin;
    // The record must be filled first, since the save below is passed no colours; index 0 is the
    // background and index 4 the labels.
    for (std::size_t i = 0; i < fields.size(); ++i) record[i] = *fields[i];
    gui::QtReaderUi ui(session_, gui::Program::Plotview);
    gui::SaveKsvWinColors(true, ui);
}

}  // namespace korva::demo

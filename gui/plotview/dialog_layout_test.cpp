// Every dialog of plotview and of the plot base, built in the program's fonts, shows its texts
// whole, its closed combos one line tall and no controls meeting that its template keeps apart.
#include <gtest/gtest.h>

#include "gui/plotbase/groups_dialog.h"
#include "gui/plotbase/histograms_dialog.h"
#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/group_symbols_dialog.h"
#include "gui/plotview/grouped_plot_dlg.h"
#include "gui/plotview/matrix_config_dialog.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/smoothing_dialog.h"
#include "gui/shared/dialogs/about_dialog.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/scripted_session.h"
#include "gui/shared/dialogs/select_series_dialog.h"
#include "gui/shared/dialogs/select_variables_dialog.h"
#include "platform/ui/qt/layout_check.h"

namespace {

using namespace korva;
using gui::Program;
using gui::testing::Case;
using gui::testing::DialogCase;

// Builds plotview's dialogs one at a time, without showing or running them, and checks the
// geometry of their controls. The fixture holds no state: the parameter carries a factory, the
// test calls it with a fresh session, and the layout checker returns a list of faults that has to
// be empty.
class PlotviewDialogLayout : public testing::TestWithParam<DialogCase> {};

TEST_P(PlotviewDialogLayout, ShowsEveryTextWholeAndEveryComboClosed) {
    // Declared before the dialog so that it is destroyed after it; the dialog is constructed on
    // this session.
    gui::testing::ScriptedSession s(Program::Plotview);
    const auto dialog = GetParam().make(s.session);
    // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
    // fault texts themselves.
    EXPECT_EQ(ui::layout_faults(dialog->controls()), std::vector<std::string>{});
}

// A dialog is covered only if it has an entry here. Values after the name are further arguments
// for building that dialog; the casts give the null ones their pointer types. The names become
// part of the test names, so they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Plotview, PlotviewDialogLayout,
    testing::Values(Case<gui::CGroupsDlg>("Groups"), Case<gui::CHistogramsDlg>("Histograms"),
                    Case<gui::CBoxPlotDlg>("BoxPlot"), Case<gui::CGroupSymbolsDlg>("GroupSymbols"),
                    Case<gui::CBrushSymbolDlg>("BrushSymbol"),
                    Case<gui::CGroupedPlotDlg>("GroupedPlot", static_cast<gui::CDataTable*>(nullptr), 0,
                                               static_cast<const char*>(nullptr)),
                    Case<gui::CMatrixConfigDlg>("MatrixConfig", gui::MatrixConfiguration{}),
                    Case<gui::CSelect3DVarsDlg>("Select3DVars"), Case<gui::CSmoothingDlg>("Smoothing"),
                    Case<gui::CAboutDlg>("About", Program::Plotview), Case<gui::CColorsDlg>("Colors", Program::Plotview),
                    Case<gui::CSelectSeriesDlg>("SelectSeries", Program::Plotview),
                    Case<gui::CSelectVariablesDlg>("SelectVariables", Program::Plotview)),
    gui::testing::CaseName);

}  // namespace

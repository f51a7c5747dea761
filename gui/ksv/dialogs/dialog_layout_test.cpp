// Every dialog of KSV, built in the program's fonts, shows its texts whole, its closed combos one
// line tall and no controls meeting that its template keeps apart.
#include <gtest/gtest.h>

#include "gui/ksv/dialogs/cross_spectrum_dialog.h"
#include "gui/ksv/dialogs/dif_ma_roc_dialog.h"
#include "gui/ksv/dialogs/filter_dialog.h"
#include "gui/ksv/dialogs/line_style_dialog.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/ksv/dialogs/paired_oper_dialog.h"
#include "gui/ksv/dialogs/predict_model_dialog.h"
#include "gui/ksv/dialogs/sort_dialog.h"
#include "gui/ksv/dialogs/spectrum_dialog.h"
#include "gui/ksv/dialogs/trend_dialog.h"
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

// Builds each listed dialog in a scripted KSV session and expects the layout checker to report no
// faults. The parameter list at the end supplies a name and a factory per dialog, and the single
// test body runs once for each entry. A dialog is covered only if it has an entry there. The names
// and lengths are sample arguments shared by the entries and match by position.
const std::vector<std::string> kNames = {"LYNX", "SUNSPOTS"};
const std::vector<int> kLengths = {100, 100};
// Copied from kNames, so it must stay below it: dynamic initialisation within a file runs in order
// of definition.
std::vector<std::string> names_to_correct = kNames;

// Carries no state of its own; it exists to tie the parameter type to the test.
class KsvDialogLayout : public testing::TestWithParam<DialogCase> {};

TEST_P(KsvDialogLayout, ShowsEveryTextWholeAndEveryComboClosed) {
    // Declared before the dialog so that it is destroyed after it, since the dialog is built on
    // this session.
    gui::testing::ScriptedSession s(Program::Ksv);
    const auto dialog = GetParam().make(s.session);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults themselves.
    EXPECT_EQ(ui::layout_faults(dialog->controls()), std::vector<std::string>{});
}

// CaseName turns the parameters into test name suffixes, so the names given here should stay
// distinct.
INSTANTIATE_TEST_SUITE_P(
    Ksv, KsvDialogLayout,
    testing::Values(Case<ksv::CCrossSpectrumDlg>("CrossSpectrum", kNames, kLengths), Case<ksv::CDifMaRocDlg>("DifMaRoc"),
                    Case<ksv::CFilterDlg>("Filter", kNames, 100), Case<ksv::CLineStyleDlg>("LineStyle"),
                    DialogCase{"NameCorrect",
                               [](ui::UiSession& session) {
                                   // The vector has static storage, so the lambda can use it
                                   // without a capture.
                                   return std::make_unique<ksv::CNameCorrectDlg>(session, names_to_correct);
                               }},
                    Case<ksv::CSeriesNameDlg>("SeriesName"), Case<ksv::CPairedOperDlg>("PairedOper"),
                    Case<ksv::CPredictModelDlg>("PredictModel", kNames, kLengths), Case<ksv::CSortDlg>("Sort", kNames),
                    Case<ksv::CSpectrumDlg>("Spectrum", kNames, kLengths), Case<ksv::CTrendDlg>("Trend", kNames, kLengths),
                    Case<gui::CAboutDlg>("About", Program::Ksv), Case<gui::CColorsDlg>("Colors", Program::Ksv),
                    Case<gui::CSelectSeriesDlg>("SelectSeries", Program::Ksv),
                    Case<gui::CSelectVariablesDlg>("SelectVariables", Program::Ksv)),
    gui::testing::CaseName);

}  // namespace

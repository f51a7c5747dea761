// Cell information against R, the data information box, the configuration, the diagonal
// contents, the fonts and the basic colours of the survey's matrix window through its menus,
// and their saving for the next start; the statistics legend of faithful's histograms against
// R (faithful_legend.R).
#include <QMenu>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/plotbase/histograms_dialog.h"
#include "gui/plotview/cell_info_window.h"
#include "gui/plotview/matrix_config_dialog.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/profile_file.h"
#include "platform/ui/core/recording_dc.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/testing/menu_probe.h"
#include "platform/ui/qt/testing/shown_grab.h"

namespace korva::gui::testing {
namespace {

#include "gui/plotview/testdata/cell_info_reference.inc"

namespace ui = korva::ui;
namespace ids = plotview_ids;
namespace fs = std::filesystem;
using ui::ControlAction;

// Zero-based variable indices, used directly as the current column and row. The current cell is
// therefore age across and income down, the pair for which kRefCellInfo holds the expected texts.
constexpr int kAge = 3, kIncome = 5;

using SurveyInfo = SurveyRun;

TEST_F(SurveyInfo, CellInfoGivesWhatRGivesToThePrintedDigits) {
    m->m_nCurCol = kAge;
    m->m_nCurRow = kIncome;
    Send(ids::kCellInfo);
    ASSERT_NE(m->m_pCellInfoWnd, nullptr);
    ASSERT_TRUE(m->m_pCellInfoWnd->exists());
    EXPECT_EQ(m->m_pCellInfoWnd->caption(), "Cell info:zoom level=0");
    const auto& v = m->m_pCellInfoWnd->values;
    EXPECT_EQ(v[0], "AGE OF HEAD");
    EXPECT_EQ(v[4], "MONTHLY INCO");  // the data set keeps 12 characters of a name
    // Nine of the eleven lines, 1 to 3 and 5 to 10, in the order of kRefCellInfo. The printed
    // strings are compared, not numbers, so a change in rounding or in the number of digits fails
    // here too.
    const std::vector<std::string> got = {v[1], v[2], v[3], v[5], v[6], v[7], v[8], v[9], v[10]};
    EXPECT_EQ(got, kRefCellInfo);
    EXPECT_EQ(m->m_pCellInfoWnd->lineCount, 11);
    EXPECT_EQ(m->m_pCellInfoWnd->labels[3], "Num. of missval.:");
    EXPECT_TRUE(app.Frame().command_state(ids::kCellInfo).checked);
    ui::grab_view(*View());
    m->m_pCellInfoWnd->capture();
    // Closed: no check mark; Cell Info opens it again with fresh lines.
    m->m_pCellInfoWnd->close();
    // Pending events run before the check mark is read and the command sent again. The command
    // closes a window that is still open, so the close has to be complete for the next Send to
    // open one.
    ui::process_events();
    EXPECT_FALSE(app.Frame().command_state(ids::kCellInfo).checked);
    m->m_nCurCol = 0;
    m->m_nCurRow = 1;
    Send(ids::kCellInfo);
    EXPECT_TRUE(m->m_pCellInfoWnd->exists());
    EXPECT_EQ(m->m_pCellInfoWnd->values[0], "HOUSEHOLD");
}

// Variable 0 is made constant in two places that must agree: the coded positions used for plotting
// and the data set's own values. Changing the codes alone would leave the statistics as they were.
TEST_F(SurveyInfo, AConstantVariableLeavesEmptyWhatCannotBeComputed) {
    // The statistics are of the data's values: the variable is made constant there.
    std::vector<int16_t>& codes = Doc()->m_ppCodedValues[0];
    // Positions are 32600ths of a variable's range, so 16300 puts every case in the middle.
    std::fill(codes.begin(), codes.end(), static_cast<int16_t>(16300));
    std::vector<float>& values = *Doc()->m_dataSet->matrix;
    const size_t vars = static_cast<size_t>(Doc()->m_dataSet->nvars);
    // The matrix holds the variables of a case side by side, so a step of nvars stays on variable
    // 0. With 8 variables, for example, the indices written are 0, 8, 16 and so on, and the other
    // variables keep their values.
    for (size_t c = 0; c < values.size() / vars; ++c) values[c * vars] = 40.0f;
    m->m_nCurCol = 0;
    m->m_nCurRow = 1;
    Send(ids::kCellInfo);
    const auto& v = m->m_pCellInfoWnd->values;
    EXPECT_EQ(v[2], "0");
    EXPECT_EQ(v[8], "");
    EXPECT_EQ(v[9], "");
    for (const std::string& text : v) EXPECT_EQ(text.find("nan"), std::string::npos) << text;
}

TEST_F(SurveyInfo, CellInfoInAZoomWindowOfLevelTwoSaysItsLevel) {
    // The brush rectangle spans the full cell, from 0,0 to its width and height. Zooming it gives
    // the level 1 window, and brushing that window's cell 0,0 in the same way gives level 2.
    BrushIn(*View(), 1, 0, {0, 0, m->m_nCellW, m->m_nCellH});
    Send(ids::kZoom);
    CViewGeneral* one = Doc()->FindViewByZoomLevel(1, true);
    ASSERT_NE(one, nullptr);
    auto* z1 = dynamic_cast<CMatPlotObject*>(one->Object());
    // The rectangle takes its size from z1, the zoom window's own object, because its cells need
    // not be as large as those of the main matrix.
    BrushIn(*one, 0, 0, {0, 0, z1->m_nCellW, z1->m_nCellH});
    Send(ids::kZoom);
    CViewGeneral* two = Doc()->FindViewByZoomLevel(2, true);
    ASSERT_NE(two, nullptr);
    // The command is meant for the level 2 window, so that one is made active first. The
    // information window then belongs to z2, while m and z1 have their own pointers.
    app.Frame().activate(*two);
    Send(ids::kCellInfo);
    auto* z2 = dynamic_cast<CMatPlotObject*>(two->Object());
    ASSERT_NE(z2->m_pCellInfoWnd, nullptr);
    EXPECT_EQ(z2->m_pCellInfoWnd->caption(), "Cell info:zoom level=2");
}

TEST_F(SurveyInfo, InfoShowsAShortPathWholeAndALongOneShortened) {
    const std::string text = "\nVariables in the file: 8\nCases in the file: 18\nSelected variables: 7\nActive cases: 18";
    struct Case {
        std::string path, shown;
    };
    const std::string longPath = "/home/analyst/projects/household-surveys/two-thousand-and-six/region/survey.dat";
    const std::vector<Case> cases = {
        {"/data/survey.dat", "/data/survey.dat"},
        {longPath, "/home/.../region/survey.dat"},
    };
    for (const Case& c : cases) {
        // Just the stored path is replaced and no file is opened, so the path need not exist and
        // the four counts stay those of the survey.
        Doc()->m_strDataFile = c.path;
        // The answer is queued before the command is sent, because the box opens and is answered
        // while Send runs.
        responder.answer_box(ui::kIdOk);
        Send(ids::kInfo);
        ASSERT_FALSE(responder.box_log().empty());
        // The path and the counts are searched for as one string, so the shown path must end
        // exactly where the counts begin. The long path keeps its first directory and its last two
        // parts, with "..." for what lies between.
        EXPECT_NE(responder.box_log().back().find("Data file: " + c.shown + text), std::string::npos)
            << responder.box_log().back();
    }
}

TEST_F(SurveyInfo, HistogramsTakesTheDialogsChoiceAndRefusesMoreThan256Bins) {
    // 5000 bins are refused with the range, and the dialog's Cancel then changes nothing.
    responder.answer_box(ui::kIdOk);
    responder.answer_dialog({kHistogramsTemplate,
                             {{histograms_ids::kBins, ControlAction::Kind::SetText, "5000", {}},
                              {histograms_ids::kNormal, ControlAction::Kind::Check, "", {1}}},
                             ui::kIdOk});
    Send(ids::kHistograms);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Bins takes a whole number from 1 to 256."), std::string::npos);
    // The refused entry leaves the earlier 7 bins. The Normal tick of the same script is valid in
    // itself but is dropped as well: the dialog's choices are taken together or not at all.
    EXPECT_EQ(m->m_nHistBins, 7);
    EXPECT_EQ(m->m_bDiagNormal, 0);
    responder.answer_dialog({kHistogramsTemplate,
                             {{histograms_ids::kBins, ControlAction::Kind::SetText, "256", {}},
                              {histograms_ids::kNormal, ControlAction::Kind::Check, "", {1}},
                              {histograms_ids::kDotPlots, ControlAction::Kind::Check, "", {1}},
                              {histograms_ids::kColor, ControlAction::Kind::Select, "", {26}}},
                             ui::kIdOk});
    // 256 is the upper bound itself and must be accepted. The script does not touch the Histograms
    // box, so the 1 expected for it below comes from its earlier state.
    Send(ids::kHistograms);
    EXPECT_EQ(m->m_nHistBins, 256);
    EXPECT_EQ(m->m_bDiagHistograms, 1);
    EXPECT_EQ(m->m_bDiagNormal, 1);
    EXPECT_EQ(m->m_bDiagDotPlots, 1);
    // The one colour chosen, entry 26 of the list, goes to two slots of m_pColors, 10 and 11, and
    // both have to follow it.
    EXPECT_EQ(m->m_pColors[10], 0xFFFFFFu);
    EXPECT_EQ(m->m_pColors[11], 0xFFFFFFu);
    // All four off: the next run proposes histograms again.
    responder.answer_dialog({kHistogramsTemplate,
                             {{histograms_ids::kHistograms, ControlAction::Kind::Check, "", {0}},
                              {histograms_ids::kNormal, ControlAction::Kind::Check, "", {0}},
                              {histograms_ids::kDotPlots, ControlAction::Kind::Check, "", {0}}},
                             ui::kIdOk});
    Send(ids::kHistograms);
    // The four flags are 0 or 1, so a sum of 0 means that none is set. Statistics needs no action
    // in the script because it was not on before.
    EXPECT_EQ(m->m_bDiagHistograms + m->m_bDiagNormal + m->m_bDiagStatistics + m->m_bDiagDotPlots, 0);
    responder.answer_dialog({kHistogramsTemplate, {}, ui::kIdCancel});
    Send(ids::kHistograms);
    // What the dialog proposes on opening must not reach the matrix through Cancel: the flag is
    // still 0.
    EXPECT_EQ(m->m_bDiagHistograms, 0);
}

TEST_F(SurveyInfo, ConfigurationTakesTheVisibleCellsAndTheVariables) {
    responder.answer_dialog({kMatrixConfigTemplate,
                             {{config_ids::kColumns, ControlAction::Kind::SetText, "2", {}},
                              {config_ids::kRows, ControlAction::Kind::SetText, "4", {}}},
                             ui::kIdOk});
    Send(ids::kConfiguration);
    EXPECT_EQ(m->m_nVisCols, 2);
    EXPECT_EQ(m->m_nVisRows, 4);
    ui::grab_view(*View());
    // There is one edge more than there are cells, because the outer border counts at both ends: 2
    // columns give 3 column edges and 4 rows give 5 row edges.
    EXPECT_EQ(m->m_pColEdges.size(), 3u);
    EXPECT_EQ(m->m_pRowEdges.size(), 5u);
    // Cancel changes nothing.
    responder.answer_dialog({kMatrixConfigTemplate, {{config_ids::kColumns, ControlAction::Kind::SetText, "1", {}}},
                             ui::kIdCancel});
    Send(ids::kConfiguration);
    EXPECT_EQ(m->m_nVisCols, 2);
}

// A matrix whose rows are not its columns: the axis windows have room for both after the
// configuration, and drawing it reads nothing outside them (the sanitizers would tell).
TEST_F(PlotviewRun, ATwoByFourMatrixThatIsNotSymmetricDrawsWithinItsArrays) {
    // The mode is set before Start and Open so that the matrix is created with it. The check of
    // m_bSymmetric below makes sure the test really runs on a matrix that is not symmetric.
    app.Record().symmetricMode = 0;
    Start();
    Open();
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_bSymmetric, 0);
    responder.answer_dialog({kMatrixConfigTemplate,
                             {{config_ids::kColumns, ControlAction::Kind::SetText, "2", {}},
                              {config_ids::kRows, ControlAction::Kind::SetText, "4", {}}},
                             ui::kIdOk});
    Send(plotview_ids::kConfiguration);
    // Columns and rows have separate axis windows here, the rows' after the columns', so the array
    // needs the sum of both counts. Room for the columns alone would be overrun when the rows are
    // drawn.
    EXPECT_EQ(m->m_pAxisWindow.size(), static_cast<size_t>(m->m_nCols + m->m_nRows));
    EXPECT_EQ(m->m_nVisCols, 2);
    EXPECT_EQ(m->m_nVisRows, 4);
    ui::grab_view(*View());
    // Scrolling to the far end both ways brings the last rows and columns into view, so the second
    // drawing uses the highest indices of the arrays.
    View()->on_scroll(ui::kSbVert, ui::kSbBottom, 0);
    View()->on_scroll(ui::kSbHorz, ui::kSbBottom, 0);
    ui::process_events();
    ui::grab_view(*View());
}

TEST_F(SurveyInfo, FontsAndBasicColoursChangeTheMatrixAndTheProgramsCurrentOnes) {
    LogFont font = m->m_lfLabels;
    font.lfHeight = 19;
    responder.answer_font(font);
    Send(ids::kFontLabels);
    EXPECT_EQ(m->m_lfLabels.lfHeight, 19);
    EXPECT_EQ(m->m_lfVertLabels.lfHeight, 19);
    // lfEscapement is in tenths of a degree: 900 turns the text by 90 degrees. The vertical labels
    // take the new height from the label font but must keep their own rotation.
    EXPECT_EQ(m->m_lfVertLabels.lfEscapement, 900);
    EXPECT_EQ(CurrentPlotSettings().fonts[kMatplotFontsLabels].lfHeight, 19);
    // No font stands for a cancelled font dialog. The second label command then has to leave the
    // height at 19.
    responder.answer_font(std::nullopt);
    Send(ids::kFontLabelsAlt);
    EXPECT_EQ(m->m_lfLabels.lfHeight, 19);

    responder.answer_dialog({kPlotviewColorsTemplate,
                             {{colors_ids::kElements, ControlAction::Kind::Select, "", {1}},
                              {colors_ids::kFirstButton + 5, ControlAction::Kind::Click, "", {}}},
                             ui::kIdOk});
    Send(ids::kBasicColors);
    // Element 1 is the diagonals. Its colour is held twice, in m_pElemColors[1] and in slot 6 of
    // m_pColors, and the two must agree. Slot 13 belongs to the margins, element 0, which the
    // script leaves white.
    EXPECT_EQ(m->m_pElemColors[1], GetStdColor(5));
    EXPECT_EQ(m->m_pColors[6], GetStdColor(5));
    EXPECT_EQ(m->m_pColors[13], 0xFFFFFFu);
}

// Reads one key of the settings file as text. A missing key gives an empty string through the
// default, and the buffer limits a value to 63 characters and the closing null.
std::string Profile(const std::string& path, const char* section, const char* key) {
    char text[64] = {};
    ui::get_private_profile_string(section, key, "", text, sizeof text, path);
    return text;
}

TEST_F(SurveyInfo, SavedColoursAndFontsAreWrittenAndTheNextStartShowsThem) {
    // The state is asked from the frame at each call, so the same helper shows the Save commands
    // disabled before a change, enabled after it and disabled again once saved.
    const auto enabled = [this](int id) { return app.Frame().command_state(id).enabled; };
    EXPECT_FALSE(enabled(ids::kSaveColors));  // nothing changed yet
    EXPECT_FALSE(enabled(ids::kSaveFonts));
    responder.answer_dialog({kPlotviewColorsTemplate,
                             {{colors_ids::kElements, ControlAction::Kind::Select, "", {0}},
                              {colors_ids::kFirstButton + 3, ControlAction::Kind::Click, "", {}},
                              {colors_ids::kElements, ControlAction::Kind::Select, "", {1}},
                              {colors_ids::kFirstButton + 5, ControlAction::Kind::Click, "", {}}},
                             ui::kIdOk});
    Send(ids::kBasicColors);
    LogFont font = m->m_lfLabels;
    // A negative height is the character height in a LogFont, a positive one the cell height, so
    // the sign has to survive the way through the file as well as the number.
    font.lfHeight = -16;
    font.lfWeight = 700;
    responder.answer_font(font);
    Send(ids::kFontLabels);
    ASSERT_TRUE(enabled(ids::kSaveColors));
    ASSERT_TRUE(enabled(ids::kSaveFonts));
    Send(ids::kSaveColors);
    Send(ids::kSaveFonts);
    EXPECT_FALSE(enabled(ids::kSaveColors));
    EXPECT_FALSE(enabled(ids::kSaveFonts));

    const std::string ini = app.IniPath();
    // Colours are stored as decimal numbers, which is why the expected text comes from to_string.
    EXPECT_EQ(Profile(ini, "MATPLOT_BASIC_COLORS", "MARGINS"), std::to_string(GetStdColor(3)));
    EXPECT_EQ(Profile(ini, "MATPLOT_BASIC_COLORS", "DIAGONALS"), std::to_string(GetStdColor(5)));
    EXPECT_EQ(Profile(ini, "MATPLOT_FONTS_LABELS", "lfHeight"), "-16");
    EXPECT_EQ(Profile(ini, "MATPLOT_FONTS_LABELS", "lfWeight"), "700");
    // The scale font was not changed, yet it is written too: Save Fonts stores the current fonts,
    // not just the edited one.
    EXPECT_EQ(Profile(ini, "MATPLOT_FONTS_SCALE", "lfHeight"), std::to_string(m->m_lfScale.lfHeight));

    // A new start of the program over the same settings file.
    ui::UiSession again;
    // The second session shares the test's responder, so the answer queued by AnswerOpen reaches
    // the new program's open dialog.
    again.responder = &responder;
    // The same directory leads to the same settings file. Whatever this instance shows beyond the
    // defaults must have been read from there, since it has its own session and frame.
    CVplotsApp next(again, {dir.path()});
    ASSERT_TRUE(next.InitInstance(""));
    AnswerOpen();
    ui::send_command(next.Frame(), ui::kIdFileOpen);
    ui::process_events();
    auto* view = dynamic_cast<CViewGeneral*>(next.Frame().active_view());
    // A missing view gives a null pointer here, so the test stops at the assertion below instead
    // of crashing.
    auto* shown = view ? dynamic_cast<CMatPlotObject*>(view->Object()) : nullptr;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_pElemColors, (std::vector<ColorRef>{GetStdColor(3), GetStdColor(5)}));
    EXPECT_EQ(shown->m_pColors[13], GetStdColor(3));
    EXPECT_EQ(shown->m_pColors[6], GetStdColor(5));
    EXPECT_EQ(shown->m_lfLabels.lfHeight, -16);
    EXPECT_EQ(shown->m_lfLabels.lfWeight, 700);
    EXPECT_EQ(shown->m_lfVertLabels.lfHeight, -16);
}

TEST_F(SurveyInfo, AFirstStartShowsWhiteMarginsAndSilverDiagonals) {
    EXPECT_EQ(m->m_pElemColors, (std::vector<ColorRef>{0xFFFFFF, 0xC0C0C0}));
    EXPECT_EQ(m->m_pColors[13], 0xFFFFFFu);
    EXPECT_EQ(m->m_pColors[6], 0xC0C0C0u);
}

// Values 0.0001 above bin edges, where a plotted position (a 32600th of the range) lies on the
// edge: Cell info and the histogram's fullest bar are of the data's values, as R gives them
// (bin_edges_reference.R).
#include "gui/plotview/testdata/bin_edges_reference.inc"

TEST_F(PlotviewRun, CellInfoAndHistogramTopsAreOfTheDatasValuesNotTheirPositions) {
    Start();
    Open(std::string(PLOTVIEW_TESTDATA) + "/bin_edges.dat");
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_nCases, kRefEdgeCases);
    m->m_nCurCol = 0;
    m->m_nCurRow = 1;
    Send(ids::kCellInfo);
    ASSERT_NE(m->m_pCellInfoWnd, nullptr);
    const auto& v = m->m_pCellInfoWnd->values;
    EXPECT_EQ((std::vector<std::string>{v[1], v[2], v[5], v[6], v[8], v[9], v[10]}), kRefEdgeCellInfo);
    // The bin count is set before Draw, which works out the shares of the diagonal cells for that
    // count.
    m->m_nHistBins = 10;
    ui::RecordingDc dc;
    m->Draw(dc);
    ASSERT_GE(m->m_diagShares.size(), 1u);
    // The share is the fullest bar's cases divided by all cases: 5 of 20 would give 0.25. The cast
    // to float keeps the division from being one of integers, which would give 0.
    EXPECT_FLOAT_EQ(m->m_diagShares[0], static_cast<float>(kRefEdgeFullest) / kRefEdgeCases);
}

// faithful from the manual's data: the statistics of a diagonal cell are the Skew, Kurt and Std
// that the README gives, in R's expressions, to the printed digits.
TEST_F(PlotviewRun, TheHistogramLegendGivesSkewKurtAndStdAsTheReadmesRExpressions) {
    const std::vector<std::string> kLegends[] = {
#include "gui/plotview/testdata/faithful_legend_reference.inc"
    };
    Start();
    Open(std::string(KORVA_DOCS_DATA_DIR) + "/faithful.dat");
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    responder.answer_dialog({kHistogramsTemplate, {{histograms_ids::kStatistics, ControlAction::Kind::Check, "", {1}}},
                             ui::kIdOk});
    Send(ids::kHistograms);
    ASSERT_EQ(m->m_bDiagStatistics, 1);
    // The loop below uses one number both as variable and as cell position. That holds only if the
    // columns show variables 0, 1, 2 in this order and the view starts at column 0.
    ASSERT_EQ(m->m_pColVars, (std::vector<int>{0, 1, 2}));  // ERUPTION, its minutes, the waiting
    ASSERT_EQ(m->m_nFirstCol, 0);
    ui::RecordingDc dc;
    m->Draw(dc);
    for (int var = 1; var <= 2; ++var) {
        SCOPED_TRACE(var);
        const ui::Point corner = CellProbe{m}.Corner(var, var);
        // The cell ends where the next one begins, at edge var + 1. The position test below is
        // half open, so a text exactly on a shared edge counts for the following cell and not for
        // both.
        const int right = m->m_pColEdges[static_cast<size_t>(var) + 1], bottom = m->m_pRowEdges[static_cast<size_t>(var) + 1];
        std::vector<std::string> legend;
        for (const std::string& call : dc.drawing_calls()) {
            int x = 0, y = 0;
            const size_t quote = call.find('"');
            // sscanf returns 2 just for a TextOut call with both coordinates, so other drawing
            // calls are skipped. The quote must exist before its position is used to cut out the
            // text.
            if (std::sscanf(call.c_str(), "TextOut %d,%d", &x, &y) != 2 || quote == std::string::npos) continue;
            if (x < corner.x || x >= right || y < corner.y || y >= bottom) continue;
            // The text lies between the first and the last quote: TextOut 40,60 "Std=1.5" gives
            // Std=1.5.
            const std::string text = call.substr(quote + 1, call.rfind('"') - quote - 1);
            for (const char* key : {"Skew=", "Kurt=", "Std="})
                if (text.rfind(key, 0) == 0) legend.push_back(text);
        }
        // The legends start at variable 1, hence var - 1. Vectors are compared, so the order of
        // drawing and a line drawn twice matter as well as the digits.
        EXPECT_EQ(legend, kLegends[var - 1]);
    }
}

}  // namespace
}  // namespace korva::gui::testing

namespace korva::gui::testing {
namespace {

#include "gui/plotview/testdata/centred_cell_info.inc"

// Centred data (centred_cell_info.R): the means are those of the file's decimals, 0 where they
// sum to 0, not the single-precision rounding of each value summed; the rest as R gives it.
TEST_F(PlotviewRun, CellInfoMeansOfCentredDataAreThoseOfTheFilesDecimals) {
    Start();
    Open(std::string(PLOTVIEW_TESTDATA) + "/centred.dat");
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    m->m_nCurCol = 0;
    m->m_nCurRow = 1;
    Send(plotview_ids::kCellInfo);
    ASSERT_NE(m->m_pCellInfoWnd, nullptr);
    const auto& v = m->m_pCellInfoWnd->values;
    // Single precision would show here. 0.1, 0.2 and -0.3 sum to 0 as decimals, but their float
    // values add up to about -0.0000000075, which would be printed as a tiny mean instead of 0.
    EXPECT_EQ((std::vector<std::string>{v[1], v[2], v[3], v[5], v[6], v[7], v[8], v[9], v[10]}), kRefCentredCellInfo);
}

// C&ell Info, checked while the window is open, closes it; again, it opens it with fresh lines.
TEST_F(SurveyRun, CellInfoFromTheMenuClosesTheOpenWindowAndOpensItAgain) {
    m->m_nCurCol = kAge;
    m->m_nCurRow = kIncome;
    Send(plotview_ids::kCellInfo);
    ASSERT_TRUE(m->CellInfoShown());
    Send(plotview_ids::kCellInfo);
    EXPECT_FALSE(m->CellInfoShown());
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kCellInfo).checked);
    m->m_nCurCol = 0;
    m->m_nCurRow = 1;
    Send(plotview_ids::kCellInfo);
    ASSERT_TRUE(m->CellInfoShown());
    EXPECT_EQ(m->m_pCellInfoWnd->values[0], "HOUSEHOLD");
    // A double click in a cell shows it, never closes it.
    const ui::Point c = CellProbe{m}.Corner(0, 1);
    // The point lies 3 pixels inside cell 0,1, the cell whose information is already open, so the
    // same cell asked for twice must not act as a toggle.
    ui::double_click_at(*View(), c.x + 3, c.y + 3);
    ui::process_events();
    EXPECT_TRUE(m->CellInfoShown());
    // Minimised, the command brings it back.
    m->m_pCellInfoWnd->minimize();
    // A minimised window is a third case beside open and closed: the command restores it, where a
    // plain toggle would close it.
    Send(plotview_ids::kCellInfo);
    EXPECT_TRUE(m->CellInfoShown());
    EXPECT_FALSE(m->m_pCellInfoWnd->minimized());
}

// On the screen: Cell info's window shows beside the matrix, and C&ell Info, chosen from the
// frame's menu with the mouse as a user chooses it (the menu opened by a click on its title,
// the item clicked), closes it.
TEST_F(SurveyRun, OnTheScreenCellInfoShowsAndItsMenuItemChosenWithTheMouseClosesIt) {
    app.Frame().setGeometry(20, 20, 900, 600);
    m->m_nCurCol = kAge;
    m->m_nCurRow = kIncome;
    Send(ids::kCellInfo);
    ASSERT_TRUE(m->CellInfoShown());
    ui::expect_shown_as_drawn(*m->m_pCellInfoWnd->window(), "cell-info");
    // The callback runs while the menu is open and before the item is clicked, the one moment when
    // its check mark can be seen on the screen.
    ASSERT_TRUE(ui::choose_by_hand(app.Frame(), ids::kCellInfo, [](QMenu& menu, QAction& item) {
        EXPECT_TRUE(item.isChecked());
        ui::expect_shown_as_drawn(menu, "cell-info-menu");
    }));
    // The click arrives through the event loop, so the test waits for the window to close instead
    // of looking once straight after the choice.
    EXPECT_TRUE(ui::settle_until([&] { return !m->CellInfoShown(); }));
    EXPECT_FALSE(app.Frame().command_state(ids::kCellInfo).checked);
}

}  // namespace
}  // namespace korva::gui::testing

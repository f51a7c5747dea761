// The grouped plot of the example survey: the dialog's counts, each case's cell against
// grouped_reference.py, its symbol where its codes put it, a missing group drawn nowhere, the
// refusal with three variables, and one printed page; and of mtcars against grouped_mtcars.R:
// by values the groups and labels are a variable's values (whole numbers with or without code
// labels), and a variable with decimals asked by values is grouped by intervals.
#include <algorithm>
#include <filesystem>

#include "gui/plotview/group_symbols_dialog.h"
#include "gui/plotview/grouped_plot_dlg.h"
#include "gui/plotview/mask_file.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/plotview/two_two_plots.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/testing/shown_grab.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace fs = std::filesystem;
namespace gids = grouped_ids;
using K = ui::ControlAction::Kind;

#include "gui/plotview/testdata/grouped_reference.inc"
#include "gui/plotview/testdata/grouped_mtcars_reference.inc"

struct GroupedCase {
    int cell, codeX, codeY;
};
const GroupedCase kByValues[] = {GROUPED_BY_VALUES};
const GroupedCase kByIntervals[] = {GROUPED_BY_INTERVALS};

class GroupedRun : public PlotviewRun {
protected:
    CTwoTwoPlots* OpenGrouped(std::vector<ui::ControlAction> actions) {
        responder.answer_dialog({gids::kTemplate, std::move(actions), ui::kIdOk});
        ui::send_command(app.Frame(), plotview_ids::kGroupedPlot);
        ui::process_events();
        return dynamic_cast<CTwoTwoPlots*>(app.Frame().active_view());
    }
    // The dialog's choice of the column and row grouping variables and of X and Y.
    static std::vector<ui::ControlAction> Variables(int column, int row, int x, int y) {
        return {{gids::kColumnList, K::Select, "", {column}},
                {gids::kRowList, K::Select, "", {row}},
                {gids::kX, K::Select, "", {x}},
                {gids::kY, K::Select, "", {y}}};
    }
};

class SurveyGrouped : public GroupedRun {
protected:
    void SetUp() override {
        Start();
        Open();
        ASSERT_NE(Matrix(), nullptr);
    }
    void ExpectCells(const CTwoTwoPlots& g, const GroupedCase* want, size_t n) {
        ASSERT_EQ(g.m_caseCell.size(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(g.m_caseCell[i], want[i].cell) << i;
            EXPECT_EQ(g.m_codesX[i], want[i].codeX) << i;
            EXPECT_EQ(g.m_codesY[i], want[i].codeY) << i;
        }
    }
};

TEST_F(SurveyGrouped, CodedVariablesGroupByTheirValues) {
    CTwoTwoPlots* g = OpenGrouped(Variables(1, 2, 3, 5));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(app.Frame().caption(*g), "Grouped plot");
    EXPECT_EQ(g->m_nColumns, 4);
    EXPECT_EQ(g->m_nRows, 2);
    EXPECT_EQ(g->m_columnLabels, (std::vector<std::string>{"1", "2", "3", "4"}));
    ExpectCells(*g, kByValues, std::size(kByValues));
    // Each case's symbol where its codes put it in its cell; a case without AGE nowhere.
    const ui::Dib grab = ui::grab_view(*g);
    for (size_t i = 0; i < std::size(kByValues); ++i) {
        const GroupedCase& c = kByValues[i];
        if (c.codeX < 0 || c.codeY < 0) continue;
        const ui::Rect r = g->CellRect(c.cell / 4, c.cell % 4);
        if (r.right <= r.left || r.right > grab.width || r.bottom > grab.height) continue;  // scrolled out
        // The square symbol reaches 2 pixels: its centre 4 + 2 in from the borders.
        const int x = r.left + 6 + ui::mul_div(c.codeX, r.width() - 12, 32600);
        const int y = r.bottom - 6 - ui::mul_div(c.codeY, r.height() - 12, 32600);
        int inked = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) inked += grab.pixel(x + dx, y + dy) != 0xFFFFFF;
        EXPECT_GT(inked, 0) << i;
    }
}

TEST_F(SurveyGrouped, QuantitativeVariablesGroupByIntervalsWithTheHighestRowOnTop) {
    CTwoTwoPlots* g = OpenGrouped({{gids::kColumnList, K::Select, "", {4}},
                                   {gids::kRowList, K::Select, "", {3}},
                                   {gids::kColumnsByIntervals, K::Click, "", {}},
                                   {gids::kRowsByIntervals, K::Click, "", {}},
                                   {gids::kX, K::Select, "", {0}},
                                   {gids::kY, K::Select, "", {6}}});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_nColumns, 3);
    EXPECT_EQ(g->m_nRows, 3);
    EXPECT_EQ(g->m_rowLabels, (std::vector<std::string>{"Row1", "Row2", "Row3"}));
    ExpectCells(*g, kByIntervals, std::size(kByIntervals));
    EXPECT_EQ(g->m_caseCell[6], -1);  // no AGE: no row, drawn in no cell
}

TEST_F(SurveyGrouped, TheRowAndTheColumnPairOfModesEachKeepOneCheckedButton) {
    struct Step {
        std::vector<ui::ControlAction> actions;
        bool rowsByIntervals, columnsByIntervals;
    };
    // HOUSEHOLD SIZE and AREA, coded both, start by values; the modes then clicked by hand.
    const std::vector<ui::ControlAction> chosen = {{gids::kColumnList, K::Select, "", {4}},
                                                   {gids::kRowList, K::Select, "", {2}}};
    const auto with = [&](std::vector<ui::ControlAction> clicks) {
        std::vector<ui::ControlAction> all = chosen;
        all.insert(all.end(), clicks.begin(), clicks.end());
        return all;
    };
    const Step steps[] = {
        {with({}), false, false},
        {with({{gids::kColumnsByIntervals, K::Click, "", {}}}), false, true},
        {with({{gids::kRowsByIntervals, K::Click, "", {}}}), true, false},
        {with({{gids::kRowsByIntervals, K::Click, "", {}}, {gids::kColumnsByIntervals, K::Click, "", {}}}), true, true},
        {with({{gids::kRowsByIntervals, K::Click, "", {}},
               {gids::kColumnsByIntervals, K::Click, "", {}},
               {gids::kRowsByValues, K::Click, "", {}}}),
         false, true},
    };
    for (const Step& step : steps) {
        CGroupedPlotDlg dialog(session, Doc()->m_dataSet.get(), 3, "");
        responder.answer_dialog({gids::kTemplate, step.actions, ui::kIdOk});
        ASSERT_EQ(dialog.do_modal(), ui::kIdOk);
        EXPECT_EQ(dialog.checked(gids::kRowsByIntervals), step.rowsByIntervals);
        EXPECT_EQ(dialog.checked(gids::kRowsByValues), !step.rowsByIntervals);
        EXPECT_EQ(dialog.checked(gids::kColumnsByIntervals), step.columnsByIntervals);
        EXPECT_EQ(dialog.checked(gids::kColumnsByValues), !step.columnsByIntervals);
    }
}

TEST_F(SurveyGrouped, CountsOutside1To100AreRefusedAndTheDialogStays) {
    responder.answer_box(ui::kIdOk);
    responder.answer_box(ui::kIdOk);
    CTwoTwoPlots* g = OpenGrouped({{gids::kColumnList, K::Select, "", {4}},
                                   {gids::kRowList, K::Select, "", {3}},
                                   {gids::kColumnsByIntervals, K::Click, "", {}},
                                   {gids::kRowsByIntervals, K::Click, "", {}},
                                   {gids::kRows, K::LeaveEdit, "0", {}},
                                   {ui::kIdOk, K::Click, "", {}},
                                   {gids::kRows, K::LeaveEdit, "101", {}},
                                   {ui::kIdOk, K::Click, "", {}},
                                   {gids::kRows, K::LeaveEdit, "2", {}},
                                   {gids::kColumnsArrows, K::Scroll, "", {ui::kSbLineUp}},
                                   {gids::kRowsArrows, K::Scroll, "", {ui::kSbLineDown, ui::kSbLineDown}}});
    ASSERT_EQ(responder.box_log().size(), 2u);
    EXPECT_NE(responder.box_log()[0].find("Number of rows takes a whole number from 1 to 100."), std::string::npos) << responder.box_log()[0];
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_nColumns, 4);
    EXPECT_EQ(g->m_nRows, 1);  // the arrows stop at 1
    EXPECT_EQ(app.Record().g_groupedPlotSettings.rowIntervals, 1);
}

TEST_F(SurveyGrouped, PrintGivesOnePageAndFreesTheCapture) {
    CTwoTwoPlots* g = OpenGrouped({});
    ASSERT_NE(g, nullptr);
    const std::string pdf = dir.file("grouped.pdf");
    responder.answer_file(pdf);
    ui::send_command(app.Frame(), ui::kIdFilePrint);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(g->m_picture.empty());
    responder.answer_file(dir.file("grouped.bmp"));
    ui::send_command(app.Frame(), ui::kIdFileSaveAs);
    EXPECT_TRUE(fs::exists(dir.file("grouped.bmp")));
}

TEST_F(SurveyGrouped, AVariableWithTwoCodesByValuesGivesItsCategories) {
    // AREA (URBAN, RURAL) by values on both sides: a 2 x 2 table.
    CTwoTwoPlots* g = OpenGrouped({{gids::kColumnList, K::Select, "", {2}}, {gids::kRowList, K::Select, "", {2}}});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_nColumns, 2);
    EXPECT_EQ(g->m_nRows, 2);
    for (int c : g->m_caseCell) EXPECT_TRUE(c == 0 || c == 3) << c;  // the same variable on both sides
}

// AREA (two codes, 0 and 32600) on X and REGION on Y put points at both ends of both scales:
// each keeps 3 clear pixels inside its cell's border and has its ink from the fourth on, with
// the small square and with the circle of 6 pixels alike.
TEST_F(SurveyGrouped, PointsAtTheEndsOfTheScalesStayInsideTheirCells) {
    CTwoTwoPlots* g = OpenGrouped(Variables(1, 2, 2, 1));
    ASSERT_NE(g, nullptr);
    struct Symbol {
        int kind, reach;
    };
    for (const Symbol symbol : {Symbol{2, 2}, Symbol{18, 6}}) {
        SCOPED_TRACE(symbol.kind);
        if (symbol.kind != 2) {
            responder.answer_dialog({kGroupSymbolsTemplate, {{symbols_ids::kFirstSymbol + symbol.kind, K::Click, "", {}}}, ui::kIdOk});
            ui::send_command(app.Frame(), 32850);
            ui::process_events();
            ASSERT_EQ(g->m_caseSymbols[0], symbol.kind);
        }
        const ui::Dib grab = ui::grab_view(*g);
        int cellsWithEnds = 0;
        for (int row = 0; row < g->m_nRows; ++row)
            for (int col = 0; col < g->m_nColumns; ++col) {
                const ui::Rect r = g->CellRect(row, col);
                ASSERT_LE(r.right, grab.width);
                ASSERT_LE(r.bottom, grab.height);
                int stray = 0;
                for (int y = r.top + 1; y < r.bottom; ++y)
                    for (int x = r.left + 1; x < r.right; ++x) {
                        const bool band = x <= r.left + 3 || x >= r.right - 3 || y <= r.top + 3 || y >= r.bottom - 3;
                        stray += band && grab.pixel(x, y) != 0xFFFFFF;
                    }
                EXPECT_EQ(stray, 0) << "cell " << row << ", " << col;
                // A case of the cell at the scale's low end: its ink begins 4 pixels in.
                for (size_t i = 0; i < g->m_caseCell.size(); ++i) {
                    if (g->m_caseCell[i] != row * g->m_nColumns + col || g->m_codesX[i] != 0 || g->m_codesY[i] < 0) continue;
                    const int y = r.bottom - 4 - symbol.reach - ui::mul_div(g->m_codesY[i], r.height() - 8 - 2 * symbol.reach, 32600);
                    int inked = 0;
                    for (int dy = -1; dy <= 1; ++dy) inked += grab.pixel(r.left + 4, y + dy) != 0xFFFFFF;
                    EXPECT_GT(inked, 0) << "case " << i;
                    ++cellsWithEnds;
                    break;
                }
            }
        EXPECT_GT(cellsWithEnds, 0);
    }
}

// The grouped plot keeps one group of its own: its cases start as black squares whatever groups
// the matrix drew, and "Colors and forms for cases" gives every case the one group's choice.
TEST_F(SurveyGrouped, CasesTakeTheGroupedPlotsOwnSymbolNotTheMatrixGroups) {
    std::fill(Doc()->m_caseSymbols.begin(), Doc()->m_caseSymbols.end(), int16_t{14});
    std::fill(Doc()->m_caseColors.begin(), Doc()->m_caseColors.end(), int16_t{13});
    const size_t cases = static_cast<size_t>(Doc()->m_nCases);
    CTwoTwoPlots* g = OpenGrouped({{gids::kColumnList, K::Select, "", {1}}, {gids::kRowList, K::Select, "", {2}}});
    ASSERT_NE(g, nullptr);
    for (size_t i = 0; i < g->m_caseSymbols.size(); ++i) {
        EXPECT_EQ(g->m_caseSymbols[i], 2) << i;
        EXPECT_EQ(g->m_caseColors[i], 0) << i;
    }
    using ui::ControlAction;
    responder.answer_dialog({kGroupSymbolsTemplate,
                             {{symbols_ids::kGroups, K::Select, "", {0}},
                              {symbols_ids::kFirstColor + 12, K::Click, "", {}},
                              {symbols_ids::kFirstSymbol + 17, K::Click, "", {}}},
                             ui::kIdOk});
    ui::send_command(app.Frame(), 32850);
    ui::process_events();
    ASSERT_EQ(g->m_caseSymbols.size(), cases);
    for (size_t i = 0; i < g->m_caseSymbols.size(); ++i) {
        EXPECT_EQ(g->m_caseSymbols[i], 17) << i;
        EXPECT_EQ(g->m_caseColors[i], 12) << i;
    }
}

// mtcars from the manual's data: CYLINDERS (4, 6, 8; no code labels), ENGINE (0, 1; labelled
// V-SHAPED and STRAIGHT in the dictionary) and MILES PER GALLON (one decimal).
class MtcarsGrouped : public GroupedRun {
protected:
    void SetUp() override {
        Start();
        Open(std::string(KORVA_DOCS_DATA_DIR) + "/mtcars.dat");
        ASSERT_NE(Matrix(), nullptr);
        CDocDataSet& set = *Doc()->m_dataSet;
        for (int i = 0; i < set.GetVarCount(); ++i) {
            std::string name = set.GetVarName(i);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            if (name == "CYLINDERS") cylinders = i;
            if (name == "ENGINE") engine = i;
            if (name == "MILES PER GA") mpg = i;  // names of 12 characters
            if (name == "WEIGHT 1000") weight = i;
        }
        ASSERT_TRUE(cylinders >= 0 && engine >= 0 && mpg >= 0 && weight >= 0);
    }
    std::vector<ui::ControlAction> Chosen(int column, int row) const {
        return {{gids::kColumnList, K::Select, "", {column}},
                {gids::kRowList, K::Select, "", {row}},
                {gids::kX, K::Select, "", {weight}},
                {gids::kY, K::Select, "", {mpg}}};
    }
    int cylinders = -1, engine = -1, mpg = -1, weight = -1;
};

TEST_F(MtcarsGrouped, ByValuesTheGroupsAndTheirLabelsAreTheValuesThemselves) {
    CTwoTwoPlots* g = OpenGrouped(Chosen(cylinders, engine));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_columnLabels, (std::vector<std::string>{MTCARS_CYLINDER_LABELS}));
    // The values 0 and 1, not the dictionary's V-SHAPED and STRAIGHT.
    EXPECT_EQ(g->m_rowLabels, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(g->m_caseCell, (std::vector<int>{MTCARS_BY_CYLINDERS_AND_ENGINE}));
}

TEST_F(MtcarsGrouped, AVariableWithDecimalsAskedByValuesTakesAsManyEqualIntervals) {
    std::vector<ui::ControlAction> actions = Chosen(mpg, engine);
    actions.push_back({gids::kColumnsByValues, K::Click, "", {}});
    CTwoTwoPlots* g = OpenGrouped(actions);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->m_nColumns, MTCARS_MPG_INTERVALS);
    ASSERT_EQ(g->m_columnLabels.size(), static_cast<size_t>(MTCARS_MPG_INTERVALS));
    EXPECT_EQ(g->m_columnLabels.front(), "Col1");
    EXPECT_EQ(g->m_columnLabels.back(), "Col" + std::to_string(MTCARS_MPG_INTERVALS));
    EXPECT_EQ(g->m_caseCell, (std::vector<int>{MTCARS_BY_MPG_AND_ENGINE}));
}

// A variable of whole numbers with more than 100 values (900) is proposed by values, which OK
// refuses naming the side (the columns: the rows' 3 values pass); by intervals it is taken.
TEST_F(GroupedRun, MoreThan100ValuesAreRefusedByValuesAndTakenByIntervals) {
    Start();
    dir.write("many.dic", "   3   1   4   1   1\nT   1 MANY                        1   3\nT   2 FEW                         4   1\n"
                          "T   3 X                           5   1\nT   4 Y                           6   1\n");
    std::string data;
    for (int i = 0; i < 977; ++i) data += std::to_string(100 + i % 900) + std::to_string(i % 3) + "12\n";
    Open(dir.write("many.dat", data));
    ASSERT_NE(Matrix(), nullptr);
    responder.answer_box(ui::kIdOk);
    CTwoTwoPlots* g = OpenGrouped({{gids::kColumnList, K::Select, "", {0}},
                                   {gids::kRowList, K::Select, "", {1}},
                                   {ui::kIdOk, K::Click, "", {}},
                                   {gids::kColumnsByIntervals, K::Click, "", {}}});
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Number of columns: the variable has 900 values"), std::string::npos) << responder.box_log()[0];
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_nColumns, 3);
    EXPECT_EQ(g->m_nRows, 3);
}

}  // namespace
}  // namespace korva::gui::testing

namespace korva::gui::testing {
namespace {

// Values written with 3 decimals under a dictionary that gives none are no codes: the dialog
// proposes them by intervals, with their count field open; a whole-number variable beside them
// is proposed by values.
TEST_F(GroupedRun, ValuesWithFractionsAreProposedByIntervalsWhateverTheDictionary) {
    Start();
    dir.write("fractions.dic", "   3   1   4   1   1\nT   1 RATE                        1   5\nT   2 FEW                         6   1\n"
                               "T   3 X                           7   1\nT   4 Y                           8   1\n");
    std::string data;
    for (int i = 0; i < 40; ++i) data += std::to_string(1 + i % 9) + "." + std::to_string(100 + i * 7 % 900) + std::to_string(i % 3) + "12\n";
    Open(dir.write("fractions.dat", data));
    ASSERT_NE(Matrix(), nullptr);
    CTwoTwoPlots* g = OpenGrouped(Variables(0, 1, 2, 3));
    ASSERT_NE(g, nullptr);
    const GroupedPlotSettings& settings = app.Record().g_groupedPlotSettings;
    EXPECT_EQ(settings.columnsByValues, 0);
    EXPECT_EQ(settings.rowsByValues, 1);
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
}

}  // namespace
}  // namespace korva::gui::testing

namespace korva::gui::testing {
namespace {

#include "gui/plotview/testdata/uscrime_grouped_reference.inc"

// R's UScrime (uscrime_grouped.R): rows PO1 and columns ED by 3 intervals each, X M and Y CRIME.
// With the 16 southern states masked (a mask file applied), the cells count the 31 others, over
// intervals of their own values, and the scales span their values: as the matrix shows them.
class UscrimeGrouped : public GroupedRun {
protected:
    void SetUp() override {
        for (const char* ext : {".dat", ".dic"})
            fs::copy_file(std::string(PLOTVIEW_TESTDATA) + "/uscrime" + ext, dir.file(std::string("uscrime") + ext));
        Start();
        Open(dir.file("uscrime.dat"));
        ASSERT_NE(Matrix(), nullptr);
    }
    CTwoTwoPlots* OpenByIntervals() {
        std::vector<ui::ControlAction> actions = Variables(1, 2, 3, 4);
        actions.push_back({gids::kColumnsByIntervals, K::Click, "", {}});
        actions.push_back({gids::kRowsByIntervals, K::Click, "", {}});
        return OpenGrouped(actions);
    }
    // A mask file that hides the 16 southern states, applied.
    void MaskTheSouth() {
        std::vector<uint8_t> shown(south.size()), entered(south.size(), 1);
        for (size_t c = 0; c < south.size(); ++c) shown[c] = south[c] ? 0 : 1;
        ASSERT_TRUE(WriteMaskFile(dir.file("uscrime.msk"), entered, shown));
        Send(plotview_ids::kApplyMasking);
        ASSERT_EQ(std::count(Matrix()->m_pCaseShown.begin(), Matrix()->m_pCaseShown.end(), 0), 16);
    }
    static std::vector<int> Counts(const CTwoTwoPlots& g) {
        std::vector<int> counts(static_cast<size_t>(g.m_nRows * g.m_nColumns), 0);
        for (const int cell : g.m_caseCell)
            if (cell >= 0) ++counts.at(static_cast<size_t>(cell));
        return counts;
    }
    const std::vector<uint8_t> south{USCRIME_SOUTH};
};

TEST_F(UscrimeGrouped, AllStatesShownCountAsInR) {
    CTwoTwoPlots* g = OpenByIntervals();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Counts(*g), (std::vector<int>{USCRIME_ALL_COUNTS}));
}

TEST_F(UscrimeGrouped, MaskedStatesAreInNoCellAndTheIntervalsAndScalesAreOfTheOthers) {
    MaskTheSouth();
    CTwoTwoPlots* g = OpenByIntervals();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Counts(*g), (std::vector<int>{USCRIME_NORTH_COUNTS}));
    int16_t lowX = kCodedRange, highX = 0, lowY = kCodedRange, highY = 0;
    for (size_t c = 0; c < south.size(); ++c) {
        if (south[c]) {
            EXPECT_EQ(g->m_caseCell[c], -1) << c;
            continue;
        }
        lowX = std::min(lowX, g->m_codesX[c]), highX = std::max(highX, g->m_codesX[c]);
        lowY = std::min(lowY, g->m_codesY[c]), highY = std::max(highY, g->m_codesY[c]);
    }
    EXPECT_EQ(lowX, 0);
    EXPECT_EQ(highX, kCodedRange);  // M reaches 177 in the south only, 152 in the north
    EXPECT_EQ(lowY, 0);
    EXPECT_EQ(highY, kCodedRange);
}

// On the screen: the grouped plot of all the states and, in another window once the southern
// ones are masked, of the 31 others show what was drawn, and the second has fewer points.
TEST_F(UscrimeGrouped, OnTheScreenTheGroupedPlotOfMaskedDataShowsOnlyTheCasesKept) {
    app.Frame().setGeometry(20, 20, 900, 700);
    CViewGeneral* matrix = View();
    ASSERT_NE(matrix, nullptr);
    CTwoTwoPlots* all = OpenByIntervals();
    ASSERT_NE(all, nullptr);
    ui::set_child_geometry(*all, {0, 0, 600, 450});
    const ui::Dib allShown = ui::expect_shown_as_drawn(*all, "grouped-plot-all");
    app.Frame().activate(*matrix);
    MaskTheSouth();
    CTwoTwoPlots* kept = OpenByIntervals();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept, all);
    EXPECT_EQ(Counts(*kept), (std::vector<int>{USCRIME_NORTH_COUNTS}));
    ui::set_child_geometry(*kept, {0, 0, 600, 450});
    const ui::Dib keptShown = ui::expect_shown_as_drawn(*kept, "grouped-plot-masked");
    EXPECT_GT(CountDifferingPixels(allShown, keptShown), 0);
}

}  // namespace
}  // namespace korva::gui::testing

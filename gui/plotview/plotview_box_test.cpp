// The box-plot window of the example survey: its boxes against box_reference.R, the pixels of
// a box, the creation dialog by its arrows, Zoom, a line scroll and a drag of the bar's handle,
// and the saved colours and fonts.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/testing/handle_drag.h"
#include "platform/ui/qt/testing/keyboard_user.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace bids = box_dlg_ids;

struct BoxReference {
    int var, group, count;
    double mean, median, lower, upper, minimum, maximum, p5, p95;
};
const BoxReference kReference[] = {
#include "gui/plotview/testdata/box_reference.inc"
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SurveyBoxes : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        Open();
        matrix = Matrix();
        ASSERT_NE(matrix, nullptr);
    }
    // Groups by REGION (1..4 -> 0..3), as the grouping of the matrix window leaves them.
    void GroupByRegion() {
        CVplotsDoc* doc = Doc();
        auto groups = std::make_shared<std::vector<int>>();
        for (int c = 0; c < doc->m_nCases; ++c) groups->push_back(static_cast<int>(doc->m_dataSet->GetValue(c, 1)) - 1);
        doc->m_dataSet->caseInts = groups;
        matrix->m_nGroups = 4;
    }
    CBoxPlotObject* OpenBoxes(std::vector<ui::ControlAction> actions = {}) {
        responder.answer_dialog({bids::kTemplate, std::move(actions), ui::kIdOk});
        ui::send_command(app.Frame(), plotview_ids::kBoxWhisker);
        ui::process_events();
        return Boxes();
    }
    CBoxPlotObject* Boxes() { return View() ? dynamic_cast<CBoxPlotObject*>(View()->Object()) : nullptr; }
    void ExpectReference(const CBoxPlotData& d, int groups, bool grouped) {
        int checked = 0;
        for (const BoxReference& r : kReference) {
            if ((r.group >= 0) != grouped) continue;
            const BoxStats& b = d.Box(r.var, grouped ? r.group : 0);
            const double step = (matrix->m_pVarMax[static_cast<size_t>(r.var)] - matrix->m_pVarMin[static_cast<size_t>(r.var)]) / 32600;
            const double tol = 1.01 * step + 1e-4 * std::fabs(r.maximum);
            SCOPED_TRACE(::testing::Message() << "variable " << r.var << " group " << r.group);
            ASSERT_EQ(b.count, r.count);
            if (r.count == 0) {
                EXPECT_TRUE(b.Empty());
                continue;
            }
            EXPECT_NEAR(b.mean, r.mean, tol);
            EXPECT_NEAR(b.median, r.median, tol);
            EXPECT_NEAR(b.lowerQuartile, r.lower, tol);
            EXPECT_NEAR(b.upperQuartile, r.upper, tol);
            EXPECT_NEAR(b.minimum, r.minimum, tol);
            EXPECT_NEAR(b.maximum, r.maximum, tol);
            EXPECT_NEAR(b.percentile5, r.p5, tol);
            EXPECT_NEAR(b.percentile95, r.p95, tol);
            ++checked;
        }
        EXPECT_GE(checked, 7 * (grouped ? 3 : 1));
        (void)groups;
    }
    CMatPlotObject* matrix = nullptr;
};

TEST_F(SurveyBoxes, OneGroupGivesTheReferenceBoxesInABoxPlotWindow) {
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(app.Frame().caption(*View()), "BoxPlot");
    const CBoxPlotData& d = *boxes->Data();
    EXPECT_EQ(d.m_nVars, 7);
    EXPECT_EQ(d.m_names[3], "AGE OF HEAD");
    EXPECT_EQ(boxes->m_nTotalRows, 4);
    EXPECT_EQ(boxes->m_nVisRows, 3);
    EXPECT_EQ(boxes->m_nVisCols, 2);
    ExpectReference(d, 1, false);
    EXPECT_EQ(app.Record().g_pBoxPlotData, nullptr);  // taken over, nothing left behind
    // Each of the two cells across is as wide as the widest name in the font that draws it.
    ui::Dc& dc = View()->backing();
    const ui::LogFont old = dc.select_font(d.m_lfVarNames);
    int widest = 0;
    for (const std::string& name : d.m_names) widest = std::max(widest, dc.text_extent(name).cx);
    dc.select_font(old);
    EXPECT_GE(View()->client_width() / 2, widest) << d.m_names[0];
}

TEST_F(SurveyBoxes, GroupedByRegionGivesOneReferenceBoxPerGroup) {
    GroupByRegion();
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->Data()->m_nGroups, 4);
    ExpectReference(*boxes->Data(), 4, true);
}

// Where a box's parts lie, from the reference values and the cell's plot area alone: AGE OF
// HEAD in cell (1, 1), one group, boxes two thirds of their slot wide.
// Jittering moves the drawn points only: boxes made while the matrix is jittered are the data's.
TEST_F(SurveyBoxes, BoxesMadeWhileJitteredAreTheDatasBoxes) {
    Send(plotview_ids::kJitterMore);
    Send(plotview_ids::kJitterMore);
    ASSERT_EQ(matrix->m_nJitterLevel, 2);
    ASSERT_NE(Doc()->m_ppCodedValues, matrix->m_pJitterBackup);
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    ExpectReference(*boxes->Data(), 1, false);
}

// A group without a valid value keeps its slot and its label, the slot empty: the groups stand
// at the same places in every cell.
TEST_F(SurveyBoxes, AGroupWithoutValuesKeepsItsPlaceAndLabelEmpty) {
    GroupByRegion();
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    CBoxPlotData& d = *boxes->Data();
    d.Box(0, 1) = BoxStats{};
    ASSERT_TRUE(d.Box(0, 1).Empty());
    View()->redraw();
    const ui::Dib grab = ui::grab_view(*View());
    const ui::ColorRef background = d.m_pColors[1];
    // The x of the group label ticks under the plot area of the cell at (col, 0).
    auto ticks = [&](int col, int& plotLeft, int& plotRight) {
        ui::Rect cell;
        EXPECT_TRUE(boxes->GetCellRect(cell, col, 0));
        const int middle = (cell.top + cell.bottom) / 2, tickRow = cell.bottom + 1 - 16 + 1;
        plotLeft = plotRight = -1;
        for (int x = cell.left; x <= cell.right; ++x)
            if (grab.pixel(x, middle) == background) {
                if (plotLeft < 0) plotLeft = x - 1;  // inside the outline
                plotRight = x + 2;  // past the outline
            }
        std::vector<int> out;
        for (int x = plotLeft; x < plotRight; ++x)
            if (grab.pixel(x, tickRow) == d.TextColor()) out.push_back(x - plotLeft);
        return out;
    };
    int left0 = 0, right0 = 0, left1 = 0, right1 = 0;
    const std::vector<int> emptied = ticks(0, left0, right0), whole = ticks(1, left1, right1);
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_EQ(emptied.size(), 4u);
    // Group 1's tick at the middle of its slot, as the box rule lays the slots out.
    const int w = right0 - left0 - 8;
    ASSERT_GE(emptied.size(), 2u);
    EXPECT_NEAR(emptied[1], 4 + w / 4 + (w / 2 - w / 4) / 2, 1);
    // Nothing of a box inside group 1's slot: no whisker colour there.
    int whiskers = 0;
    ui::Rect cell;
    ASSERT_TRUE(boxes->GetCellRect(cell, 0, 0));
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = left0 + 4 + w / 4 + 1; x < left0 + 4 + w / 2 - 1; ++x) whiskers += grab.pixel(x, y) == d.m_pColors[2];
    EXPECT_EQ(whiskers, 0);
}

TEST_F(SurveyBoxes, TheMeanMedianQuartileAndWhiskerPixelsOfABox) {
    CBoxPlotObject* boxes = OpenBoxes({{bids::kReflect, ui::ControlAction::Kind::Check, "", {0}}});
    ASSERT_NE(boxes, nullptr);
    const CBoxPlotData& d = *boxes->Data();
    ASSERT_EQ(d.m_bReflect, 0);
    const BoxReference& r = kReference[3];
    ASSERT_EQ(r.var, 3);
    const ui::Dib grab = ui::grab_view(*View());
    ui::Rect cell;
    ASSERT_TRUE(boxes->GetCellRect(cell, 1, 1));
    ui::Dc& dc = View()->backing();
    const ui::LogFont old = dc.select_font(d.m_lfVarNames);
    const int titleHeight = dc.text_extent("Ag").cy;
    dc.select_font(old);
    const int plotTop = cell.top + std::max(16, titleHeight), plotBottom = cell.bottom + 1 - 16;
    const int slotTop = plotTop + 4, slotBottom = plotBottom - 4;
    auto y = [&](double x) { return slotBottom - static_cast<int>((x - r.minimum) / (r.maximum - r.minimum) * (slotBottom - slotTop)); };

    const ui::ColorRef whisker = d.m_pColors[2], median = d.m_pColors[3], mean = d.m_pColors[4];
    int cx = -1;
    for (int x = cell.left; x < cell.right && cx < 0; ++x)
        if (grab.pixel(x, y(r.maximum)) == whisker || grab.pixel(x, y(r.maximum) + 1) == whisker) cx = x;
    ASSERT_GE(cx, 0);
    int top = -1, bottom = -1;
    for (int yy = cell.top; yy <= cell.bottom; ++yy)
        if (grab.pixel(cx, yy) == whisker) {
            if (top < 0) top = yy;
            bottom = yy;
        }
    EXPECT_NEAR(top, y(r.maximum), 1);
    EXPECT_NEAR(bottom, y(r.minimum), 1);
    auto rowOf = [&](ui::ColorRef colour, int x0, int x1) {
        for (int yy = cell.top; yy <= cell.bottom; ++yy)
            for (int x = x0; x <= x1; ++x)
                if (grab.pixel(x, yy) == colour) return yy;
        return -1;
    };
    EXPECT_NEAR(rowOf(mean, cx + 3, cx + 3), y(r.mean), 1);
    EXPECT_NEAR(rowOf(median, cx + 2, cx + 5), y(r.median), 1);
    // The outline: black rows at the quartiles, in the body's column beside the whisker.
    std::vector<int> outline;
    for (int yy = top; yy <= bottom; ++yy)
        if (grab.pixel(cx + 3, yy) == d.m_outline) outline.push_back(yy);
    ASSERT_GE(outline.size(), 2u);
    EXPECT_NEAR(outline.front(), y(r.upper), 1);
    EXPECT_NEAR(outline.back(), y(r.lower) - 1, 1);
}

TEST_F(SurveyBoxes, TheDialogArrowsSetTheColumnsAndRowsAndRefuseWhatDoesNotFit) {
    using K = ui::ControlAction::Kind;
    // Columns up to 3 (of 7 variables), rows down to 1: a 3-column grid of 3 rows, one visible.
    CBoxPlotObject* boxes = OpenBoxes({{bids::kColumnsArrows, K::Scroll, "", {ui::kSbLineUp}},
                                       {bids::kRowsArrows, K::Scroll, "", {ui::kSbLineDown, ui::kSbLineDown}}});
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->Data()->m_nCols, 3);
    EXPECT_EQ(boxes->m_nVisCols, 3);
    EXPECT_EQ(boxes->m_nVisRows, 1);
    EXPECT_EQ(boxes->m_nTotalRows, 3);
}

TEST_F(SurveyBoxes, ColumnsRaisedToEveryVariableFailTheRowsCheckUntilRowsAreLowered) {
    using K = ui::ControlAction::Kind;
    std::vector<ui::ControlAction> actions;
    for (int i = 0; i < 8; ++i) actions.push_back({bids::kColumnsArrows, K::Scroll, "", {ui::kSbLineUp}});  // stops at 7
    actions.push_back({ui::kIdOk, K::Click, "", {}});  // rows 3 of at most 1: refused, the dialog stays
    actions.push_back({bids::kRowsArrows, K::Scroll, "", {ui::kSbLineDown, ui::kSbLineDown}});
    actions.push_back({bids::kColumns, K::SetText, "12", {}});  // typing is put back at once
    responder.answer_box(ui::kIdOk);
    CBoxPlotObject* boxes = OpenBoxes(actions);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Rows takes a whole number from 1 to 1."), std::string::npos) << responder.box_log()[0];
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->Data()->m_nCols, 7);
    EXPECT_EQ(boxes->m_nTotalRows, 1);
    EXPECT_EQ(boxes->m_nVisRows, 1);
}

TEST_F(SurveyBoxes, CancelOpensNoWindowAndLeavesNoRecord) {
    responder.answer_dialog({bids::kTemplate, {}, ui::kIdCancel});
    ui::send_command(app.Frame(), plotview_ids::kBoxWhisker);
    ui::process_events();
    EXPECT_EQ(Boxes(), nullptr);
    EXPECT_EQ(Matrix(), matrix);
    EXPECT_EQ(app.Record().g_pBoxPlotData, nullptr);
}

TEST_F(SurveyBoxes, ZoomOpensTheSelectedVariableAloneAndNothingBeyondTheLast) {
    GroupByRegion();
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    CViewGeneral* gridView = View();
    ui::Rect cell;
    ASSERT_TRUE(boxes->GetCellRect(cell, 1, 1));
    ui::click_at(*gridView, cell.left + 10, cell.top + 10);
    EXPECT_EQ(boxes->m_nCurCol, 1);
    EXPECT_EQ(boxes->m_nCurRow, 1);
    ui::send_command(app.Frame(), plotview_ids::kZoom);
    ui::process_events();
    CBoxPlotObject* zoomed = Boxes();
    ASSERT_NE(zoomed, nullptr);
    ASSERT_NE(zoomed, boxes);
    EXPECT_EQ(app.Frame().caption(*View()), "BoxPlot");
    EXPECT_EQ(zoomed->Data()->m_nVars, 1);
    EXPECT_EQ(zoomed->Data()->m_names[0], "AGE OF HEAD");
    EXPECT_EQ(zoomed->m_nVisRows * zoomed->m_nVisCols, 1);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(zoomed->Data()->Box(0, g).count, boxes->Data()->Box(3, g).count);
    // Closed, it gives the front back to the box plot it came from, not to the matrix window.
    app.Frame().close_view(*View());
    ui::process_events();
    EXPECT_EQ(View(), gridView);
    ui::send_command(app.Frame(), plotview_ids::kZoom);
    ui::process_events();
    ASSERT_NE(Boxes(), boxes);

    // The cell after the last variable (row 3, column 1) holds nothing: Zoom does nothing.
    app.Frame().activate(*gridView);
    boxes->m_nCurRow = 3;
    boxes->m_nCurCol = 1;
    const size_t windows = app.Frame().documents().front()->views().size();
    ui::send_command(app.Frame(), plotview_ids::kZoom);
    ui::process_events();
    EXPECT_EQ(app.Frame().documents().front()->views().size(), windows);
}

TEST_F(SurveyBoxes, ALineScrollDrawsTheSameCellsAsARedraw) {
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    View()->on_scroll(ui::kSbVert, ui::kSbLineDown, 0);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 1);
    const ui::Dib scrolled = ui::grab_view(*View());
    View()->redraw();
    const ui::Dib redrawn = ui::grab_view(*View());
    EXPECT_EQ(CountDifferingPixels(scrolled, redrawn), 0);
    View()->on_scroll(ui::kSbVert, ui::kSbLineUp, 0);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 0);
    const ui::Dib back = ui::grab_view(*View());
    View()->redraw();
    EXPECT_EQ(ui::grab_view(*View()).bits, back.bits);
}

// Seven variables in two columns of three visible rows: four rows, and the vertical bar beside
// the cells reaches the last one, where SATISFACTION stands alone.
TEST_F(SurveyBoxes, TheVerticalBarScrollsTheRowsToTheLastVariable) {
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    CViewGeneral* view = View();
    ASSERT_TRUE(view->scroll_bar_shown(ui::kSbVert));
    EXPECT_FALSE(view->scroll_bar_shown(ui::kSbHorz));
    ui::ScrollBar* bar = view->scroll_bar(ui::kSbVert);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->range_minimum(), 0);
    EXPECT_EQ(bar->range_maximum(), 1);
    EXPECT_EQ(bar->pageStep(), 3);
    // The bar stands beside the cells: the client area still holds both titles across.
    EXPECT_EQ(view->client_width(), view->width() - bar->width());
    const CBoxPlotData& d = *boxes->Data();
    ASSERT_EQ(d.m_names[6], "SATISFACTION");
    const ui::ColorRef background = d.m_pColors[1], margins = d.m_pColors[5];
    // The cell at (column, row offset) holds a variable: its margins show.
    auto holdsVariable = [&](int col, int row) {
        ui::Rect cell;
        EXPECT_TRUE(boxes->GetCellRect(cell, col, row));
        const ui::Dib grab = ui::grab_view(*view);
        return grab.pixel(cell.right - 3, cell.bottom - 3) == margins;
    };
    EXPECT_TRUE(holdsVariable(1, 2));

    // The bottom arrow of the bar, clicked as the user does.
    ui::click_at(*bar, bar->width() / 2, bar->height() - 3, ui::MouseButton::kLeft);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 1);
    EXPECT_EQ(bar->position(), 1);
    EXPECT_TRUE(holdsVariable(0, 2));   // SATISFACTION
    EXPECT_FALSE(holdsVariable(1, 2));  // past the last variable: the background alone
    ui::Rect empty;
    ASSERT_TRUE(boxes->GetCellRect(empty, 1, 2));
    EXPECT_EQ(ui::grab_view(*view).pixel(empty.right - 3, empty.bottom - 3), background);
    // The last row reached, the arrow goes no further; the top arrow comes back.
    ui::click_at(*bar, bar->width() / 2, bar->height() - 3, ui::MouseButton::kLeft);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 1);
    ui::click_at(*bar, bar->width() / 2, 3, ui::MouseButton::kLeft);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 0);
    EXPECT_EQ(bar->position(), 0);
    // Page down by the trough below the thumb, and the thumb put back at the top.
    bar->scroll(ui::kSbPageDown);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 1);
    bar->scroll(ui::kSbThumbPosition, 0);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 0);
    // End shows the last row as well, by the bar's bottom code and by the key.
    bar->scroll(ui::kSbBottom);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 1);
    EXPECT_TRUE(holdsVariable(0, 2));
    bar->scroll(ui::kSbTop);
    ui::process_events();
    ASSERT_EQ(boxes->m_nFirstRow, 0);
    ui::press_key(*view, ui::kVkEnd);
    ui::process_events();
    EXPECT_EQ(boxes->m_nFirstRow, 1);
}

// The vertical bar's handle dragged with the mouse: let go at the bottom it shows the last row,
// SATISFACTION alone, and at the top the first again.
TEST_F(SurveyBoxes, TheVerticalBarsHandleDraggedWithTheMouseMovesTheRows) {
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    CViewGeneral* view = View();
    ui::ScrollBar* bar = view->scroll_bar(ui::kSbVert);
    ASSERT_TRUE(bar && view->scroll_bar_shown(ui::kSbVert));
    const ui::ColorRef margins = boxes->Data()->m_pColors[5];
    auto holdsVariable = [&](int col, int row) {
        ui::Rect cell;
        EXPECT_TRUE(boxes->GetCellRect(cell, col, row));
        return ui::grab_view(*view).pixel(cell.right - 3, cell.bottom - 3) == margins;
    };
    ASSERT_TRUE(holdsVariable(1, 2));
    ui::drag_handle(*bar, 0, bar->height());
    EXPECT_TRUE(ui::settle_until([&] { return boxes->m_nFirstRow == 1; })) << "first row " << boxes->m_nFirstRow;
    EXPECT_EQ(bar->position(), 1);
    EXPECT_EQ(bar->value(), 1);
    ui::settle_until([&] { return !view->invalidate_pending(); });
    EXPECT_TRUE(holdsVariable(0, 2));   // SATISFACTION
    EXPECT_FALSE(holdsVariable(1, 2));  // past the last variable
    ui::drag_handle(*bar, 0, -bar->height());
    EXPECT_TRUE(ui::settle_until([&] { return boxes->m_nFirstRow == 0; })) << "first row " << boxes->m_nFirstRow;
    EXPECT_EQ(bar->value(), 0);
    ui::settle_until([&] { return !view->invalidate_pending(); });
    EXPECT_TRUE(holdsVariable(1, 2));
}

TEST_F(SurveyBoxes, AGridOfAllItsRowsHasNoScrollBar) {
    using K = ui::ControlAction::Kind;
    // Three columns and three rows hold the seven variables.
    CBoxPlotObject* boxes = OpenBoxes({{bids::kColumnsArrows, K::Scroll, "", {ui::kSbLineUp}}});
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->m_nTotalRows, boxes->m_nVisRows);
    EXPECT_FALSE(View()->scroll_bar_shown(ui::kSbVert));
    EXPECT_EQ(View()->client_width(), View()->width());
}

TEST_F(SurveyBoxes, SaveColorsWritesTheBoxColoursAndNothingElse) {
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kSaveColors).enabled);
    const std::string before = ReadFile(app.IniPath());
    ASSERT_NE(before.find("BODY=12632256"), std::string::npos) << before;
    // Box colour := palette colour 12.
    responder.answer_dialog({kPlotviewColorsTemplate,
                             {{colors_ids::kElements, ui::ControlAction::Kind::Select, "", {0}},
                              {colors_ids::kFirstButton + 12, ui::ControlAction::Kind::Click, "", {}}},
                             ui::kIdOk});
    ui::send_command(app.Frame(), plotview_ids::kBasicColors);
    ui::process_events();
    EXPECT_EQ(boxes->Data()->m_pColors[0], GetStdColor(12));
    EXPECT_TRUE(app.Frame().command_state(plotview_ids::kSaveColors).enabled);
    ui::send_command(app.Frame(), plotview_ids::kSaveColors);
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kSaveColors).enabled);
    std::string expected = before;
    expected.replace(expected.find("BODY=12632256"), 13, "BODY=" + std::to_string(GetStdColor(12)));
    EXPECT_EQ(ReadFile(app.IniPath()), expected);
    EXPECT_FALSE(Doc()->is_modified());
}

TEST_F(SurveyBoxes, SaveFontsWritesTheNameAndScaleFontSections) {
    CBoxPlotObject* boxes = OpenBoxes();
    ASSERT_NE(boxes, nullptr);
    const std::string before = ReadFile(app.IniPath());
    ui::LogFont scale = boxes->Data()->m_lfScale, names = boxes->Data()->m_lfVarNames;
    scale.lfHeight = -17;
    names.lfHeight = -19;
    names.lfWeight = 700;
    responder.answer_font(scale);
    ui::send_command(app.Frame(), plotview_ids::kFontScales);
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kSaveFonts).enabled);  // both must change
    responder.answer_font(names);
    ui::send_command(app.Frame(), plotview_ids::kFontLabels);
    EXPECT_TRUE(app.Frame().command_state(plotview_ids::kSaveFonts).enabled);
    EXPECT_EQ(boxes->Data()->m_lfScale.lfHeight, -17);
    ui::send_command(app.Frame(), plotview_ids::kSaveFonts);
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kSaveFonts).enabled);

    // The same file with the two sections rewritten by the settings writer.
    const std::string copy = dir.file("expected.ini");
    { std::ofstream(copy, std::ios::binary) << before; }
    ASSERT_EQ(WriteFontSection(FontSectionName(kBoxPlotFontsVar), names, copy), 1);
    ASSERT_EQ(WriteFontSection(FontSectionName(kBoxPlotFontsScale), scale, copy), 1);
    EXPECT_EQ(ReadFile(app.IniPath()), ReadFile(copy));
    EXPECT_NE(ReadFile(copy), before);
    EXPECT_FALSE(Doc()->is_modified());
}

}  // namespace
}  // namespace korva::gui::testing

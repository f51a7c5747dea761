// Smoothed lines through the menus: the dialog's choice, the least-squares line of a zoom
// window where lines_reference.py puts it, deselecting every line, and the dialog's bounds.
#include <string>
#include <vector>

#include "gui/plotview/smoothing_dialog.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/drawing/symbols_colours.h"

namespace korva::gui::testing {
namespace {

#include "gui/plotview/testdata/lines_reference.inc"
#include "gui/plotview/testdata/clipped_line_reference.inc"

namespace ui = korva::ui;
namespace ids = plotview_ids;
using ui::ControlAction;

ControlAction Click(int id) { return {id, ControlAction::Kind::Click, "", {}}; }

class SurveyLines : public SurveyRun {
protected:
    // The smoothing dialog with the clicks given, confirmed.
    void Smoothing(std::vector<ControlAction> script, int result = ui::kIdOk) {
        responder.answer_dialog({kSmoothingTemplate, std::move(script), result});
        Send(ids::kSmoothing);
    }
};

TEST_F(SurveyLines, AZoomWindowsLeastSquaresLineLiesWhereTheScriptPutsIt) {
    // The line in colour 12, chosen in the dialog's colour part.
    Smoothing({Click(smoothing_ids::kFirstMethod), {colors_ids::kElements, ControlAction::Kind::Select, "", {0}},
               Click(colors_ids::kFirstButton + 12)});
    EXPECT_EQ(m->m_bRegressionLine, 1);
    EXPECT_EQ(m->m_nLocalLines, 0);
    EXPECT_EQ(m->m_pLineColors[0], GetStdColor(12));
    EXPECT_TRUE(app.Frame().command_state(ids::kSmoothing).checked);
    const ui::Point c = CellProbe{m}.Corner(0, 1);
    ui::click_at(*View(), c.x + 3, c.y + 3);
    Send(ids::kZoom);
    CViewGeneral* zoom = Doc()->FindViewByZoomLevel(1, true);
    ASSERT_NE(zoom, nullptr);
    auto* z = dynamic_cast<CMatPlotObject*>(zoom->Object());
    ASSERT_EQ(m->m_nLinePoints, static_cast<int>(kRefLineX.size()));
    for (size_t k = 0; k < kRefLineX.size(); ++k) {
        EXPECT_EQ(m->m_pLineX[k], kRefLineX[k]) << k;
        EXPECT_NEAR(m->m_pLineY[k], kRefLineY[k], 1) << k;
    }
    EXPECT_EQ(z->m_nMainLines, 1);
    EXPECT_EQ(z->m_pAxisWindow[0].range, kRefZoomXWindow.first);
    EXPECT_EQ(z->m_pAxisWindow[0].minimum, kRefZoomXWindow.second);
    EXPECT_EQ(z->m_pAxisWindow[z->RowAxis(0)].range, kRefZoomYWindow.first);
    EXPECT_EQ(z->m_pAxisWindow[z->RowAxis(0)].minimum, kRefZoomYWindow.second);
    const ui::Dib grab = ui::grab_view(*zoom);
    ui::Rect cell;
    ASSERT_TRUE(z->GetCellRect(cell, 0, 0));
    const int w = cell.width() - 2 * z->m_nMarginX, h = cell.height() - 2 * z->m_nMarginY;
    const auto lines = z->LinesToPixels();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), kRefLineX.size());
    int onLine = 0;
    for (size_t k = 0; k < kRefLineX.size(); ++k) {
        const int x = cell.left + z->m_nMarginX + ui::mul_div(kRefLineX[k] - kRefZoomXWindow.second, w, kRefZoomXWindow.first);
        const int y = cell.bottom - z->m_nMarginY - ui::mul_div(kRefLineY[k] - kRefZoomYWindow.second, h, kRefZoomYWindow.first);
        EXPECT_EQ(lines[0][k].x, x) << k;
        EXPECT_NEAR(lines[0][k].y, y, 1) << k;
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy) near = near || grab.pixel(x, y + dy) == GetStdColor(12);
        onLine += near;
    }
    // The ends may be covered by the cell's edges or a case drawn later.
    EXPECT_GE(onLine, static_cast<int>(kRefLineX.size()) - 4);

    // No line selected: the zoom window draws none.
    app.Frame().activate(*Doc()->FindViewByZoomLevel(0, true));
    Smoothing({Click(smoothing_ids::kFirstMethod)});
    EXPECT_FALSE(m->AnyLineSelected());
    EXPECT_TRUE(m->m_pLineY.empty());
    EXPECT_EQ(z->m_nMainLines, 0);
    EXPECT_TRUE(z->LinesToPixels().empty());
}

// A least-squares line that leaves the data's range is cut at the cell's frame: where the line
// runs below or above the cell the zoom window draws nothing of it, never a stretch along the
// cell's bottom or top.
TEST_F(PlotviewRun, AZoomWindowsLeastSquaresLineIsCutAtTheFrame) {
    dir.write("steep.dic", "   3   1   2   1   1\nT   1 FIRST                       1   5\nT   2 SECOND                      6   5\n");
    Start();
    Open(dir.write("steep.dat", kClippedLineData));
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    const ui::ColorRef ink = GetStdColor(13);
    responder.answer_dialog({kSmoothingTemplate,
                             {Click(smoothing_ids::kFirstMethod), {colors_ids::kElements, ControlAction::Kind::Select, "", {0}},
                              Click(colors_ids::kFirstButton + 13)},
                             ui::kIdOk});
    Send(ids::kSmoothing);
    const ui::Point corner = CellProbe{m}.Corner(0, 1);
    ui::click_at(*View(), corner.x + 3, corner.y + 3);
    Send(ids::kZoom);
    CViewGeneral* zoom = Doc()->FindViewByZoomLevel(1, true);
    ASSERT_NE(zoom, nullptr);
    EXPECT_NEAR(m->m_dLineSlope, kClippedLineSlope, 1e-4);
    EXPECT_NEAR(m->m_dLineIntercept, kClippedLineIntercept, 0.5);
    auto* z = dynamic_cast<CMatPlotObject*>(zoom->Object());
    ASSERT_EQ(z->m_pAxisWindow[0].range, 32600);
    ASSERT_EQ(z->m_pAxisWindow[z->RowAxis(0)].range, 32600);
    const ui::Dib grab = ui::grab_view(*zoom);
    ui::Rect cell;
    ASSERT_TRUE(z->GetCellRect(cell, 0, 0));
    const int mx = z->m_nMarginX, my = z->m_nMarginY;
    const int w = cell.width() - 2 * mx, h = cell.height() - 2 * my;
    int inside = 0, drawn = 0, outside = 0, strayInk = 0;
    for (int x = cell.left + mx; x <= cell.right - mx; ++x) {
        const double code = (x - cell.left - mx) * 32600.0 / w;
        const double y = cell.bottom - my - (code * kClippedLineSlope + kClippedLineIntercept) * h / 32600.0;
        if (y > cell.top + my + 3 && y < cell.bottom - my - 3) {
            ++inside;
            bool near = false;
            for (int dy = -2; dy <= 2; ++dy) near = near || grab.pixel(x, static_cast<int>(y) + dy) == ink;
            drawn += near;
        } else if (y > cell.bottom + 3 || y < cell.top - 3) {
            ++outside;
            for (int row = cell.top; row <= cell.bottom; ++row) strayInk += grab.pixel(x, row) == ink;
        }
    }
    ASSERT_GT(inside, 50);
    ASSERT_GT(outside, 10);
    EXPECT_GE(drawn, inside - 4);
    EXPECT_EQ(strayInk, 0) << "the line drawn in columns where it lies beyond the cell";
}

TEST_F(SurveyLines, TheNeighboursStayAboveNaughtAndCancelKeepsTheLines) {
    Smoothing({{smoothing_ids::kNeighboursBar, ControlAction::Kind::Scroll, "", std::vector<int>(10, ui::kSbLineDown)},
               Click(smoothing_ids::kFirstMethod + 2)});
    EXPECT_EQ(m->m_nNeighbours, 1);
    EXPECT_EQ(m->m_pLineShown[1], 1);
    EXPECT_EQ(m->m_nLocalLines, 1);
    Smoothing({Click(smoothing_ids::kFirstMethod + 2)}, ui::kIdCancel);
    EXPECT_EQ(m->m_nLocalLines, 1);
    responder.answer_box(ui::kIdOk);
    Smoothing({{smoothing_ids::kNeighbours, ControlAction::Kind::SetText, "0", {}}});
    EXPECT_EQ(m->m_nNeighbours, 1);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Neighbours takes a whole number from 1 to 32000."), std::string::npos);
}

// The smoothers take at most n / 2 - 1 neighbours of n cases: 8 of the survey's 18. A larger
// number, typed or by the arrows, is brought down to it without a box.
TEST_F(SurveyLines, NeighboursBeyondWhatTheCasesAllowAreBroughtIntoRange) {
    Smoothing({{smoothing_ids::kNeighbours, ControlAction::Kind::SetText, "12", {}}, Click(smoothing_ids::kFirstMethod + 1)});
    EXPECT_EQ(m->m_nNeighbours, 8);
    Smoothing({{smoothing_ids::kNeighboursBar, ControlAction::Kind::Scroll, "", std::vector<int>(5, ui::kSbLineUp)}});
    EXPECT_EQ(m->m_nNeighbours, 8);
    Smoothing({{smoothing_ids::kNeighbours, ControlAction::Kind::SetText, "8", {}}});
    EXPECT_EQ(m->m_nNeighbours, 8);
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
}

TEST_F(SurveyLines, EveryLocalSmootherGivesARowOfThePointCount) {
    // Case 3 hidden: fewer points than cases, each curve still a row of the point count.
    m->m_pCaseShown[3] = 0;
    Smoothing({Click(smoothing_ids::kFirstMethod), Click(smoothing_ids::kFirstMethod + 1),
               Click(smoothing_ids::kFirstMethod + 2), Click(smoothing_ids::kFirstMethod + 3)});
    ASSERT_TRUE(m->ComputeLines(0, 1));
    EXPECT_EQ(m->m_nLinePoints, 17);
    EXPECT_EQ(m->m_pLineY.size(), 17u * 4);
    for (int16_t v : m->m_pLineY) {
        EXPECT_GE(v, -32768);
        EXPECT_LE(v, 32767);
    }
    ui::grab_view(*View());
}

// More shown cases than the smoothers take (16000): the cells draw no line and say nothing; the
// Smoothing command says it once, with the cap and the cell's cases. 16000 cases are smoothed.
TEST_F(PlotviewRun, ACellOfTooManyCasesGetsNoLinesAndOneMessage) {
    for (const int cases : {16000, 16001}) {
        SCOPED_TRACE(cases);
        const std::string path = WriteGeneratedData("many" + std::to_string(cases), cases);
        if (cases == 16000) Start();
        Open(path);
        CMatPlotObject* m = Matrix();
        ASSERT_NE(m, nullptr);
        const size_t before = responder.box_log().size();
        if (cases > 16000) responder.answer_box(ui::kIdOk);
        responder.answer_dialog({kSmoothingTemplate, {Click(smoothing_ids::kFirstMethod)}, ui::kIdOk});
        Send(ids::kSmoothing);
        ASSERT_EQ(responder.box_log().size(), before + (cases > 16000 ? 1 : 0));
        if (cases > 16000) {
            EXPECT_NE(responder.box_log().back().find("Smoothing takes at most 16000 cases; this cell shows 16001,"),
                      std::string::npos)
                << responder.box_log().back();
        }
        ui::grab_view(*View());
        View()->redraw();
        EXPECT_EQ(responder.box_log().size(), before + (cases > 16000 ? 1 : 0));
        EXPECT_EQ(m->m_pLineY.empty(), cases > 16000);
    }
}

}  // namespace
}  // namespace korva::gui::testing

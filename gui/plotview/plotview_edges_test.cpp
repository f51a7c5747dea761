// Data and windows at their edges: a variable that is always missing, a constant one, a single
// variable, a single case, a matrix that is not symmetric, and a window too small for a cell.
#include <algorithm>

#include "gui/plotview/matrix_config_dialog.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/drawing/symbols_colours.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;

const std::string kEdgePath = std::string(PLOTVIEW_TESTDATA) + "/edge.dat";
const std::string kOnePath = std::string(PLOTVIEW_TESTDATA) + "/one.dat";

TEST_F(PlotviewRun, AnAlwaysMissingVariableHasTheEmptyWindowAndAConstantOneSitsOnTheEdge) {
    Start();
    Open(kEdgePath);
    ASSERT_NE(Matrix(), nullptr) << ::testing::PrintToString(responder.box_log());
    CMatPlotObject& m = *Matrix();
    ASSERT_EQ(m.m_nVars, 3);
    EXPECT_EQ(m.m_pAxisWindow[1].range, -32666);
    EXPECT_EQ(m.m_pAxisWindow[1].minimum, 32666);
    EXPECT_EQ(m.m_pAxisWindow[2].range, 0);
    EXPECT_EQ(m.m_pAxisWindow[2].minimum, 16300);
    const ui::Dib grab = ui::grab_view(*View());
    // Column C against row A: every case at the interior's left edge, at its own height.
    const int left = m.m_pColEdges[2] + m.m_nMarginX, top = m.m_pRowEdges[0];
    for (int i = 0; i < 5; ++i) {
        const int y = m.m_pRowEdges[1] - m.m_nMarginY - ui::mul_div(8150 * i, m.m_nCellH - 2 * m.m_nMarginY, 32600);
        EXPECT_EQ(grab.pixel(left, y), GetStdColor(0)) << "case " << i;
    }
    // The cell of B against A shows no case.
    for (int y = top + 2; y < m.m_pRowEdges[1] - 1; ++y)
        for (int x = m.m_pColEdges[1] + 2; x < m.m_pColEdges[2] - 1; ++x)
            ASSERT_NE(grab.pixel(x, y), GetStdColor(0)) << x << ", " << y;
}

// The widest run of the histogram colour along a row of the diagonal cell (k, k).
int HistogramRun(const CMatPlotObject& m, const ui::Dib& grab, int k, int y) {
    int widest = 0, run = 0;
    for (int x = m.m_pColEdges[static_cast<size_t>(k)]; x < m.m_pColEdges[static_cast<size_t>(k) + 1]; ++x) {
        run = grab.pixel(x, y) == m.m_pColors[10] ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

// A bar holding every case is drawn as a bar, one bin wide: a constant's (C of the edge file)
// and each variable's of a file of one case.
TEST_F(PlotviewRun, AConstantsHistogramAndAOneCaseFilesAreBarsOneBinWide) {
    Start();
    Open(kEdgePath);
    ASSERT_NE(Matrix(), nullptr) << ::testing::PrintToString(responder.box_log());
    CMatPlotObject& m = *Matrix();
    ASSERT_GT(m.m_nHistBins, 1);
    const auto bin = [](const CMatPlotObject& matrix) { return (matrix.m_nCellW - 2 * matrix.m_nMarginX) / matrix.m_nHistBins; };
    const ui::Dib grab = ui::grab_view(*View());
    const int bottom = m.m_pRowEdges[3] - 3;
    EXPECT_NEAR(HistogramRun(m, grab, 2, bottom), bin(m), 2);

    Open(WriteGeneratedData("single", 1));
    ASSERT_NE(Matrix(), nullptr) << ::testing::PrintToString(responder.box_log());
    CMatPlotObject& one = *Matrix();
    ASSERT_EQ(one.m_nCases, 1);
    const ui::Dib single = ui::grab_view(*View());
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(HistogramRun(one, single, k, one.m_pRowEdges[static_cast<size_t>(k) + 1] - 3), bin(one), 2) << k;
}

// A matrix whose cells all show has no scroll bar (its client area is the whole window); one
// with cells outside the window has both, as far as they move.
TEST_F(PlotviewRun, AMatrixShownWholeHasNoScrollBar) {
    Start();
    Open(WriteGeneratedData("pair", 20));
    ASSERT_NE(Matrix(), nullptr) << ::testing::PrintToString(responder.box_log());
    ASSERT_EQ(Matrix()->m_nVisCols, Matrix()->m_nTotalCols);
    ASSERT_EQ(Matrix()->m_nVisRows, Matrix()->m_nTotalRows);
    ui::grab_view(*View());
    EXPECT_FALSE(View()->scroll_bar_shown(ui::kSbHorz));
    EXPECT_FALSE(View()->scroll_bar_shown(ui::kSbVert));
    EXPECT_EQ(View()->client_width(), View()->width());
    EXPECT_EQ(View()->client_height(), View()->height());

    Open();
    ASSERT_NE(Matrix(), nullptr);
    ui::grab_view(*View());
    EXPECT_TRUE(View()->scroll_bar_shown(ui::kSbHorz));
    EXPECT_TRUE(View()->scroll_bar_shown(ui::kSbVert));
    // The configuration shows all seven: the bars go.
    using K = ui::ControlAction::Kind;
    responder.answer_dialog({kMatrixConfigTemplate,
                             {{config_ids::kColumns, K::SetText, "7", {}}, {config_ids::kRows, K::SetText, "7", {}}},
                             ui::kIdOk});
    Send(plotview_ids::kConfiguration);
    ui::grab_view(*View());
    EXPECT_FALSE(View()->scroll_bar_shown(ui::kSbHorz));
    EXPECT_FALSE(View()->scroll_bar_shown(ui::kSbVert));
}

TEST_F(PlotviewRun, OneVariableGivesASingleDiagonalCellThatTakesNoBrush) {
    Start();
    Open(kOnePath);
    ASSERT_NE(Matrix(), nullptr) << ::testing::PrintToString(responder.box_log());
    CMatPlotObject& m = *Matrix();
    EXPECT_EQ(m.m_nVisCols, 1);
    EXPECT_EQ(m.m_nVisRows, 1);
    ui::send_command(app.Frame(), plotview_ids::kBrush);
    const int x = m.m_pColEdges[0] + 10, y = m.m_pRowEdges[0] + 10;
    ui::drag(*View(), {x, y}, {x + 20, y + 15});
    EXPECT_EQ(m.m_rcBrush.right - m.m_rcBrush.left, 0);
    for (uint8_t s : m.m_pBrushState) EXPECT_EQ(s, 0);
    EXPECT_TRUE(responder.box_log().empty());
}

TEST_F(PlotviewRun, ARubberBandOutsideEveryEligibleCellClosesBrushMode) {
    Start();
    Open();
    CMatPlotObject& m = *Matrix();
    ui::send_command(app.Frame(), plotview_ids::kBrush);
    responder.answer_box(ui::kIdOk);
    // A rubber band of no size in cell (1, 0).
    const int x = m.m_pColEdges[1] + 10, y = m.m_pRowEdges[0] + 10;
    ui::drag(*View(), {x, y}, {x, y}, 1);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Brush mode is closed"), std::string::npos) << responder.box_log()[0];
    EXPECT_EQ(m.m_nBrushKind, 0);
    EXPECT_EQ(m.m_bBrushMode, 0);
}

TEST_F(PlotviewRun, AWindowSmallerThanACellShowsOnlyTheSilverBackground) {
    Start();
    Open();
    ASSERT_NE(View(), nullptr);
    app.Frame().resize(160, 120);
    // The smallest child whose client area still has pixels; the matrix finds no room there.
    for (int size = 64; size > 20 && (Matrix()->HasLayout() || size == 64); size -= 2) {
        View()->parentWidget()->resize(size, size);
        ui::process_events();
        if (View()->client_width() <= 0 || View()->client_height() <= 0) break;
        View()->redraw();
    }
    const ui::Dib grab = ui::grab_view(*View());
    ASSERT_GT(grab.width, 0);
    ASSERT_GT(View()->client_width(), 0);
    ASSERT_FALSE(Matrix()->HasLayout()) << View()->client_width() << " x " << View()->client_height();
    for (int y = 0; y < View()->client_height(); ++y)
        for (int x = 0; x < View()->client_width(); ++x) ASSERT_EQ(grab.pixel(x, y), 0xC0C0C0u) << x << ", " << y;
}

TEST_F(PlotviewRun, AMatrixThatIsNotSymmetricHasAWindowForEveryRowAxis) {
    Start();
    app.Record().symmetricMode = 0;
    Open();
    ASSERT_NE(Matrix(), nullptr);
    CMatPlotObject& m = *Matrix();
    EXPECT_EQ(m.m_nCols, 7);
    EXPECT_EQ(m.m_nRows, 7);
    ASSERT_EQ(m.m_pAxisWindow.size(), 14u);
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(m.m_pAxisWindow[static_cast<size_t>(7 + j)].range, m.m_pAxisWindow[static_cast<size_t>(j)].range);
        EXPECT_EQ(m.m_pAxisWindow[static_cast<size_t>(7 + j)].minimum, m.m_pAxisWindow[static_cast<size_t>(j)].minimum);
    }
    // Scroll to the last rows and columns, brush there and read the mouse: every row axis is read.
    for (int k = 0; k < 6; ++k) {
        View()->on_scroll(ui::kSbVert, ui::kSbLineDown, 0);
        View()->on_scroll(ui::kSbHorz, ui::kSbLineDown, 0);
    }
    ui::process_events();
    EXPECT_EQ(m.m_nFirstRow, 4);
    EXPECT_EQ(m.m_nFirstCol, 4);
    ui::send_command(app.Frame(), plotview_ids::kBrush);
    const int x = m.m_pColEdges[2] + 5, y = m.m_pRowEdges[2] + 5;
    ui::drag(*View(), {x, y}, {x + 60, y + 40});
    ui::move_to(*View(), x + 20, y + 20);
    EXPECT_EQ(app.Frame().status_text(2).rfind("VER=", 0), 0u);
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
    int brushed = 0;
    for (uint8_t s : m.m_pBrushState) brushed += s != 0;
    EXPECT_GT(brushed, 0);
}

}  // namespace
}  // namespace korva::gui::testing

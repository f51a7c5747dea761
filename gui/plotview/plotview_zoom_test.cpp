// Zoom windows of the survey's matrix window through the menus: the chain's captions and
// levels, what each window shows, closing, brushing passed down, and the two refusals.
#include <algorithm>
#include <string>
#include <vector>

#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/qt/child_geometry.h"
#include "gui/shared/drawing/scales_axes.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/core/recording_dc.h"

namespace korva::gui::testing {
namespace {

#include "gui/plotview/testdata/matrix_reference.inc"

namespace ui = korva::ui;
namespace ids = plotview_ids;

class SurveyZoom : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        Open();
        main = View();
        ASSERT_NE(main, nullptr);
    }
    CViewGeneral* Level(int level) { return Doc() ? Doc()->FindViewByZoomLevel(level, true) : nullptr; }
    CMatPlotObject* Object(CViewGeneral* view) { return view ? dynamic_cast<CMatPlotObject*>(view->Object()) : nullptr; }
    void ClickCell(CViewGeneral& view, int col, int row) {
        app.Frame().activate(view);
        const ui::Point c = CellProbe{Object(&view)}.Corner(col, row);
        ui::click_at(view, c.x + 3, c.y + 3);
        ui::process_events();
    }
    void ZoomFrom(CViewGeneral& view) {
        app.Frame().activate(view);
        Send(ids::kZoom);
    }
    std::vector<int> Shown(CMatPlotObject* m) const {
        std::vector<int> out;
        for (int i = 0; i < m->m_nCases; ++i)
            if (m->m_pCaseShown[static_cast<size_t>(i)]) out.push_back(i);
        return out;
    }
    std::vector<int> Brushed(CMatPlotObject* m) const {
        std::vector<int> out;
        for (int i = 0; i < m->m_nCases; ++i)
            if (m->m_pBrushState[static_cast<size_t>(i)] != kNotBrushed) out.push_back(i);
        return out;
    }
    // The reference brush zoomed, then the whole cell of level 1 brushed and zoomed; level 1.
    CViewGeneral* OpenTwoLevels() {
        BrushIn(*main, 1, 0, kRefBrush);
        ZoomFrom(*main);
        CViewGeneral* one = Level(1);
        if (!one) return nullptr;
        CMatPlotObject* z1 = Object(one);
        BrushIn(*one, 0, 0, {0, 0, z1->m_nCellW, z1->m_nCellH});
        ZoomFrom(*one);
        return one;
    }
    // The main window's cell (col, row) zoomed to level 1, drawn with its scales on; null when
    // no window opened.
    CMatPlotObject* ZoomWithScales(int col, int row) {
        Object(main)->m_nCurCol = col;
        Object(main)->m_nCurRow = row;
        ZoomFrom(*main);
        CViewGeneral* one = Level(1);
        if (!one) return nullptr;
        Send(ids::kScales);
        ui::grab_view(*one);
        return Object(one);
    }
    CViewGeneral* main = nullptr;
};

TEST_F(SurveyZoom, TheCurrentCellOpensLevelOneWithEveryShownCase) {
    ClickCell(*main, 2, 1);
    ZoomFrom(*main);
    CViewGeneral* one = Level(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(app.Frame().caption(*one), "Zoom Window. Level:1");
    CMatPlotObject* z = Object(one);
    EXPECT_EQ(z->m_pColVars, std::vector<int>{2});
    EXPECT_EQ(z->m_pRowVars, std::vector<int>{1});
    EXPECT_EQ(z->m_bSymmetric, 0);
    EXPECT_EQ(Shown(z).size(), 18u);
    EXPECT_TRUE(Object(main)->m_bZoomChildOpen);
    EXPECT_TRUE(app.Frame().command_state(ids::kZoom).enabled);
    // Level 1's rules: Scales and Font for Scales on, the main-window commands off.
    app.Frame().activate(*one);
    for (int id : {ids::kScales, ids::kFontScales}) EXPECT_TRUE(app.Frame().command_state(id).enabled) << id;
    for (int id : {ids::kConfiguration, ids::kSmoothing, ids::kHistograms, ids::kGrouping, ids::kMasking, ids::kJitterMore,
                   ids::kEllipse})
        EXPECT_FALSE(app.Frame().command_state(id).enabled) << id;
    ui::grab_view(*one);
    // Zoom again from the main window closes it.
    ZoomFrom(*main);
    EXPECT_EQ(Level(1), nullptr);
    EXPECT_FALSE(Object(main)->m_bZoomChildOpen);
    EXPECT_EQ(Doc()->m_nZoomDepth, 0);
}

TEST_F(SurveyZoom, ADiagonalCellZoomsWithItsHistogramOn) {
    ClickCell(*main, 1, 1);
    ZoomFrom(*main);
    CMatPlotObject* z = Object(Level(1));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->m_bSymmetric, 1);
    EXPECT_EQ(z->m_bDiagHistograms, 1);
    EXPECT_EQ(z->m_pColVars, std::vector<int>{1});
    EXPECT_EQ(z->m_pRowVars, std::vector<int>{1});
}

// The pixels of a colour in a rectangle of a picture.
int CountColour(const ui::Dib& d, ui::ColorRef colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y < bottom && y < d.height; ++y)
        for (int x = std::max(left, 0); x < right && x < d.width; ++x) n += d.pixel(x, y) == colour;
    return n;
}

TEST_F(SurveyZoom, ScalesOnDrawTheCellsAxesAndOffTakesThemAway) {
    struct Case {
        int col, row;
    };
    for (const Case c : {Case{2, 1}, Case{1, 1}}) {  // a scatter cell, then a diagonal one
        SCOPED_TRACE(::testing::Message() << "cell " << c.col << ", " << c.row);
        ClickCell(*main, c.col, c.row);
        ZoomFrom(*main);
        CViewGeneral* one = Level(1);
        ASSERT_NE(one, nullptr);
        CMatPlotObject* z = Object(one);
        app.Frame().activate(*one);
        const ui::Dib without = ui::grab_view(*one);
        const int leftWithout = z->m_pColEdges[0], bottomWithout = z->m_pRowEdges[1];

        Send(ids::kScales);
        EXPECT_TRUE(app.Frame().command_state(ids::kScales).checked);
        const ui::Dib with = ui::grab_view(*one);
        ASSERT_GT(z->m_nScaleStripW, 0);
        ASSERT_GT(z->m_nScaleStripH, 0);
        const int left = z->m_pColEdges[0], right = z->m_pColEdges[1];
        const int top = z->m_pRowEdges[0], bottom = z->m_pRowEdges[1];
        EXPECT_EQ(left, leftWithout + z->m_nScaleStripW);
        EXPECT_EQ(bottom, bottomWithout - z->m_nScaleStripH);
        const ui::ColorRef ink = z->m_pColors[14];
        double lower = 0, upper = 0;
        z->VerticalScaleRange(lower, upper);
        ASSERT_GT(upper, lower);
        if (c.col != c.row) {
            // The first tick ends at the cell's left edge, at the height of its value.
            const AxisTicks v = MakeAxisTicks(static_cast<float>(lower), static_cast<float>(upper), 10);
            const int m = z->m_nMarginY;
            const int firstY = bottom - m - static_cast<int>((bottom - top - 2 * m) * (v.start - lower) / (upper - lower));
            EXPECT_EQ(with.pixel(left - 2, firstY), ink) << firstY;
        }
        // Ticks and labels stand in both strips; the cell itself is not drawn over.
        EXPECT_GT(CountColour(with, ink, left - z->m_nScaleStripW, top, left, bottom), 20);
        EXPECT_GT(CountColour(with, ink, left, bottom + 1, right, bottom + z->m_nScaleStripH), 20);
        EXPECT_GT(CountColour(with, ink, left, bottom + 2, right, bottom + 3), 1);  // one pixel a tick

        Send(ids::kScales);
        EXPECT_FALSE(app.Frame().command_state(ids::kScales).checked);
        const ui::Dib again = ui::grab_view(*one);
        EXPECT_EQ(z->m_nScaleStripW, 0);
        EXPECT_EQ(z->m_nScaleStripH, 0);
        EXPECT_EQ(z->m_pColEdges[0], leftWithout);
        EXPECT_EQ(CountDifferingPixels(without, again), 0);
        ZoomFrom(*main);
        ASSERT_EQ(Level(1), nullptr);
    }
}

// The labels a zoom window's scales write, left of the cell (vertical) and below it.
struct ScaleTexts {
    std::vector<std::string> vertical, horizontal;
    int highest = 1 << 30;  // the top row of the vertical labels
};
ScaleTexts ScalesOf(CMatPlotObject& z) {
    ui::RecordingDc dc;
    z.DrawScales(dc);
    ScaleTexts t;
    for (const std::string& call : dc.drawing_calls()) {
        int x = 0, y = 0;
        const size_t quote = call.find('"');
        if (std::sscanf(call.c_str(), "TextOut %d,%d", &x, &y) != 2 || quote == std::string::npos) continue;
        const std::string text = call.substr(quote + 1, call.rfind('"') - quote - 1);
        if (y > z.m_pRowEdges[1]) {
            t.horizontal.push_back(text);
        } else {
            t.vertical.push_back(text);
            t.highest = std::min(t.highest, y);
        }
    }
    return t;
}
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(SurveyZoom, ScalesLabelBothEndsOfEachAxisWithTheDecimalsTheirValuesNeed) {
    // Income (1320 to 5410) against age (24 to 71, 99 missing): both ends of both axes, whole
    // numbers as the data are, every vertical label below the title's border line.
    CMatPlotObject* z = ZoomWithScales(3, 5);
    ASSERT_NE(z, nullptr);
    ScaleTexts t = ScalesOf(*z);
    EXPECT_TRUE(Has(t.vertical, "1320")) << ::testing::PrintToString(t.vertical);
    EXPECT_TRUE(Has(t.vertical, "5410")) << ::testing::PrintToString(t.vertical);
    EXPECT_TRUE(Has(t.horizontal, "24")) << ::testing::PrintToString(t.horizontal);
    EXPECT_TRUE(Has(t.horizontal, "71")) << ::testing::PrintToString(t.horizontal);
    EXPECT_TRUE(Has(t.horizontal, "50")) << ::testing::PrintToString(t.horizontal);  // a step between
    for (const auto* texts : {&t.vertical, &t.horizontal})
        for (const std::string& text : *texts) EXPECT_EQ(text.find('.'), std::string::npos) << text;
    EXPECT_GT(t.highest, z->m_pRowEdges[0]);
    // Nothing left unpainted below the row's title: the strip's colour from the window's edge.
    const ui::Dib picture = ui::grab_view(*Level(1));
    EXPECT_EQ(picture.pixel(1, z->m_pRowEdges[1] + 3), z->m_pColors[13]);
    ZoomFrom(*main);

    // The histogram of age: from 0 to the fullest bar's share, 3 of 17; the bins' edges below,
    // with the two decimals their rule gives.
    z = ZoomWithScales(3, 3);
    ASSERT_NE(z, nullptr);
    t = ScalesOf(*z);
    EXPECT_TRUE(Has(t.vertical, "0.00")) << ::testing::PrintToString(t.vertical);
    EXPECT_TRUE(Has(t.vertical, "0.1765")) << ::testing::PrintToString(t.vertical);
    EXPECT_TRUE(Has(t.horizontal, "24.00")) << ::testing::PrintToString(t.horizontal);
    EXPECT_TRUE(Has(t.horizontal, "71.00")) << ::testing::PrintToString(t.horizontal);
    ZoomFrom(*main);

    // With the statistics and the density curve the bars stand lower, below the statistics:
    // the scale's top is the top of the bars' scale, no tick above it.
    Object(main)->m_bDiagStatistics = 1;
    Object(main)->m_bDiagNormal = 1;
    Object(main)->m_bDiagDotPlots = 1;
    CMatPlotObject* zd = ZoomWithScales(3, 3);
    ASSERT_NE(zd, nullptr);
    ASSERT_GT(zd->m_diagScales.at(3).share, 0);
    const int scaleTop = zd->m_diagScales[3].top;
    EXPECT_GT(scaleTop, zd->m_pRowEdges[0] + 20);  // below three lines of statistics
    ui::RecordingDc ticks;
    zd->DrawScales(ticks);
    int highestTick = 1 << 30;
    for (const std::string& call : ticks.drawing_calls()) {
        int x = 0, y = 0;
        if (std::sscanf(call.c_str(), "MoveTo %d,%d", &x, &y) == 2 && x == zd->m_pColEdges[0] - 4)
            highestTick = std::min(highestTick, y);
    }
    EXPECT_EQ(highestTick, scaleTop);
    ZoomFrom(*main);

    // Level 2 of the cases of one point (area 1, region 1): each axis a single value, written
    // as the whole number it is.
    ClickCell(*main, 2, 1);
    ZoomFrom(*main);
    CViewGeneral* one = Level(1);
    ASSERT_NE(one, nullptr);
    CMatPlotObject* z1 = Object(one);
    const int mx = z1->m_nMarginX, my = z1->m_nMarginY;
    BrushIn(*one, 0, 0, {1, z1->m_nCellH - my - 3, mx + 3, z1->m_nCellH - 1});
    ZoomFrom(*one);
    CViewGeneral* two = Level(2);
    ASSERT_NE(two, nullptr);
    Send(ids::kScales);
    ui::grab_view(*two);
    t = ScalesOf(*Object(two));
    EXPECT_EQ(t.vertical, std::vector<std::string>{"1"});
    EXPECT_EQ(t.horizontal, std::vector<std::string>{"1"});
}

TEST_F(SurveyZoom, TwoLevelsFollowTheBrushingAboveAndCloseTogether) {
    // The reference brush was taken in the matrix window at 320 x 240.
    ui::set_child_geometry(*main, {0, 0, 320, 240});
    main->redraw();
    BrushIn(*main, 1, 0, kRefBrush);
    ZoomFrom(*main);
    CViewGeneral* one = Level(1);
    ASSERT_NE(one, nullptr);
    CMatPlotObject* z1 = Object(one);
    EXPECT_EQ(Shown(z1), kRefBrushed);
    // Level 1 brushes its whole cell and zooms again.
    BrushIn(*one, 0, 0, {0, 0, z1->m_nCellW, z1->m_nCellH});
    const std::vector<int> brushedInOne = Brushed(z1);
    ASSERT_FALSE(brushedInOne.empty());
    ZoomFrom(*one);
    CViewGeneral* two = Level(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(app.Frame().caption(*two), "Zoom Window. Level:2");
    EXPECT_EQ(Shown(Object(two)), brushedInOne);
    // A smaller brush in level 1: level 2 follows.
    app.Frame().activate(*one);
    const ui::Point c = CellProbe{z1}.Corner(0, 0);
    const ui::Rect before = z1->m_rcBrush;
    ui::drag(*one, {before.left + 1, before.top + 1}, {c.x + z1->m_nCellW / 2, c.y + z1->m_nCellH / 2}, 4);
    ui::process_events();
    EXPECT_EQ(Shown(Object(two)), Brushed(z1));
    // Closing level 1 closes level 2.
    app.Frame().close_view(*one);
    for (int i = 0; i < 5; ++i) ui::process_events();
    EXPECT_EQ(Level(1), nullptr);
    EXPECT_EQ(Level(2), nullptr);
    EXPECT_EQ(Doc()->m_nZoomDepth, 0);
    EXPECT_FALSE(Object(main)->m_bZoomChildOpen);
    EXPECT_EQ(Doc()->views().size(), 1u);
}

TEST_F(SurveyZoom, NothingToZoomAndTheDepthLimitAreSaid) {
    ClickCell(*main, 2, 1);
    ZoomFrom(*main);
    CViewGeneral* one = Level(1);
    ASSERT_NE(one, nullptr);
    responder.answer_box(ui::kIdOk);
    ZoomFrom(*one);  // a zoom window without brushing
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("You have nothing to zoom!"), std::string::npos);
    EXPECT_EQ(Level(2), nullptr);
    // Brush mode on with nothing brushed, in the main window.
    ZoomFrom(*main);
    app.Frame().activate(*main);
    Send(ids::kBrush);
    responder.answer_box(ui::kIdOk);
    Send(ids::kZoom);
    ASSERT_EQ(responder.box_log().size(), 2u);
    EXPECT_NE(responder.box_log()[1].find("You have nothing to zoom!"), std::string::npos);
    Send(ids::kBrush);
    Doc()->m_nZoomDepth = 23;
    responder.answer_box(ui::kIdOk);
    Send(ids::kZoom);
    ASSERT_EQ(responder.box_log().size(), 3u);
    EXPECT_NE(responder.box_log()[2].find("Maximum level of zooms is reached"), std::string::npos);
    EXPECT_FALSE(Object(main)->m_bZoomChildOpen);
    Doc()->m_nZoomDepth = 0;
}

TEST_F(SurveyZoom, AZoomWindowThatIsNotMadeLeavesNoChildOpen) {
    ClickCell(*main, 2, 1);
    Object(main)->m_nViewKind = 4;  // a kind the frame opens no window for
    ZoomFrom(*main);
    EXPECT_EQ(Level(1), nullptr);
    EXPECT_FALSE(Object(main)->m_bZoomChildOpen);
}

TEST_F(SurveyZoom, BrushOffInLevelOneClosesLevelTwo) {
    CViewGeneral* one = OpenTwoLevels();
    ASSERT_NE(Level(2), nullptr);
    CMatPlotObject* z1 = Object(one);
    app.Frame().activate(*one);
    Send(ids::kBrush);
    for (int i = 0; i < 3; ++i) ui::process_events();
    EXPECT_EQ(Level(2), nullptr);
    EXPECT_FALSE(z1->m_bZoomChildOpen);
    EXPECT_NE(Level(1), nullptr);
}

// A level-2 zoom of two REGION values: the shown cases' extremes lie on the edges of the cell's
// interior, the margin inside the frame, so every symbol stands clear of the frame lines; a
// brush that takes in one edge catches the cases there, and they zoom to a third level.
TEST_F(SurveyZoom, ALevelTwoZoomKeepsItsExtremesInsideTheFrameAndABrushCatchesThem) {
    Object(main)->m_nCurCol = 1;  // REGION across, HOUSEHOLD up
    Object(main)->m_nCurRow = 0;
    ZoomFrom(*main);
    CViewGeneral* one = Level(1);
    ASSERT_NE(one, nullptr);
    CMatPlotObject* z1 = Object(one);
    BrushIn(*one, 0, 0, {z1->m_nCellW / 4, z1->m_nCellH / 4, 3 * z1->m_nCellW / 4, 3 * z1->m_nCellH / 4});
    ZoomFrom(*one);
    CViewGeneral* two = Level(2);
    ASSERT_NE(two, nullptr);
    CMatPlotObject* z2 = Object(two);
    const ui::Dib grab = ui::grab_view(*two);
    ui::Rect cell;
    ASSERT_TRUE(z2->GetCellRect(cell, 0, 0));
    const int mx = z2->m_nMarginX, my = z2->m_nMarginY;
    std::vector<int> left, right;
    const MatrixCells cells = z2->Cells();
    for (int c : Shown(z2)) {
        ui::Point p;
        ASSERT_TRUE(CasePixelInCell(cells, c, 0, 0, p));
        EXPECT_GE(p.y, cell.top + my);
        EXPECT_LE(p.y, cell.bottom - my);
        if (p.x == cell.left + mx) left.push_back(c);
        else if (p.x == cell.right - mx) right.push_back(c);
        else ADD_FAILURE() << "case " << c << " at " << p.x << " between the two REGION values";
    }
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // The columns just inside the frame keep the cell's background from top to bottom.
    const ui::ColorRef background = z2->m_pColors[0];
    for (int y = cell.top + 1; y < cell.bottom; ++y) {
        EXPECT_EQ(grab.pixel(cell.left + 1, y), background) << y;
        EXPECT_EQ(grab.pixel(cell.right - 1, y), background) << y;
    }
    BrushIn(*two, 0, 0, {1, 1, z2->m_nCellW / 2, z2->m_nCellH - 1});
    EXPECT_EQ(Brushed(z2), left);
    ZoomFrom(*two);
    ASSERT_NE(Level(3), nullptr);
    EXPECT_EQ(Shown(Object(Level(3))), left);
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
}

TEST_F(SurveyZoom, ClosingTheMainWindowClosesTheChain) {
    OpenTwoLevels();
    ASSERT_NE(Level(2), nullptr);
    app.Frame().close_view(*main);
    for (int i = 0; i < 6; ++i) ui::process_events();
    EXPECT_TRUE(app.Frame().documents().empty());
}

}  // namespace
}  // namespace korva::gui::testing

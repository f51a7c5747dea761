// The 3D histogram window of plotview, opened by File Open of matrix files: the list of matrices,
// labels and bars of each, the left bar's controls, colours and fonts and their saving, the
// picture commands, and the files that open no window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <QAction>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "gui/plotview/hist3d_doc.h"
#include "gui/plotview/hist3d_picture.h"
#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/recording_dc.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/layout_check.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace fs = std::filesystem;

std::string Fixture(const std::string& name) { return std::string(PLOTVIEW_TESTDATA) + "/" + name; }

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Hist3dRun : public PlotviewRun {
protected:
    void OpenMatrix(const std::string& path) {
        Start();
        // Room for the whole left bar: a lower window scrolls it, and the bar's scroll bar takes
        // from the picture.
        app.Frame().resize(800, 600);
        ui::process_events();
        responder.answer_file(path);
        ui::send_command(app.Frame(), ui::kIdFileOpen);
        ui::process_events();
    }
    C3DHistView* Hist() { return dynamic_cast<C3DHistView*>(app.Frame().active_view()); }
    C3DHistChart& Chart() { return *Hist()->Chart(); }
    ui::ControlSet& BarControls() { return *Hist()->LeftBar().Controls(); }
    ui::ControlSet& ListControls() { return *Hist()->ListBar()->Controls(); }
    std::vector<std::string> ListTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < ListControls().item_count(hist3d_ids::kList); ++i) texts.push_back(ListControls().item_text(hist3d_ids::kList, i));
        return texts;
    }
    void Choose(int entry) {
        ListControls().select(hist3d_ids::kList, {entry});
        ui::process_events();
    }
    // Presses one arrow of a bar control as often as asked.
    void Arrow(int id, int code, int times = 1) {
        for (int i = 0; i < times; ++i) BarControls().scroll_bar(id)->scroll(code);
    }
    ui::Dib Picture() { return Hist()->capture(); }
    // The layout of the screen's picture, shifted by the view's scroll position.
    Hist3dGeometry Drawn() {
        const ui::Rect r = Hist()->ScreenRect();
        const int sx = Hist()->scroll_pos(ui::kSbHorz), sy = Hist()->scroll_pos(ui::kSbVert);
        Chart().m_rcDraw = {r.left - sx, r.top - sy, r.right - sx, r.bottom - sy};
        return Chart().DrawnLayout(Hist()->backing());
    }
    int CountColour(const ui::Dib& d, ui::ColorRef c) {
        int n = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) n += d.pixel(x, y) == c;
        return n;
    }
    // Where a bar shows its colour: its top's centre, or the middle of its front face when the
    // floor is flat (one row) and the top is only a line.
    static ui::Point ProbePoint(const Hist3dBar& bar) {
        ui::Point p = bar.TopCentre();
        if (bar.footprint[0].y == bar.footprint[3].y) p.y += std::max(bar.height, 0) / 2 - std::min(bar.height, 0) / 2;
        return p;
    }
    // Bars whose probe point no later (nearer) bar can reach.
    std::vector<Hist3dBar> UncoveredBars() {
        const Hist3dGeometry g = Drawn();
        const std::vector<Hist3dBar> bars = Chart().Bars(g);
        std::vector<Hist3dBar> out;
        for (size_t i = 0; i < bars.size(); ++i) {
            if (bars[i].height == 0) continue;
            const ui::Point p = ProbePoint(bars[i]);
            bool covered = false;
            for (size_t j = i + 1; j < bars.size() && !covered; ++j) {
                int l = 1 << 30, r = -(1 << 30), t = 1 << 30, b = -(1 << 30);
                for (const ui::Point& q : bars[j].footprint)
                    for (int h : {0, bars[j].height}) {
                        l = std::min(l, q.x), r = std::max(r, q.x);
                        t = std::min(t, q.y - h), b = std::max(b, q.y - h);
                    }
                covered = p.x >= l - 1 && p.x <= r + 1 && p.y >= t - 1 && p.y <= b + 1;
            }
            if (!covered) out.push_back(bars[i]);
        }
        return out;
    }
    // Every uncovered bar's top shows the rising or the hanging colour.
    void ExpectBarTopsColoured() {
        const ui::Dib d = Picture();
        const auto& colours = CurrentPlotSettings().hist3d;
        for (const Hist3dBar& bar : UncoveredBars()) {
            const ui::Point p = ProbePoint(bar);
            EXPECT_EQ(d.pixel(p.x, p.y), colours[bar.height > 0 ? kBarPositive : kBarNegative])
                << "row " << bar.row << " col " << bar.col << " at " << p.x << ", " << p.y;
        }
    }
    int BarCount() {
        int n = 0;
        for (const Hist3dBar& b : Chart().Bars(Drawn())) n += b.height != 0;
        return n;
    }
};

TEST_F(Hist3dRun, AFileOfSixMatricesListsThemAndShowsTheFirst) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr) << ::testing::PrintToString(responder.box_log());
    EXPECT_EQ(app.Frame().caption(*Hist()), "3D-Histogrammes");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"CORRTEST", "SALES BY REGION ", "Untitled_1", "Untitled_2", "MIXED", "HOLE"}));
    EXPECT_EQ(ListControls().selection(hist3d_ids::kList), std::vector<int>{0});
    EXPECT_EQ(Chart().Values(), (std::vector<float>{1, 0.5f, -0.25f, 0.5f, 1, 0.75f, -0.25f, 0.75f, 1}));
    EXPECT_EQ(Chart().m_bSymmetric, 1);
    EXPECT_EQ(BarCount(), 6);  // the diagonal hidden
    ExpectBarTopsColoured();
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
    EXPECT_FALSE(Hist()->document().is_modified());
    // Both bars show every text and arrow whole: the window is as tall as the left bar's form.
    EXPECT_EQ(ui::layout_faults(BarControls()), std::vector<std::string>{});
    EXPECT_EQ(ui::layout_faults(ListControls()), std::vector<std::string>{});
    EXPECT_GE(Hist()->LeftBar().Bar()->height(), BarControls().window_size().cy);
}

bool ToolsShown(ui::MainFrame& frame) {
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->text() == "&Tools") return menu->isVisible();
    return false;
}

TEST_F(Hist3dRun, TheWindowsMenusHaveNoToolsAndItsViewMenuItsCommands) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    EXPECT_FALSE(ToolsShown(app.Frame()));
    for (int id : {plotview_ids::kFontScales, plotview_ids::kFontLabels, plotview_ids::kBasicColors})
        EXPECT_TRUE(app.Frame().command_state(id).enabled) << id;
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kBrush).enabled);
    app.Frame().close_view(*Hist());
    ui::process_events();
    EXPECT_FALSE(ToolsShown(app.Frame()));  // with no window open there is no Tools menu either
    EXPECT_TRUE(app.Frame().documents().empty());
}

struct EntryCase {
    int entry;
    std::vector<std::string> rowLabels, colLabels;  // as drawn
    bool rotate;
    int bars;
};

TEST_F(Hist3dRun, EachEntryShowsItsOwnLabelsAndBars) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    const EntryCase cases[] = {
        {1, {"NORTH", "SOUTH"}, {"Q1", "Q2", "Q3", "Q4"}, true, 8},
        {2, {"COL1"}, {"ROW1", "ROW2", "ROW3"}, false, 3},  // one column drawn as one row
        {3, {"ROW1", "ROW2"}, {"COL1", "COL2"}, true, 4},
        {4, {"ROW1", "ROW2"}, {"COL1", "COL2", "COL3"}, true, 6},
        {5, {"ROW1", "ROW2"}, {"COL1", "COL2"}, true, 3},  // the missing cell has no bar
        {0, {"COL1", "COL2", "COL3"}, {"COL1", "COL2", "COL3"}, true, 6},
    };
    for (const EntryCase& c : cases) {
        BarControls().set_checked(hist3d_ids::kWalls, false);
        Choose(c.entry);
        EXPECT_EQ(Hist()->m_nCurrent, c.entry);
        std::vector<std::string> rows, cols;
        for (int r = 0; r < Chart().DrawnRows(); ++r) rows.push_back(Chart().RowLabel(r));
        for (int k = 0; k < Chart().DrawnCols(); ++k) cols.push_back(Chart().ColLabel(k));
        EXPECT_EQ(rows, c.rowLabels) << c.entry;
        EXPECT_EQ(cols, c.colLabels) << c.entry;
        EXPECT_EQ(BarControls().control(hist3d_ids::kTurn)->isEnabled(), c.rotate) << c.entry;
        EXPECT_TRUE(BarControls().checked(hist3d_ids::kWalls)) << c.entry;  // Walls, Scale, Labels on again
        EXPECT_EQ(BarCount(), c.bars) << c.entry;
        ExpectBarTopsColoured();
    }
}

TEST_F(Hist3dRun, RangesOfNegativeMixedAndMissingMatrices) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    Choose(3);  // all negative: a zero level just above the largest, every bar hanging
    Hist3dRange range = Chart().Range();
    EXPECT_FLOAT_EQ(range.largest, 1e-6f);
    EXPECT_FLOAT_EQ(range.baseline, -4.0f);
    const Hist3dGeometry g = Drawn();
    EXPECT_GT(g.Lift(range), g.wall * 9 / 10);
    for (const Hist3dBar& b : Chart().Bars(g)) EXPECT_LT(b.height, 0) << b.row << " " << b.col;
    Choose(4);  // both signs: positive bars rise from the raised floor, negative ones hang
    range = Chart().Range();
    EXPECT_TRUE(range.bothSigns);
    for (const Hist3dBar& b : Chart().Bars(Drawn())) {
        const float v = Chart().Values()[static_cast<size_t>(b.row * 3 + b.col)];
        EXPECT_EQ(b.height > 0, v > 0) << v;
        EXPECT_EQ(b.height < 0, v < 0) << v;
    }
    Choose(5);  // the missing cell is neither the smallest value nor a bar
    range = Chart().Range();
    EXPECT_FLOAT_EQ(range.smallest, 1.0f);
    EXPECT_FLOAT_EQ(range.baseline, 0.0f);
    EXPECT_FLOAT_EQ(range.largest, 4.0f);
}

TEST_F(Hist3dRun, TheZeroLevelFloorShowsBetweenHangingAndRisingBars) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    Choose(4);
    const ui::Dib d = Picture();
    const Hist3dGeometry g = Drawn();
    const Hist3dRange range = Chart().Range();
    // A point of the raised floor next to the front-left corner, clear of every bar.
    const ui::Point corner = g.corners[3];
    const int lift = g.Lift(range);
    EXPECT_EQ(d.pixel(corner.x + 3, corner.y - lift - 2), CurrentPlotSettings().hist3d[kFloor]);
    ExpectBarTopsColoured();
}

TEST_F(Hist3dRun, DiagonalsShowTheUnitBarsOfACorrelationMatrix) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    EXPECT_TRUE(BarControls().control(hist3d_ids::kDiagonals)->isEnabled());
    BarControls().click(hist3d_ids::kDiagonals);
    EXPECT_EQ(Chart().m_bDiagonals, 1);
    EXPECT_EQ(BarCount(), 9);
    EXPECT_FLOAT_EQ(Chart().Range().largest, 1.0f);
    ExpectBarTopsColoured();
    Choose(1);  // a rectangular matrix: Diagonals disabled and shown unchecked
    EXPECT_FALSE(BarControls().control(hist3d_ids::kDiagonals)->isEnabled());
    EXPECT_FALSE(BarControls().checked(hist3d_ids::kDiagonals));
}

TEST_F(Hist3dRun, TheTurnStopsAtItsLimits) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    const float pi = 4 * std::atan(1.0f);
    Arrow(hist3d_ids::kTurn, ui::kSbLineDown, 400);
    const float high = Chart().m_controls.angle;
    EXPECT_GE(high, 2 * pi - 0.1f);
    EXPECT_LT(high, 2 * pi - 0.1f + 0.02f + 1e-4f);
    Arrow(hist3d_ids::kTurn, ui::kSbPageDown, 3);  // page steps do nothing
    EXPECT_EQ(Chart().m_controls.angle, high);
    Arrow(hist3d_ids::kTurn, ui::kSbLineUp, 800);
    const float low = Chart().m_controls.angle;
    EXPECT_LE(low, -pi + 0.2f);
    EXPECT_GT(low, -pi + 0.2f - 0.02f - 1e-4f);
    EXPECT_EQ(BarControls().scroll_bar(hist3d_ids::kTurn)->position(), 0);  // the bars never move
}

// In a window wide enough for columns of more than 120 pixels, each step of the Columns arrows
// still changes the picture, as each step of the Rows arrows does.
TEST_F(Hist3dRun, EachColumnsAndRowsStepChangesThePictureOfAWideWindow) {
    OpenMatrix(Fixture("survey_pearson.mat"));
    ASSERT_NE(Hist(), nullptr);
    const auto recording = [this] {
        Chart().m_rcDraw = {0, 0, 1200, 900};  // 2400 / 12 = 200 a column, 750 / 8 = 93 a row
        ui::RecordingDc dc;
        Chart().Draw(dc);
        return dc.drawing_calls();
    };
    for (int id : {hist3d_ids::kColStretch, hist3d_ids::kRowStretch}) {
        std::vector<std::string> before = recording();
        for (int code : {ui::kSbLineUp, ui::kSbLineUp, ui::kSbLineUp, ui::kSbLineUp, ui::kSbLineUp, ui::kSbLineDown,
                         ui::kSbLineDown, ui::kSbLineDown, ui::kSbLineDown, ui::kSbLineDown}) {
            Arrow(id, code);
            std::vector<std::string> after = recording();
            EXPECT_NE(after, before) << "arrow " << id << " code " << code;
            before = std::move(after);
        }
    }
}

// The value scale of a correlation matrix (-0.25 to 1) labels its zero without a sign.
TEST_F(Hist3dRun, TheScaleOfACorrelationMatrixLabelsItsZeroWithoutASign) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    Chart().m_rcDraw = {0, 0, 800, 600};
    ui::RecordingDc dc;
    Chart().Draw(dc);
    std::vector<std::string> numbers;
    for (const std::string& call : dc.drawing_calls()) {
        const size_t quote = call.find('"');
        if (call.rfind("TextOut", 0) != 0 || quote == std::string::npos) continue;
        const std::string text = call.substr(quote + 1, call.size() - quote - 2);
        if (!text.empty() && text.find_first_not_of("-0123456789.") == std::string::npos) numbers.push_back(text);
    }
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "0.0"), numbers.end()) << ::testing::PrintToString(numbers);
    for (const std::string& n : numbers)
        EXPECT_FALSE(n[0] == '-' && n.find_first_not_of("0.", 1) == std::string::npos) << ::testing::PrintToString(numbers);
}

// A larger scale font widens the scale's labels past the front-left corner: the picture moves
// right so that the screen shows them whole, signs and all, as the saved picture does.
TEST_F(Hist3dRun, ALargerScaleFontKeepsTheScalesSignsOnTheScreen) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    app.Frame().resize(1200, 700);
    // A wide window has room to move the picture right; a square one lays it out beside the labels.
    for (const int width : {1030, 760}) {
        ui::set_child_geometry(*Hist(), {0, 0, width, 560});
        ui::process_events();
        Chart().m_lfScale.lfHeight = -30;
        Hist()->redraw();
        ui::RecordingDc dc;
        Chart().m_rcDraw = Hist()->ScreenRect();
        Chart().Draw(dc);
        int negatives = 0;
        for (const std::string& call : dc.drawing_calls()) {
            const size_t quote = call.find('"');
            if (call.rfind("TextOut", 0) != 0 || quote == std::string::npos || call[quote + 1] != '-') continue;
            ++negatives;
            EXPECT_GE(std::atoi(call.c_str() + 8), Chart().m_rcDraw.left) << call << " in " << width;
        }
        EXPECT_GT(negatives, 0);
        ExpectBarTopsColoured();
    }
}

TEST_F(Hist3dRun, StretchingStepsUpTwentyOneTimesAndDownNineteen) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    Arrow(hist3d_ids::kColStretch, ui::kSbLineDown, 30);
    EXPECT_NEAR(Chart().m_controls.colStretch, 3.1f, 1e-4f);
    EXPECT_EQ(responder.beeps(), 21);
    EXPECT_EQ(BarControls().scroll_bar(hist3d_ids::kColStretch)->range_maximum(), 32000);  // set by the first message
    Hist()->LeftBar();
    Arrow(hist3d_ids::kRowStretch, ui::kSbPageUp, 30);
    EXPECT_LT(Chart().m_controls.rowStretch, 0.05f);
    EXPECT_NEAR(Chart().m_controls.rowStretch, 0.05f, 1e-4f);
    EXPECT_EQ(responder.beeps(), 21);  // rows stretch silently
    // Nineteen steps down from 1.0 for the rows as well: count them again from a fresh chart.
    Choose(1);
    int steps = 0;
    for (float before = Chart().m_controls.rowStretch;; before = Chart().m_controls.rowStretch, ++steps) {
        Arrow(hist3d_ids::kRowStretch, ui::kSbLineUp);
        if (Chart().m_controls.rowStretch == before) break;
    }
    EXPECT_EQ(steps, 19);
}

TEST_F(Hist3dRun, TheCentreMovesByTwoPixelsUpToItsLimits) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    const ui::Dib before = Picture();
    Arrow(hist3d_ids::kMoveX, ui::kSbLineDown, 5);
    EXPECT_EQ(Chart().m_controls.dx, 10);
    const ui::Dib moved = Picture();
    // The whole picture moved right by ten pixels.
    int same = 0, compared = 0;
    for (int y = 20; y < before.height - 20; y += 7)
        for (int x = 20; x < before.width - 30; x += 5, ++compared) same += before.pixel(x, y) == moved.pixel(x + 10, y);
    EXPECT_GT(same, compared * 95 / 100);
    Arrow(hist3d_ids::kMoveX, ui::kSbLineDown, 100);
    EXPECT_EQ(Chart().m_controls.dx, 102);
    Arrow(hist3d_ids::kMoveY, ui::kSbLineUp, 100);
    EXPECT_EQ(Chart().m_controls.dy, -102);
    EXPECT_EQ(responder.beeps(), 0);
    Arrow(hist3d_ids::kMoveY, ui::kSbPageDown, 3);
    EXPECT_EQ(Chart().m_controls.dy, -96);
    EXPECT_EQ(responder.beeps(), 3);
}

TEST_F(Hist3dRun, StartAfterTurningGivesTheFirstPictureBack) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    const ui::Dib first = Picture();
    Arrow(hist3d_ids::kTurn, ui::kSbLineDown, 25);
    const ui::Dib turned = Picture();
    EXPECT_NE(turned.bits, first.bits);
    ExpectBarTopsColoured();
    BarControls().click(hist3d_ids::kStart);
    EXPECT_EQ(Chart().m_controls.angle, 0.0f);
    EXPECT_EQ(Picture().bits, first.bits);
}

TEST_F(Hist3dRun, TheFourTogglesTakeTheirPartsAway) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    const auto& colours = CurrentPlotSettings().hist3d;
    // Counted over the whole picture: the scale may stand past the window's edge.
    ASSERT_GT(CountColour(Hist()->Picture(), colours[kWall]), 100);
    BarControls().click(hist3d_ids::kWalls);
    EXPECT_EQ(Chart().m_bWalls, 0);
    EXPECT_EQ(CountColour(Hist()->Picture(), colours[kWall]), 0);
    const int text = CountColour(Hist()->Picture(), colours[kLabels]);
    BarControls().click(hist3d_ids::kScale);
    const int withoutScale = CountColour(Hist()->Picture(), colours[kLabels]);
    EXPECT_LT(withoutScale, text);
    BarControls().click(hist3d_ids::kLabels);
    EXPECT_LT(CountColour(Hist()->Picture(), colours[kLabels]), withoutScale);
    BarControls().click(hist3d_ids::kWalls);
    EXPECT_GT(CountColour(Hist()->Picture(), colours[kWall]), 100);
}

TEST_F(Hist3dRun, AOneRowMatrixCannotBeTurned) {
    OpenMatrix(Fixture("hist3d_row.mat"));
    ASSERT_NE(Hist(), nullptr);
    EXPECT_FALSE(BarControls().control(hist3d_ids::kTurn)->isEnabled());
    EXPECT_FALSE(BarControls().control(hist3d_ids::kRotateGroup)->isEnabled());
    EXPECT_EQ(Drawn().rowDepth, 0);
    EXPECT_EQ(BarCount(), 4);
    ExpectBarTopsColoured();
}

TEST_F(Hist3dRun, NamesPastTheLabelCardsAreEmpty) {
    OpenMatrix(Fixture("hist3d_few_names.mat"));
    ASSERT_NE(Hist(), nullptr);
    EXPECT_EQ(Chart().RowLabel(0), "ALPHA");
    EXPECT_EQ(Chart().RowLabel(1), "BETA");
    EXPECT_EQ(Chart().RowLabel(2), "");
    EXPECT_EQ(Chart().ColLabel(0), "ONE");
    EXPECT_EQ(Chart().ColLabel(1), "");
}

TEST_F(Hist3dRun, AColourChosenRecoloursAndSaveColorsAsksBeforeWriting) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kSaveColors).enabled);
    using A = ui::ControlAction;
    responder.answer_dialog({kPlotviewColorsTemplate,
                             {{colors_ids::kElements, A::Kind::Select, "", {kBarPositive}},
                              {colors_ids::kFirstButton + 12, A::Kind::Click, "", {}}},
                             ui::kIdOk});
    BarControls().click(hist3d_ids::kColors);
    const ui::ColorRef chosen = GetStdColor(12);
    EXPECT_EQ(Chart().m_colors[kBarPositive], chosen);
    EXPECT_EQ(CurrentPlotSettings().hist3d[kBarPositive], chosen);
    ExpectBarTopsColoured();
    ASSERT_TRUE(app.Frame().command_state(plotview_ids::kSaveColors).enabled);
    const std::string ini = app.IniPath();
    const std::string before = FileText(ini);
    responder.answer_box(ui::kIdNo);
    ui::send_command(app.Frame(), plotview_ids::kSaveColors);
    EXPECT_EQ(FileText(ini), before);
    // Colours again, then Yes: the section holds the six colours by index.
    responder.answer_dialog({kPlotviewColorsTemplate, {}, ui::kIdOk});
    ui::send_command(app.Frame(), plotview_ids::kBasicColors);
    responder.answer_box(ui::kIdYes);
    ui::send_command(app.Frame(), plotview_ids::kSaveColors);
    const std::string text = FileText(ini);
    const auto& c = CurrentPlotSettings().hist3d;
    char expected[400];
    std::snprintf(expected, sizeof expected,
                  "[3DHISTCOLORS]\r\nPOSITIVE=%u\r\nWALLS=%u\r\nFLOOR=%u\r\nVTEST_POS=%u\r\nVTEST_NEG=%u\r\nMARGINALS=%u\r\n",
                  c[0], c[1], c[2], c[3], c[4], c[5]);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kSaveColors).enabled);
}

TEST_F(Hist3dRun, SaveFontsWaitsForBothFontsThenWritesBothSections) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    ui::LogFont scale = Chart().m_lfScale, labels = Chart().m_lfLabels;
    scale.lfHeight = -17;
    scale.set_face("DejaVu Sans");
    labels.lfHeight = -19;
    labels.set_face("Liberation Serif");
    responder.answer_font(scale);
    ui::send_command(app.Frame(), plotview_ids::kFontScales);
    EXPECT_EQ(Chart().m_lfScale.lfHeight, -17);
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kSaveFonts).enabled);
    responder.answer_font(labels);
    ui::send_command(app.Frame(), plotview_ids::kFontLabels);
    EXPECT_EQ(CurrentPlotSettings().fonts[kHist3dFontsLabels].lfHeight, -19);
    ASSERT_TRUE(app.Frame().command_state(plotview_ids::kSaveFonts).enabled);
    ui::send_command(app.Frame(), plotview_ids::kSaveFonts);  // no question
    EXPECT_FALSE(app.Frame().command_state(plotview_ids::kSaveFonts).enabled);
    ui::LogFont read;
    ASSERT_EQ(ReadFontSection("3DHIST_FONTS_SCALE", read, app.IniPath()), 1);
    EXPECT_EQ(read.lfHeight, -17);
    EXPECT_STREQ(read.lfFaceName, "DejaVu Sans");
    ASSERT_EQ(ReadFontSection("3DHIST_FONTS_LABELS", read, app.IniPath()), 1);
    EXPECT_EQ(read.lfHeight, -19);
    EXPECT_STREQ(read.lfFaceName, "Liberation Serif");
    EXPECT_TRUE(responder.box_log().empty());
    EXPECT_FALSE(Hist()->document().is_modified());
}

TEST_F(Hist3dRun, PrintGivesOnePageAndCopyAndSaveAsThePicture) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    const ui::Dib picture = Hist()->Picture();
    ui::send_command(app.Frame(), ui::kIdEditCopy);
    const auto copied = ui::clipboard_dib();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->bits, picture.bits);
    EXPECT_FALSE(Hist()->HasCapture());

    const std::string bmp = dir.file("hist.bmp");
    responder.answer_file(bmp);
    ui::send_command(app.Frame(), ui::kIdFileSaveAs);
    const auto saved = ui::read_dib_file(bmp);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width, picture.width);
    EXPECT_EQ(saved->height, picture.height);
    EXPECT_EQ(saved->pixel(picture.width / 2, picture.height / 2), picture.pixel(picture.width / 2, picture.height / 2));

    const std::string pdf = dir.file("hist.pdf");
    responder.answer_file(pdf);
    ui::send_command(app.Frame(), ui::kIdFilePrint);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_FALSE(Hist()->HasCapture());
}

// Where the picture's ink lies: the box of every pixel that is not the background.
ui::Rect InkBox(const ui::Dib& d, ui::ColorRef background) {
    ui::Rect box{d.width, d.height, -1, -1};
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (d.pixel(x, y) != background) {
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// Stretched past its window (Columns arrow three times, Rows once, Rotate twice, then START,
// which turns the floor back and keeps the stretch), the picture that Save As, Copy, Print and
// Preview give is the whole chart: the window's part lies in it, and nothing reaches its edges.
TEST_F(Hist3dRun, AStretchedPictureIsSavedCopiedAndPrintedWhole) {
    OpenMatrix(Fixture("survey_pearson.mat"));
    ASSERT_NE(Hist(), nullptr);
    ui::child_window_of(Hist())->resize(560, 330);
    ui::process_events();
    Arrow(hist3d_ids::kColStretch, ui::kSbLineDown, 3);
    Arrow(hist3d_ids::kRowStretch, ui::kSbLineDown, 1);
    Arrow(hist3d_ids::kTurn, ui::kSbLineDown, 2);
    BarControls().click(hist3d_ids::kStart);
    EXPECT_EQ(Chart().m_controls.angle, 0.0f);
    EXPECT_NEAR(Chart().m_controls.colStretch, 1.3f, 1e-5);
    EXPECT_NEAR(Chart().m_controls.rowStretch, 1.1f, 1e-5);
    const ui::ColorRef background = CurrentPlotSettings().hist3d[kBackground];
    const ui::Dib window = Picture();
    // The window cuts the chart: its ink reaches the window's edge.
    const ui::Rect shown = InkBox(window, background);
    ASSERT_TRUE(shown.left == 0 || shown.top == 0 || shown.right == window.width || shown.bottom == window.height);

    const std::string bmp = dir.file("stretched.bmp");
    responder.answer_file(bmp);
    ui::send_command(app.Frame(), ui::kIdFileSaveAs);
    const auto saved = ui::read_dib_file(bmp);
    ASSERT_TRUE(saved.has_value());
    ASSERT_GE(saved->width, window.width);
    ASSERT_GE(saved->height, window.height);
    EXPECT_GT(saved->width * saved->height, window.width * window.height);
    const ui::Rect whole = InkBox(*saved, background);
    EXPECT_GT(whole.left, 0);
    EXPECT_GT(whole.top, 0);
    EXPECT_LT(whole.right, saved->width);
    EXPECT_LT(whole.bottom, saved->height);
    // The window's picture is a part of it (lines that cross the window's edge may be drawn a
    // pixel apart there, from their clipped ends).
    int fewest = window.width * window.height;
    for (int oy = 0; oy <= saved->height - window.height; ++oy)
        for (int ox = 0; ox <= saved->width - window.width; ++ox) {
            int differing = 0;
            for (int y = 0; y < window.height && differing < fewest; ++y)
                for (int x = 0; x < window.width; ++x) differing += saved->pixel(ox + x, oy + y) != window.pixel(x, y);
            fewest = std::min(fewest, differing);
        }
    EXPECT_LE(fewest, window.width * window.height / 1000);

    ui::send_command(app.Frame(), ui::kIdEditCopy);
    const auto copied = ui::clipboard_dib();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->width, saved->width);
    EXPECT_EQ(copied->bits, saved->bits);

    const std::string pdf = dir.file("stretched.pdf");
    responder.answer_file(pdf);
    ui::send_command(app.Frame(), ui::kIdFilePrint);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_GT(PdfInkedPixels(pdf), 0);
    // The page holds the whole picture in its own proportions, across the page.
    ui::send_command(app.Frame(), ui::kIdFilePrintPreview);
    ui::PrintPreview* preview = app.Frame().preview();
    ASSERT_NE(preview, nullptr);
    const ui::Dib page = preview->page_image();
    const ui::Rect printed = InkBox(page, 0xFFFFFF);
    ASSERT_GT(printed.width(), 0);
    const double wholeShare = static_cast<double>(whole.width()) / saved->width;
    EXPECT_NEAR(static_cast<double>(printed.width()) / page.width, wholeShare, 0.03);
    EXPECT_NEAR(static_cast<double>(printed.width()) / printed.height(),
                static_cast<double>(whole.width()) / whole.height(), 0.08);
    preview->end_preview();
    EXPECT_FALSE(Hist()->HasCapture());
}

TEST_F(Hist3dRun, PreviewShowsThePictureAndFreesItAtTheEnd) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    ui::send_command(app.Frame(), ui::kIdFilePrintPreview);
    ui::PrintPreview* preview = app.Frame().preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->started());
    const ui::Dib page = preview->page_image();
    EXPECT_GT(CountColour(page, CurrentPlotSettings().hist3d[kWall]), 0);
    preview->end_preview();
    EXPECT_FALSE(Hist()->HasCapture());
}

TEST_F(Hist3dRun, AWindowOfNoSizePrintsAndPreviewsNothing) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    ui::child_window_of(Hist())->resize(60, 60);  // the bars take all the room
    ui::process_events();
    ASSERT_EQ(Hist()->client_width(), 0);
    ui::send_command(app.Frame(), ui::kIdFilePrint);  // no file asked for, no box
    ui::send_command(app.Frame(), ui::kIdFilePrintPreview);
    EXPECT_EQ(app.Frame().preview(), nullptr);
    EXPECT_TRUE(responder.box_log().empty());
    EXPECT_FALSE(Hist()->HasCapture());
}

// The bars span the picture: the window, widened to what the chart draws past it. A picture
// that the window holds has nothing to scroll; one that reaches past it opens at its first
// drawn pixel, and the bars shift it over the background as far as it reaches, no farther.
TEST_F(Hist3dRun, TheViewsScrollBarsSpanThePictureAndShiftIt) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    const ui::ScrollBar& bar = *Hist()->scroll_bar(ui::kSbHorz);
    int w = Hist()->client_width();
    const ui::Rect whole = Hist3dExtent(Chart(), Hist()->backing(), {w, Hist()->client_height()},
                                        CurrentPlotSettings().hist3d[kBackground]);
    EXPECT_EQ(bar.range_minimum(), whole.left);
    EXPECT_EQ(bar.range_maximum(), whole.right);
    // Large labels reach past the window's left: it opens scrolled to their first pixel.
    Chart().m_lfLabels.lfHeight = -40;
    Hist()->redraw();
    ui::process_events();
    w = Hist()->client_width();
    const int low = bar.range_minimum(), last = bar.range_maximum() - w;
    ASSERT_LT(low, 0);
    ASSERT_GT(last - low, 30);
    EXPECT_EQ(Hist()->scroll_pos(ui::kSbHorz), low);
    const ui::Dib before = Picture();
    Hist()->on_scroll(ui::kSbHorz, ui::kSbThumbPosition, low + 30);
    EXPECT_EQ(Hist()->scroll_pos(ui::kSbHorz), low + 30);
    const ui::Dib after = Picture();
    int same = 0, compared = 0;
    for (int y = 10; y < before.height - 10; y += 7)
        for (int x = 40; x < before.width - 10; x += 5, ++compared) same += before.pixel(x, y) == after.pixel(x - 30, y);
    EXPECT_GT(same, compared * 95 / 100);
    Hist()->on_scroll(ui::kSbHorz, ui::kSbThumbPosition, 5000);
    EXPECT_EQ(Hist()->scroll_pos(ui::kSbHorz), last);
}

// Labels and scale in large bold fonts reach past a small window: the window's scroll bars bring
// all of them into view, as far as they reach in the whole picture (Save As, Copy).
TEST_F(Hist3dRun, TheScrollBarsReachEveryTextInLargeFontsPastTheWindow) {
    OpenMatrix(Fixture("hist3d_six.mat"));
    ASSERT_NE(Hist(), nullptr);
    Choose(1);
    Chart().m_lfLabels.lfHeight = -16;
    Chart().m_lfScale.lfHeight = -19;
    Chart().m_lfLabels.lfWeight = Chart().m_lfScale.lfWeight = 700;
    ui::child_window_of(Hist())->resize(560, 330);
    ui::process_events();
    Hist()->redraw();
    const ui::ColorRef text = CurrentPlotSettings().hist3d[kLabels];
    // The box around the texts' pixels of a picture seen at a scroll position.
    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
        void Take(const ui::Dib& d, ui::ColorRef colour, int sx, int sy) {
            for (int y = 0; y < d.height; ++y)
                for (int x = 0; x < d.width; ++x)
                    if (d.pixel(x, y) == colour)
                        left = std::min(left, x + sx), right = std::max(right, x + sx + 1), top = std::min(top, y + sy),
                        bottom = std::max(bottom, y + sy + 1);
        }
        int Width() const { return right - left; }
        int Height() const { return bottom - top; }
    };
    Box whole, start, seen;
    whole.Take(Hist()->Picture(), text, 0, 0);
    start.Take(Picture(), text, 0, 0);
    ASSERT_TRUE(start.Width() < whole.Width() - 10 || start.Height() < whole.Height() - 10)
        << "the texts no longer reach past the window: make it smaller";
    // Every scroll position, a page at a time, to the far end of each bar.
    const auto positions = [&](int bar, int page) {
        const ui::ScrollBar& b = *Hist()->scroll_bar(bar);
        std::vector<int> at;
        for (int p = b.range_minimum(); p < b.range_maximum() - page; p += page) at.push_back(p);
        at.push_back(b.range_maximum() - page);
        return at;
    };
    for (const int sx : positions(ui::kSbHorz, Hist()->client_width()))
        for (const int sy : positions(ui::kSbVert, Hist()->client_height())) {
            Hist()->on_scroll(ui::kSbHorz, ui::kSbThumbPosition, sx);
            Hist()->on_scroll(ui::kSbVert, ui::kSbThumbPosition, sy);
            ui::process_events();
            ASSERT_EQ(Hist()->scroll_pos(ui::kSbHorz), sx);
            ASSERT_EQ(Hist()->scroll_pos(ui::kSbVert), sy);
            seen.Take(Picture(), text, sx, sy);
        }
    // A turned glyph's pixels may differ by one at another place on the screen.
    EXPECT_NEAR(seen.Width(), whole.Width(), 2);
    EXPECT_NEAR(seen.Height(), whole.Height(), 2);
}

struct RefusedFile {
    const char* name;
    std::vector<std::string> boxes;
};

TEST_F(Hist3dRun, FilesThatCannotBeShownOpenNoWindowAndSayWhy) {
    const RefusedFile cases[] = {
        {"hist3d_short.mat", {"Wrong number of rows in the matrix descriptor!", "UNEXPECTED end of MR_data"}},
        {"hist3d_bad_type.mat", {"Unknown  data type"}},
        {"hist3d_empty.mat", {"Unknown  data type"}},
    };
    Start();
    size_t seen = 0;
    for (const RefusedFile& c : cases) {
        for (size_t i = 0; i < c.boxes.size(); ++i) responder.answer_box(ui::kIdOk);
        responder.answer_file(Fixture(c.name));
        ui::send_command(app.Frame(), ui::kIdFileOpen);
        ui::process_events();
        EXPECT_EQ(app.Frame().active_view(), nullptr) << c.name;
        EXPECT_TRUE(app.Frame().documents().empty()) << c.name;
        ASSERT_EQ(responder.box_log().size(), seen + c.boxes.size()) << c.name << ::testing::PrintToString(responder.box_log());
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_NE(responder.box_log()[seen + i].find(c.boxes[i]), std::string::npos) << c.name;
        seen = responder.box_log().size();
    }
}

TEST_F(Hist3dRun, ABadLaterDescriptorKeepsTheMatricesBeforeItAndSaysSo) {
    responder.answer_box(ui::kIdOk);
    OpenMatrix(Fixture("hist3d_later_bad.mat"));
    ASSERT_NE(Hist(), nullptr);
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"SALES BY REGION "});
    EXPECT_EQ(Hist()->Doc().MatrixCount(), 1);
    ASSERT_EQ(responder.box_log().size(), 1u);
    for (const std::string& part : {Fixture("hist3d_later_bad.mat"), std::string("the descriptor of matrix 2 cannot be read")})
        EXPECT_NE(responder.box_log()[0].find(part), std::string::npos) << responder.box_log()[0];
}

TEST_F(Hist3dRun, TheSurveysPearsonCorrelationsOpenAsOneSymmetricMatrix) {
    const std::string mat = dir.file("survey_corr.mat");
    const std::string command = "bash '" + Fixture("survey_pearson.sh") + "' '" + KORVA_BUILD_DIR + "' '" + mat + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The same cards as the copy the probe script read.
    ASSERT_EQ(FileText(mat), FileText(Fixture("survey_pearson.mat")));
    OpenMatrix(mat);
    ASSERT_NE(Hist(), nullptr) << ::testing::PrintToString(responder.box_log());
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"CORR   5"});  // the last card's identification
    EXPECT_EQ(Chart().m_nCols, 4);
    EXPECT_EQ(Chart().m_nRows, 4);
    EXPECT_EQ(Chart().m_bSymmetric, 1);
    // Its label code is blank: both sides are numbered, as the README says.
    const std::vector<std::string> numbered = {"COL1", "COL2", "COL3", "COL4"};
    std::vector<std::string> rows, cols;
    for (int r = 0; r < Chart().DrawnRows(); ++r) rows.push_back(Chart().RowLabel(r));
    for (int k = 0; k < Chart().DrawnCols(); ++k) cols.push_back(Chart().ColLabel(k));
    EXPECT_EQ(rows, numbered);
    EXPECT_EQ(cols, numbered);
    EXPECT_EQ(BarCount(), 12);
    ExpectBarTopsColoured();
    BarControls().click(hist3d_ids::kDiagonals);
    EXPECT_EQ(BarCount(), 16);
    ExpectBarTopsColoured();
}

// Bar-top centres that no nearer bar covers, from hist3d_probes.py over the survey's correlations
// drawn in 400 x 300: {diagonals, row, column, x, y, 1 rising / -1 hanging}.
struct Probe {
    int diagonals, row, col, x, y, sign;
};
const Probe kProbes[] = {
#include "gui/plotview/testdata/hist3d_probes.inc"
};

TEST_F(Hist3dRun, TheSurveysBarsStandWhereTheScriptPutsThem) {
    OpenMatrix(Fixture("survey_pearson.mat"));
    ASSERT_NE(Hist(), nullptr);
    const auto& colours = CurrentPlotSettings().hist3d;
    for (int diagonals : {0, 1}) {
        Chart().m_bDiagonals = diagonals;
        Chart().m_rcDraw = {0, 0, 400, 300};
        ui::RasterDc dc(400, 300, colours[kBackground]);
        Chart().Draw(dc);
        int probed = 0;
        for (const Probe& p : kProbes) {
            if (p.diagonals != diagonals) continue;
            ++probed;
            EXPECT_EQ(dc.get_pixel(p.x, p.y), colours[p.sign > 0 ? kBarPositive : kBarNegative])
                << "diagonals " << diagonals << " row " << p.row << " col " << p.col;
        }
        EXPECT_GE(probed, diagonals ? 15 : 12);
        // The diagonal's unit bars only with Diagonals on: (0, 0) is the tallest then.
        const ui::ColorRef at00 = dc.get_pixel(133, 51);
        EXPECT_EQ(at00 == colours[kBarPositive], diagonals == 1);
    }
}

}  // namespace
}  // namespace korva::gui::testing

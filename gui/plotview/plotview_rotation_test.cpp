// The 3D rotation window of the example survey: one step against rotation_reference.py, a full
// turn, the spread limits, START, centring, the case under the mouse, the matrix window's
// brushing, its pictures, and how it closes.
#include <QThread>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/mat_plot_3d_object.h"
#include "gui/plotview/rot3d_ctrl_view.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/file_replace.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/layout_check.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace fs = std::filesystem;
namespace pane_ids = rot_pane_ids;

#include "gui/plotview/testdata/rotation_reference.inc"

// One expected point after the step. The initialisers in the included table are positional, so the
// order of the members here must stay that of the table's columns. When missing is nonzero, x, y
// and z are not compared.
struct RotatedPoint {
    int missing;
    float x, y, z;
};
// Entry i belongs to case i, the index that the view's m_x, m_y and m_z use too. The table and the
// survey must therefore list the same cases in the same order.
const RotatedPoint kRotated[] = {ROTATION_POINTS};
const float kZRange[] = {ROTATION_Z_RANGE};

// Hears the hints the other views of the document send.
class HintSpy : public ui::View {
public:
    explicit HintSpy(ui::Document& d) : View(d) {}
    void on_draw(ui::Dc&) override {}
    void on_update(ui::View*, long hint) override { hints.push_back(hint); }
    // Compares whole hint values, not single bits: a hint sent as kReset | kFromPane is counted
    // only when asked for as that combination, not under kReset alone.
    int Count(long hint) const { return static_cast<int>(std::count(hints.begin(), hints.end(), hint)); }
    std::vector<long> hints;
};

// Opens the survey and, through the 3D scatter command, its rotation window. A failed ASSERT in
// SetUp keeps the test body from running, so the tests use matrixView, rot and pane without
// testing them for null.
class SurveyRotation : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        Open();
        matrixView = View();
        ASSERT_NE(Matrix(), nullptr);
        // The answer has to be waiting before the command is sent, because the command brings up
        // the dialog that it fills in. The three selections come from axes, so a derived fixture
        // can rotate other variables.
        responder.answer_dialog({select3d_ids::kTemplate,
                                 {{select3d_ids::kX, ui::ControlAction::Kind::Select, "", {axes[0]}},
                                  {select3d_ids::kY, ui::ControlAction::Kind::Select, "", {axes[1]}},
                                  {select3d_ids::kZ, ui::ControlAction::Kind::Select, "", {axes[2]}}},
                                 ui::kIdOk});
        ui::send_command(app.Frame(), plotview_ids::kScatter3D);
        ui::process_events();
        rot = dynamic_cast<C3DRotView*>(app.Frame().active_view());
        ASSERT_NE(rot, nullptr);
        for (ui::View* v : app.Frame().views_beside(*rot))
            if (auto* p = dynamic_cast<C3DCtrlView*>(v)) pane = p;
        ASSERT_NE(pane, nullptr);
        // Copies taken before any turn. Later steps change the view's own vectors, and the tests
        // compare the two to tell whether the points came back.
        x0 = rot->m_x, y0 = rot->m_y, z0 = rot->m_z;
        sx0 = rot->m_screenX, sy0 = rot->m_screenY;
    }
    // Steps go through the pane's scroll bar rather than straight to the view, so the link between
    // the two is tested as well. Events run once, after the last step; with times 0 nothing is
    // scrolled and only the events run.
    void Arrow(int bar, int code, int times = 1) {
        for (int i = 0; i < times; ++i) pane->controls().scroll_bar(bar)->scroll(code);
        ui::process_events();
    }
    // Where the plot puts a point, from the window's size alone.
    ui::Point Projected(float x, float y, float z) const {
        // Half of z is taken off both x and y, so a growing z moves a point left and down. In a
        // 400 x 300 window the scales are 120 and 90: (1, 0, 0) falls on pixel (320, 150) and (0,
        // 0, 1) on (140, 195). The casts cut towards zero before the centre is added, which
        // matters where pixels are compared exactly. The factor 0.3 is the spread that START
        // restores, so this holds only while the spread is unchanged.
        const int w = rot->client_width(), h = rot->client_height();
        const float sx = static_cast<float>(w) * 0.3f, sy = static_cast<float>(h) * 0.3f;
        return {w / 2 + static_cast<int>((x - 0.5f * z) * sx), h / 2 - static_cast<int>((y - 0.5f * z) * sy)};
    }
    // The check box is a toggle, so call this only while the companion is closed; a click while it
    // is open closes it. Returns null when no view of the document holds a companion.
    CMatPlot3DObject* OpenCompanion() {
        pane->controls().click(pane_ids::k2DView);
        ui::process_events();
        for (ui::View* v : rot->document().views())
            if (auto* g = dynamic_cast<CViewGeneral*>(v))
                if (auto* c = dynamic_cast<CMatPlot3DObject*>(g->Object())) return c;
        return nullptr;
    }
    int Views() const { return static_cast<int>(rot->document().views().size()); }
    std::array<int, 3> axes{0, 5, 6};  // the survey's variables on X, Y and Z
    // The X axis's name, written from the axis end (the unit corner's 1.1, projected), ends
    // inside the window, and its ink is there.
    void ExpectXNameInside() {
        // Pending layout and paint events run first, so that the sizes read below are those of the
        // window as it now stands.
        ui::process_events();
        const std::string& name = rot->m_axisNames[0];
        const ui::Size text = rot->backing().text_extent(name);
        // In a window 400 pixels wide the axis end is at 200 + 132 = 332, which leaves 68 pixels
        // for the name.
        const ui::Point end = Projected(1.1f, 0, 0);
        EXPECT_LE(end.x + text.cx, rot->client_width()) << name << " from " << end.x << " in " << rot->client_width()
                                                         << " (at least " << rot->minimumWidth() << ")";
        const ui::Dib grab = ui::grab_view(*rot);
        // The extent alone does not show that the text was drawn, so the last three pixel columns
        // of the name are searched for anything but background. The loop bounds keep the reading
        // inside the grabbed picture.
        int inked = 0;
        for (int y = end.y; y < end.y + text.cy && y < grab.height; ++y)
            for (int x = end.x + text.cx - 3; x < end.x + text.cx && x < grab.width; ++x) inked += grab.pixel(x, y) != rot->m_background;
        EXPECT_GT(inked, 0) << "the name's last letter";
    }
    CViewGeneral* matrixView = nullptr;
    C3DRotView* rot = nullptr;
    C3DCtrlView* pane = nullptr;
    std::vector<float> x0, y0, z0;
    std::vector<int> sx0, sy0;
};

TEST_F(SurveyRotation, TheWindowHasItsCaptionPaneAndThreeAxisNames) {
    EXPECT_EQ(app.Frame().caption(*rot), "3D_Rotating Plot");
    EXPECT_EQ(Doc(), nullptr);  // the active view is the plot, not a matrix window
    EXPECT_EQ(rot->m_axisNames[0], "HOUSEHOLD");
    EXPECT_EQ(rot->m_axisNames[2], "SATISFACTION");
    EXPECT_EQ(rot->m_bAtStart, 1);
    // The pane takes what its form needs, and the window holds all of it.
    EXPECT_EQ(pane->width(), std::max(kRotationPaneWidth, pane->form_size().cx)) << rot->width();
    // The width may exceed what the form needs, but the height must never fall below it, or the
    // lowest controls would be cut off.
    EXPECT_GE(pane->height(), pane->form_size().cy);
    EXPECT_EQ(ui::layout_faults(pane->controls()), std::vector<std::string>{});
    ExpectXNameInside();
    EXPECT_TRUE(pane->controls().checked(pane_ids::kShowX));
}

// HOUSEHOLD SIZE, the survey's longest name, on the X axis, whose name is written towards the
// window's right edge.
class SurveyRotationLongX : public SurveyRotation {
protected:
    // The base class sets its default axes first and this body replaces them. It has to happen in
    // the constructor: SetUp runs afterwards and already uses axes for the dialog's answer.
    SurveyRotationLongX() { axes = {4, 5, 0}; }
};

TEST_F(SurveyRotationLongX, TiledAmongSixWindowsItKeepsTheWholeAxisName) {
    // A fixed frame size makes the tiled windows equally narrow on every screen.
    app.Frame().setGeometry(20, 20, 1000, 760);
    ASSERT_NE(OpenCompanion(), nullptr);
    // The matrix window is made active again before each command that follows, since opening a
    // window can leave another one active.
    app.Frame().activate(*matrixView);
    Send(plotview_ids::kZoom);
    app.Frame().activate(*matrixView);
    responder.answer_dialog({box_dlg_ids::kTemplate, {}, ui::kIdOk});
    Send(plotview_ids::kBoxWhisker);
    app.Frame().activate(*matrixView);
    OpenSurveyGroupedPlot();
    ASSERT_EQ(rot->document().views().size(), 7u);  // six windows, the rotation's with its pane
    Send(ui::kIdWindowTile);
    // Guards the point of the test: in a wide window the name would fit anyway and the last check
    // would prove nothing.
    ASSERT_LT(rot->width(), 500) << "a window as narrow as tiling six makes it";
    ExpectXNameInside();
}

TEST_F(SurveyRotation, OnePlusXStepPutsEveryPointAtItsRotatedProjectedPixel) {
    Arrow(pane_ids::kTurnX, ui::kSbLineUp);
    EXPECT_EQ(rot->m_bAtStart, 0);
    const ui::Dib grab = ui::grab_view(*rot);
    // Must stop the test on a mismatch, because the loop indexes the view's vectors by the size of
    // the table.
    ASSERT_EQ(rot->m_x.size(), std::size(kRotated));
    for (size_t i = 0; i < std::size(kRotated); ++i) {
        const RotatedPoint& r = kRotated[i];
        SCOPED_TRACE(i);
        if (r.missing) {
            EXPECT_EQ(rot->m_drawnLastFrame[i], 0);  // a missing Z: never drawn, never turned
            EXPECT_EQ(rot->m_z[i], kRotMissing);
            continue;
        }
        EXPECT_FLOAT_EQ(rot->m_x[i], r.x);
        // A turn about X leaves x as it was, so x is compared as an equal float. It mixes y and z,
        // whose rounding needs a small tolerance.
        EXPECT_NEAR(rot->m_y[i], r.y, 1e-6);
        EXPECT_NEAR(rot->m_z[i], r.z, 1e-6);
        // Projected from the reference values, not from the view's own coordinates, so that an
        // error in the view's turn cannot cancel out here.
        const ui::Point p = Projected(r.x, r.y, r.z);
        EXPECT_EQ(rot->m_screenX[i], p.x);
        EXPECT_EQ(rot->m_screenY[i], p.y);
        EXPECT_NE(grab.pixel(p.x, p.y), rot->m_background);
    }
}

TEST_F(SurveyRotation, SeventyTwoStepsComeBackToTheStart) {
    // The angle checked at the end is a full turn of 2 pi over 72 steps, that is 5 degrees a step.
    Arrow(pane_ids::kTurnY, ui::kSbLineDown, 72);
    for (size_t i = 0; i < x0.size(); ++i) {
        if (x0[i] == kRotMissing) continue;
        // Rounding adds up over 72 turns in float, hence a wider tolerance than for one step. The
        // pixels may differ by one, as a tiny difference can carry a coordinate across a whole
        // number before it is cut.
        EXPECT_NEAR(rot->m_x[i], x0[i], 1e-4);
        EXPECT_NEAR(rot->m_y[i], y0[i], 1e-4);
        EXPECT_NEAR(rot->m_z[i], z0[i], 1e-4);
        EXPECT_NEAR(rot->m_screenX[i], sx0[i], 1);
        EXPECT_NEAR(rot->m_screenY[i], sy0[i], 1);
    }
    // The angle is a running sum: it ends at minus a full turn and is not brought back to 0.
    // Stepping down turns in the negative direction.
    EXPECT_NEAR(rot->m_angles.y, -2 * 3.14159265358979, 1e-9);
}

TEST_F(SurveyRotation, SpreadStopsAfter34StepsUpAndAfter6Down) {
    int changes = 0;
    // More steps than the limit allows, so the last six must leave the spread alone. From 0.3 to
    // 2.0 in 34 changes is 0.05 a step.
    for (int i = 0; i < 40; ++i) {
        const float before = rot->m_spread[0];
        Arrow(pane_ids::kSpread, ui::kSbLineUp);
        changes += rot->m_spread[0] != before;
    }
    EXPECT_EQ(changes, 34);
    EXPECT_NEAR(rot->m_spread[0], 2.0, 1e-3);
    // START puts the spread back; then down.
    Arrow(pane_ids::kSpread, ui::kSbLineDown, 0);
    pane->controls().click(pane_ids::kStart);
    EXPECT_FLOAT_EQ(rot->m_spread[0], 0.3f);
    changes = 0;
    // At the same 0.05 a step, 0.3 is used up after 6 changes; the remaining four must do nothing.
    for (int i = 0; i < 10; ++i) {
        const float before = rot->m_spread[0];
        Arrow(pane_ids::kSpread, ui::kSbLineDown);
        changes += rot->m_spread[0] != before;
    }
    EXPECT_EQ(changes, 6);
    EXPECT_LE(rot->m_spread[0], 0.01f);
}

TEST_F(SurveyRotation, StartAtTheStartDrawsNothingButSaysTheRotationChanged) {
    // Made before the click, so that it is among the document's views when the hints go out.
    HintSpy spy(rot->document());
    rot->m_x[0] = 0.123f;  // a reload would put it back
    pane->controls().click(pane_ids::kStart);
    EXPECT_FLOAT_EQ(rot->m_x[0], 0.123f);
    EXPECT_EQ(spy.Count(rot_hints::kReset | rot_hints::kFromPane), 1);
    EXPECT_EQ(spy.Count(rot_hints::kRotated), 1);
    // After a step, START reloads the points and turns them back.
    Arrow(pane_ids::kTurnZ, ui::kSbLineUp, 3);
    pane->controls().click(pane_ids::kStart);
    EXPECT_EQ(rot->m_bAtStart, 1);
    // The 0.123 written above is gone, which shows that the points were really reloaded and not
    // merely turned back.
    EXPECT_FLOAT_EQ(rot->m_x[0], x0[0]);
    EXPECT_EQ(rot->m_angles.z, 0);
    // The thumb dragged sends only the ignored code: nothing turns.
    pane->controls().scroll_bar(pane_ids::kTurnX)->scroll(ui::kSbThumbTrack, 40);
    EXPECT_EQ(rot->m_bAtStart, 1);
}

TEST_F(SurveyRotation, CentringTwiceRestoresThePointsAndTheirTurn) {
    Arrow(pane_ids::kTurnX, ui::kSbLineUp, 2);
    // Taken after the two steps and before centring. The final comparison is with these turned
    // values, so centring must not fall back to the points as they were loaded.
    const std::vector<float> y1 = rot->m_y;
    pane->controls().click(pane_ids::kCentre);
    EXPECT_EQ(rot->m_bCentred, 1);
    EXPECT_EQ(pane->m_bCentred, 1);
    // Summed in double, so that the error of the sum itself stays well below the tolerance of the
    // check.
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < rot->m_x.size(); ++i)
        if (rot->m_x[i] != kRotMissing) sum += rot->m_x[i], ++n;
    EXPECT_NEAR(sum / n, 0, 1e-6);  // X is not turned by X steps: centred on its mean
    pane->controls().click(pane_ids::kCentre);
    EXPECT_EQ(rot->m_bCentred, 0);
    for (size_t i = 0; i < y1.size(); ++i) {
        if (y1[i] != kRotMissing) {
            EXPECT_NEAR(rot->m_y[i], y1[i], 1e-6);
        }
    }
}

TEST_F(SurveyRotation, TheStatusBarNamesTheCaseNearestTheMouse) {
    const std::string& ids = *rot->Doc().m_dataSet->labels;
    // The labels are one string of 18 fields of equal width, one for each case, so the label of
    // case k starts at k * width. With a width of 8, case 9 would start at 72.
    const size_t width = ids.size() / 18;
    for (int k : {2, 9, 15}) {
        ui::move_to(*rot, rot->m_screenX[static_cast<size_t>(k)] + 1, rot->m_screenY[static_cast<size_t>(k)]);
        const int nearest = rot->NearestCase(rot->m_screenX[static_cast<size_t>(k)] + 1, rot->m_screenY[static_cast<size_t>(k)]);
        EXPECT_EQ(app.Frame().status_text(0), "IND:" + ids.substr(static_cast<size_t>(nearest) * width, width));
        // Compares pixel columns and not case numbers, because two cases may lie on the same pixel
        // and either may then be the nearest.
        EXPECT_EQ(rot->m_screenX[static_cast<size_t>(nearest)], rot->m_screenX[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(app.Frame().status_text(1), "");
    // The case with no Z is never the nearest, though its old position is 0, 0.
    EXPECT_NE(rot->NearestCase(0, 0), 6);
}

TEST_F(SurveyRotation, TheMatrixWindowsBrushingRecoloursThePoints) {
    CMatPlotObject* matrix = dynamic_cast<CMatPlotObject*>(matrixView->Object());
    ASSERT_NE(matrix, nullptr);
    const size_t k = 3;
    const ui::Point p{rot->m_screenX[k], rot->m_screenY[k]};
    // Counts the brush colour in a square of 9 x 9 pixels around the point. The position can be
    // taken once, since brushing recolours the points without moving them.
    auto brushColoured = [&](const ui::Dib& grab) {
        int n = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) n += grab.pixel(p.x + dx, p.y + dy) == rot->m_brushColor;
        return n;
    };
    // Shows that the colour is absent beforehand; otherwise finding it later would say nothing
    // about the brushing.
    EXPECT_EQ(brushColoured(ui::grab_view(*rot)), 0);
    matrix->m_pBrushState[k] = kEnteredBrush;
    // Writing the brush state by hand tells no other view, so the hint is sent here as the matrix
    // window's own brushing would send it.
    rot->document().update_all_views(matrixView, plotview_ids::kHintBrushChanged);
    ui::process_events();
    EXPECT_GT(brushColoured(ui::grab_view(*rot)), 0);
    // Nothing was turned, yet the view no longer counts as at its start, so the next START reloads
    // instead of leaving the points alone.
    EXPECT_EQ(rot->m_bAtStart, 0);
}

TEST_F(SurveyRotation, ItCopiesPrintsAndSavesItsPicture) {
    // Grabbed before the commands: the clipboard and the saved file must both match it bit for
    // bit.
    const ui::Dib picture = ui::grab_view(*rot);
    ui::send_command(app.Frame(), ui::kIdEditCopy);
    const auto copied = ui::clipboard_dib();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->bits, picture.bits);
    const std::string pdf = dir.file("rotation.pdf");
    responder.answer_file(pdf);
    ui::send_command(app.Frame(), ui::kIdFilePrint);
    EXPECT_EQ(PdfPages(pdf), 1);
    // The picture held for printing must be gone once the job is over.
    EXPECT_TRUE(rot->m_picture.empty());
    responder.answer_file(dir.file("rotation.bmp"));
    ui::send_command(app.Frame(), ui::kIdFileSaveAs);
    const auto saved = ui::read_dib_file(dir.file("rotation.bmp"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->bits, picture.bits);
    // A failed write is said, not passed over.
    responder.answer_box(ui::kIdOk);
    {
        // The limit lives only in this block, so it hits this one save and nothing after it. The
        // picture needs more than 1000 bytes, so the write cannot finish.
        ui::FileSizeLimit full(1000);
        responder.answer_file(dir.file("full.bmp"));
        ui::send_command(app.Frame(), ui::kIdFileSaveAs);
    }
    // Exactly one box also shows that the copy, the print and the first save raised none.
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Failed to save document."), std::string::npos);
    // Doc() is null while the plot is the active view, hence the test before it is used.
    EXPECT_FALSE(Doc() && Doc()->is_modified());
    EXPECT_FALSE(rot->document().is_modified());
}

// A click in the control pane makes it the active view; the window's picture commands still
// give the plot, never the pane.
TEST_F(SurveyRotation, AfterAClickInThePanePrintAndPreviewGiveThePlot) {
    Arrow(pane_ids::kTurnX, ui::kSbLineUp);
    ui::click_at(*pane, pane->width() / 2, pane->height() - 4, ui::MouseButton::kLeft);
    ui::process_events();
    ASSERT_EQ(app.Frame().active_view(), pane);
    // Grabbed after the step, so the copy at the end must show the turned plot, not the one first
    // opened.
    const ui::Dib picture = ui::grab_view(*rot);

    const std::string pdf = dir.file("after-pane.pdf");
    responder.answer_file(pdf);
    ui::send_command(app.Frame(), ui::kIdFilePrint);
    ASSERT_EQ(PdfPages(pdf), 1);
    // A blank page would also count as one page; only ink shows that something was drawn on it.
    EXPECT_GT(PdfInkedPixels(pdf), 0);
    EXPECT_TRUE(rot->m_picture.empty());

    ui::send_command(app.Frame(), ui::kIdFilePrintPreview);
    ui::PrintPreview* preview = app.Frame().preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->started());
    // The page holds the plot stretched to its width: the axis colour of the trihedrons shows.
    const ui::Dib page = preview->page_image();
    int axis = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) axis += page.pixel(x, y) == rot->m_axisColor;
    EXPECT_GT(axis, 0);
    // The preview has to end first, as the picture is expected to be released only then.
    preview->end_preview();
    EXPECT_TRUE(rot->m_picture.empty());

    ui::send_command(app.Frame(), ui::kIdEditCopy);
    const auto copied = ui::clipboard_dib();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->bits, picture.bits);
}

TEST_F(SurveyRotation, AHeldArrowKeepsTurning) {
    ui::ScrollBar* bar = pane->controls().scroll_bar(pane_ids::kTurnZ);
    ui::press_at(*bar, 3, bar->height() / 2);
    // The button stays down for at least 600 ms of real time. The events must run in between, or
    // the bar could not repeat the step.
    for (int i = 0; i < 60; ++i) {
        QThread::msleep(10);
        ui::process_events();
    }
    ui::release_at(*bar, 3, bar->height() / 2);
    ui::process_events();
    // The angle divided by the step gives the number of steps, whatever the direction. A single
    // press would give 1; at least 2.5 means three whole steps with room for rounding, so the
    // arrow did repeat.
    EXPECT_GE(std::fabs(rot->m_angles.z) / rot->m_step, 2.5);
}

TEST_F(SurveyRotation, TheCompanionFollowsEachStepWithItsZPrimeAxis) {
    CMatPlot3DObject* companion = OpenCompanion();
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(app.Frame().caption(*companion->m_pView), "2D-companion projections");
    EXPECT_EQ(rot->m_b2DView, 1);
    // Index 2, the Z' axis, is both a column and a row. It is the one whose range and codes are
    // checked after the step.
    EXPECT_EQ(companion->m_pColVars, (std::vector<int>{0, 2}));
    EXPECT_EQ(companion->m_pRowVars, (std::vector<int>{1, 2}));
    Arrow(pane_ids::kTurnX, ui::kSbLineUp);
    EXPECT_NEAR(companion->m_pVarMin[2], kZRange[0], 1e-6);
    EXPECT_NEAR(companion->m_pVarMax[2], kZRange[1], 1e-6);
    EXPECT_EQ(companion->m_pVarMin[3], companion->m_pVarMin[1]);
    for (size_t i = 0; i < std::size(kRotated); ++i) {
        const int16_t code = companion->m_codes[2][i];
        if (kRotated[i].missing) {
            EXPECT_EQ(code, kMissingPosition);
            continue;
        }
        // Codes spread the Z' range over 0 to 32600, which fits in 16 bits: a point halfway gets
        // 16300. One unit of tolerance allows for rounding or cutting.
        const double f = (kRotated[i].z - kZRange[0]) / (kZRange[1] - kZRange[0]);
        EXPECT_NEAR(code, 32600 * f, 1.0) << i;
    }
    // Both Z' axes of the matrix have the new range: codes from 0 to 32600.
    EXPECT_EQ(companion->m_pAxisWindow[1].range, 32600);
    EXPECT_EQ(companion->m_pAxisWindow[3].range, 32600);
    ui::grab_view(*companion->m_pView);  // draws without fault
}

TEST_F(SurveyRotation, TwoDViewOffClosesTheCompanionAndClosingItClearsTheBox) {
    const int before = Views();
    ASSERT_NE(OpenCompanion(), nullptr);
    EXPECT_EQ(Views(), before + 1);
    pane->controls().click(pane_ids::k2DView);  // off
    // Closing may finish only after further events, so a few passes are run before the views are
    // counted.
    for (int i = 0; i < 3; ++i) ui::process_events();
    EXPECT_EQ(Views(), before);
    EXPECT_EQ(pane->m_b2DView, 0);
    // Opened again and closed by the user: the pane's check box clears.
    CMatPlot3DObject* companion = OpenCompanion();
    ASSERT_NE(companion, nullptr);
    EXPECT_TRUE(pane->controls().checked(pane_ids::k2DView));
    // Here the window goes first and the box must follow, the reverse of the click above. Both the
    // pane's box and the view's flag have to clear, or the next click would switch off a companion
    // that is already gone.
    app.Frame().close_view(*companion->m_pView);
    ui::process_events();
    EXPECT_EQ(Views(), before);
    EXPECT_FALSE(pane->controls().checked(pane_ids::k2DView));
    EXPECT_EQ(rot->m_b2DView, 0);
}

TEST_F(SurveyRotation, ClosingTheRotationWindowClosesTheCompanion) {
    ASSERT_NE(OpenCompanion(), nullptr);
    app.Frame().close_view(*rot);
    for (int i = 0; i < 3; ++i) ui::process_events();
    // Read through the frame, because rot and pane must not be used once their window is closed.
    // The size is asserted before front() is called, which needs a document in the list.
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_EQ(app.Frame().documents().front()->views().size(), 1u);  // the matrix window alone
    EXPECT_EQ(static_cast<CVplotsDoc*>(app.Frame().documents().front())->m_bRotationOpen, 0);
}

TEST_F(SurveyRotation, ClosingTheMatrixWindowClosesTheRotationWindow) {
    ASSERT_NE(OpenCompanion(), nullptr);
    app.Frame().close_view(*matrixView);
    for (int i = 0; i < 3; ++i) ui::process_events();
    // The matrix window takes the rotation window and the companion with it, and with no view left
    // the document goes too.
    EXPECT_TRUE(app.Frame().documents().empty());
}

// A variable without a valid value as an axis would make an empty cloud: 3D Scatter Plots says
// so, naming it, and opens no window.
TEST_F(PlotviewRun, AnAxisWithoutAValidValueIsSaidAndOpensNoRotation) {
    // This test uses the plain fixture, so it starts the application and opens its own file
    // instead of the survey.
    Start();
    // The dictionary has fixed columns: 10 characters and 21 spaces fill the first 31, so the
    // numbers line up with those of the other two variables. The 9 at the end is the value that
    // counts as missing for NONE.
    const std::string none = std::string("T   3 NONE") + std::string(21, ' ') + "   3   1" + std::string(11, ' ') + "9";
    dir.write("none.dic", "   3   1   3   1   1\nT   1 FIRST                       1   1\nT   2 SECOND                      2   1\n" +
                              none + "\n");
    std::string data;
    // Every line ends in 9, so NONE is missing in all 12 cases while the other two vary: i = 3
    // gives 319.
    for (int i = 0; i < 12; ++i) data += std::to_string(i % 10) + std::to_string((i * 7) % 10) + "9\n";
    Open(dir.write("none.dat", data));
    ASSERT_NE(Matrix(), nullptr);
    // Confirms that the dictionary was read as meant, since the dialog's answer picks NONE by its
    // index 2.
    ASSERT_EQ(Doc()->m_nVars, 3);
    responder.answer_box(ui::kIdOk);
    responder.answer_dialog({select3d_ids::kTemplate,
                             {{select3d_ids::kX, ui::ControlAction::Kind::Select, "", {0}},
                              {select3d_ids::kY, ui::ControlAction::Kind::Select, "", {1}},
                              {select3d_ids::kZ, ui::ControlAction::Kind::Select, "", {2}}},
                             ui::kIdOk});
    Send(plotview_ids::kScatter3D);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("NONE"), std::string::npos) << responder.box_log()[0];
    EXPECT_NE(responder.box_log()[0].find("has no valid value"), std::string::npos) << responder.box_log()[0];
    // Looks in the document as well as at the active view, so a rotation window opened behind the
    // matrix window would be noticed too.
    EXPECT_EQ(Doc()->FindRotView(), nullptr);
    EXPECT_EQ(dynamic_cast<C3DRotView*>(app.Frame().active_view()), nullptr);
}

}  // namespace
}  // namespace korva::gui::testing

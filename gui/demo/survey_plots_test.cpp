/*
 * Drives the demo application through its own commands and checks the Survey Plots window by its
 * data, its pixels and the settings file it saves. Dialogs are answered by a scripted responder,
 * so a test queues its answers before sending the command that will ask for them. The tests open
 * the same survey through the fixture and then look at the view's backing image or draw the
 * picture into a memory context of fixed size. Expected positions come from an included table and
 * the whole picture from a stored bitmap, so a change in layout or colours shows up here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/demo/demo_app.h"
#include "gui/demo/demo_document.h"
#include "gui/demo/survey_view.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/plot_settings.h"
#include "gui/shared/testing/temp_dir.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/golden_image.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using namespace korva;
using ui::ControlAction;
using ui::DialogAnswer;

// The expected colour at the centre of one case's symbol, in one cell of the 600 x 600 picture.
struct SurveyPoint {
    int column, row, caseIndex, x, y;
    ui::ColorRef colour;
};
// One expected histogram bar on the diagonal: its side edges and the row of its top outline, in
// pixels.
struct SurveyBar {
    int variable, left, right, top;
};
#include "gui/demo/testdata/survey_expected.inc"

const std::string kTestData = KORVA_DEMO_TESTDATA;

// Gives each test a fresh application with a shown frame of fixed size. The responder is attached
// to the session before any command can open a dialog.
class SurveyPlots : public testing::Test {
protected:
    SurveyPlots() : demo(session) {
        session.responder = &responder;
        demo.frame().resize(800, 700);
        demo.frame().show();
        ui::process_events();
    }
    // A dialog that found no scripted answer fails the test here, even if the test's own checks
    // passed.
    ~SurveyPlots() override { EXPECT_TRUE(responder.unanswered().empty()); }

    // File Open of the survey with AGE OF HEAD, HOUSEHOLD SIZE and MONTHLY INCOME chosen.
    demo::SurveyView* Open() {
        const gui::VariablesDialogTexts& t = gui::Resources(gui::Program::Plotview).variables;
        // The answers are queued in the order the dialogs appear: the file, the variables dialog
        // with its button clicked, then the series dialog, where items 3, 4 and 5 are added.
        responder.answer_file(std::string(KORVA_EXAMPLES_DIR) + "/survey.dat");
        responder.answer_dialog(DialogAnswer{gui::kVariablesTemplate, {{t.button, ControlAction::Kind::Click, "", {}}}, ui::kIdOk});
        responder.answer_dialog(DialogAnswer{gui::kSeriesTemplate,
                                             {{gui::series_ids::kAvailableList, ControlAction::Kind::Select, "", {3, 4, 5}},
                                              {gui::series_ids::kAdd, ControlAction::Kind::Click, "", {}}},
                                             ui::kIdOk});
        EXPECT_TRUE(ui::send_command(demo.frame(), demo::kIdSurveyPlots));
        ui::process_events();
        // Null when the active view is of another kind, so the tests assert the result before
        // using it.
        return dynamic_cast<demo::SurveyView*>(demo.frame().active_view());
    }

    // Members are destroyed in reverse order, so the application goes first and the responder
    // outlives the session that points to it.
    ui::ScriptedResponder responder;
    ui::UiSession session;
    demo::DemoApplication demo;
};

TEST_F(SurveyPlots, FileOpenGivesTheThreeVariablesInAWindowOfTheirOwn) {
    demo::SurveyView* view = Open();
    ASSERT_NE(view, nullptr);
    const auto& data = static_cast<demo::SurveyDocument&>(view->document()).data();
    EXPECT_EQ(data.names, (std::vector<std::string>{"AGE OF HEAD", "HOUSEHOLD SIZE", "MONTHLY INCOME"}));
    EXPECT_EQ(data.cases, 18);
    EXPECT_TRUE(responder.all_used());
    // The window shows the picture: some case colours are on its backing image.
    const ui::Dib shown = ui::grab_view(*view);
    EXPECT_GT(shown.width, 100);
    int coloured = 0;
    ui::RasterDc& backing = view->backing();
    // Counts pixels in palette colour 2, which MakeSurveyData gives to cases 1, 7 and 13 of the
    // 18; more than 50 shows that symbols reached the window.
    for (int y = 0; y < backing.height(); ++y)
        for (int x = 0; x < backing.width(); ++x) coloured += backing.get_pixel(x, y) == gui::GetStdColor(2);
    EXPECT_GT(coloured, 50);
}

TEST_F(SurveyPlots, CaseCentresAndBarTopsStandWhereTheScriptPutsThem) {
    demo::SurveyView* view = Open();
    ASSERT_NE(view, nullptr);
    const auto& data = static_cast<demo::SurveyDocument&>(view->document()).data();
    ui::RasterDc dc(600, 600);
    // Ellipses and regression lines are switched off, since they could cross a symbol's centre and
    // change the pixel being tested.
    demo::DrawSurveyPlots(dc, data, 600, 600, {false, {}});
    ASSERT_FALSE(kSurveyPoints.empty());
    for (const SurveyPoint& p : kSurveyPoints)
        EXPECT_EQ(dc.get_pixel(p.x, p.y), p.colour)
            << "case " << p.caseIndex << " in cell " << p.column << "," << p.row << " at " << p.x << "," << p.y;
    const ui::ColorRef pen = gui::GetStdColor(1), fill = ui::rgb(190, 210, 240);
    auto bar = [&](ui::ColorRef c) { return c == pen || c == fill; };
    for (const SurveyBar& b : kSurveyBars) {
        // The bar is probed in its middle column, away from the side outlines it may share with
        // its neighbours.
        const int x = (b.left + b.right) / 2;
        const ui::ColorRef at = dc.get_pixel(x, b.top);
        // The outline row, unless text or the density curve (both black) crosses it there.
        EXPECT_TRUE(at == pen || (at == 0 && bar(dc.get_pixel(x, b.top + 1))))
            << "bar of variable " << b.variable << " at " << x << "," << b.top;
        // The row just above must be neither outline nor fill; together with the check before,
        // this pins the top to the exact row.
        EXPECT_FALSE(bar(dc.get_pixel(x, b.top - 1))) << "bar of variable " << b.variable << " reaches above " << b.top;
    }
}

TEST_F(SurveyPlots, TheWholePictureEqualsItsGolden) {
    demo::SurveyView* view = Open();
    ASSERT_NE(view, nullptr);
    ui::RasterDc dc(600, 600);
    // Draws through the view at a fixed 600 x 600, so the frame's size has no effect on the
    // comparison.
    view->on_draw(dc);
    EXPECT_EQ(ui::compare_with_golden(dc.to_dib(), kTestData + "/survey_plots.bmp"), "");
}

// Pixels of the colour in the lower third of the view, where the series plot is.
int SeriesPlotPixels(ui::View& view, ui::ColorRef colour) {
    ui::RasterDc& backing = view.backing();
    int count = 0;
    // The same height * 2 / 3 as the split in DrawSurveyPlots; if that changes, this must follow.
    for (int y = backing.height() * 2 / 3; y < backing.height(); ++y)
        for (int x = 0; x < backing.width(); ++x) count += backing.get_pixel(x, y) == colour;
    return count;
}

std::string FileText(const std::string& path) {
    // Binary mode keeps the carriage returns, which the expected \r\n text relies on. A file that
    // cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// "Colors", element 0 ("Background"), the button of palette colour 13.
DialogAnswer BackgroundToColour13() {
    return DialogAnswer{gui::kPlotviewColorsTemplate,
                        {{gui::colors_ids::kElements, ControlAction::Kind::Select, "", {0}},
                         {gui::colors_ids::kFirstButton + 13, ControlAction::Kind::Click, "", {}}},
                        ui::kIdOk};
}

TEST_F(SurveyPlots, ColorsGivesTheSeriesPlotItsNewBackground) {
    demo::SurveyView* view = Open();
    ASSERT_NE(view, nullptr);
    const ui::ColorRef blue = gui::GetStdColor(13);
    // No pixel may have the new colour yet, or the count after the change would prove nothing.
    ASSERT_EQ(SeriesPlotPixels(*view, blue), 0);
    const int white = SeriesPlotPixels(*view, 0xFFFFFF);
    demo.frame().update_commands();
    EXPECT_TRUE(demo.frame().action(demo::kIdSurveyColors)->isEnabled());
    responder.answer_dialog(BackgroundToColour13());
    EXPECT_TRUE(ui::send_command(demo.frame(), demo::kIdSurveyColors));
    EXPECT_EQ(view->colours().background, blue);
    // Axes, curve and text cover part of the background, so the test asks only that more than half
    // of the former white count turns blue and less than half stays white.
    EXPECT_GT(SeriesPlotPixels(*view, blue), white / 2);
    EXPECT_LT(SeriesPlotPixels(*view, 0xFFFFFF), white / 2);
    // Cancel keeps the colours.
    responder.answer_dialog(DialogAnswer{gui::kPlotviewColorsTemplate,
                                         {{gui::colors_ids::kFirstButton, ControlAction::Kind::Click, "", {}}},
                                         ui::kIdCancel});
    EXPECT_TRUE(ui::send_command(demo.frame(), demo::kIdSurveyColors));
    EXPECT_EQ(view->colours().background, blue);
}

TEST_F(SurveyPlots, SaveColorsAsksAndOnlyYesWritesKsvWinColors) {
    gui::testing::TempDir dir;
    demo.load_settings(dir.path());
    // The text is read after load_settings and before any colour changes, so it is the baseline
    // for both answers.
    const std::string path = dir.file("datavista.ini"), before = FileText(path);
    demo::SurveyView* view = Open();
    ASSERT_NE(view, nullptr);
    // The colours must differ from the file's before saving, or the No answer could not be told
    // from the Yes.
    responder.answer_dialog(BackgroundToColour13());
    ASSERT_TRUE(ui::send_command(demo.frame(), demo::kIdSurveyColors));
    responder.answer_box(ui::kIdNo);
    EXPECT_TRUE(ui::send_command(demo.frame(), demo::kIdSaveColors));
    EXPECT_EQ(FileText(path), before);
    ASSERT_FALSE(responder.box_log().empty());
    EXPECT_EQ(responder.box_log().back(), "plotview:  Enregistrer ces couleurs ?");
    responder.answer_box(ui::kIdYes);
    EXPECT_TRUE(ui::send_command(demo.frame(), demo::kIdSaveColors));
    std::string expected = before;
    const std::string section = "[KSVWINCOLORS]\r\nBKGR=16777215\r\nMARGINS=12632256\r\nGRID=12632256\r\nSCALES=0\r\nLABELS=0\r\n";
    // Guards the replace below, which would throw if the section were not found.
    ASSERT_NE(expected.find(section), std::string::npos);
    // All five colours of the view are written, not just the changed one. BKGR goes from white to
    // 0xFF0000, which is blue because the low byte holds red; MARGINS goes from the file's
    // 0xC0C0C0 to the view's default 0xF5F5F5.
    expected.replace(expected.find(section), section.size(),
                     "[KSVWINCOLORS]\r\nBKGR=16711680\r\nMARGINS=16119285\r\nGRID=12632256\r\nSCALES=0\r\nLABELS=0\r\n");
    EXPECT_EQ(FileText(path), expected);
    EXPECT_TRUE(responder.all_used());
}

}  // namespace

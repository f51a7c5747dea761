#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/demo/demo_app.h"
#include "gui/demo/demo_document.h"
#include "gui/demo/survey_view.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/golden_image.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using namespace korva;
using ui::ControlAction;
using ui::DialogAnswer;

struct SurveyPoint {
    int column, row, caseIndex, x, y;
    ui::ColorRef colour;
};
struct SurveyBar {
    int variable, left, right, top;
};
#include "gui/demo/testdata/survey_expected.inc"

const std::string kTestData = KORVA_DEMO_TESTDATA;

class SurveyPlots : public testing::Test {
protected:
    SurveyPlots() : demo(session) {
        session.responder = &responder;
        demo.frame().resize(800, 700);
        demo.frame().show();
        ui::process_events();
    }
    ~SurveyPlots() override { EXPECT_TRUE(responder.unanswered().empty()); }

    // File Open of the survey with AGE OF HEAD, HOUSEHOLD SIZE and MONTHLY INCOME chosen.
    demo::SurveyView* Open() {
        const gui::VariablesDialogTexts& t = gui::Resources(gui::Program::Plotview).variables;
        responder.answer_file(std::string(KORVA_EXAMPLES_DIR) + "/survey.dat");
        responder.answer_dialog(DialogAnswer{gui::kVariablesTemplate, {{t.button, ControlAction::Kind::Click, "", {}}}, ui::kIdOk});
        responder.answer_dialog(DialogAnswer{gui::kSeriesTemplate,
                                             {{gui::series_ids::kAvailableList, ControlAction::Kind::Select, "", {3, 4, 5}},
                                              {gui::series_ids::kAdd, ControlAction::Kind::Click, "", {}}},
                                             ui::kIdOk});
        EXPECT_TRUE(ui::send_command(demo.frame(), demo::kIdSurveyPlots));
        ui::process_events();
        return dynamic_cast<demo::SurveyView*>(demo.frame().active_view());
    }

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
    for (int y = 0; y < backing.height(); ++y)
        for (int x = 0; x < backing.width(); ++x) coloured += backing.get_pixel(x, y) == gui::GetStdColor(2);
    EXPECT_GT(coloured, 50);
}

TEST_F(SurveyPlots, CaseCentresAndBarTopsStandWhereTheScriptPutsThem) {
    demo::SurveyView* view = Open();
    ASSERT_NE(view, nullptr);
    const auto& data = static_cast<demo::SurveyDocument&>(view->document()).data();
    ui::RasterDc dc(600, 600);
    demo::DrawSurveyPlots(dc, data, 600, 600, {false});
    ASSERT_FALSE(kSurveyPoints.empty());
    for (const SurveyPoint& p : kSurveyPoints)
        EXPECT_EQ(dc.get_pixel(p.x, p.y), p.colour)
            << "case " << p.caseIndex << " in cell " << p.column << "," << p.row << " at " << p.x << "," << p.y;
    const ui::ColorRef pen = gui::GetStdColor(1), fill = ui::rgb(190, 210, 240);
    auto bar = [&](ui::ColorRef c) { return c == pen || c == fill; };
    for (const SurveyBar& b : kSurveyBars) {
        const int x = (b.left + b.right) / 2;
        const ui::ColorRef at = dc.get_pixel(x, b.top);
        // The outline row, unless text or the density curve (both black) crosses it there.
        EXPECT_TRUE(at == pen || (at == 0 && bar(dc.get_pixel(x, b.top + 1))))
            << "bar of variable " << b.variable << " at " << x << "," << b.top;
        EXPECT_FALSE(bar(dc.get_pixel(x, b.top - 1))) << "bar of variable " << b.variable << " reaches above " << b.top;
    }
}

TEST_F(SurveyPlots, TheWholePictureEqualsItsGolden) {
    demo::SurveyView* view = Open();
    ASSERT_NE(view, nullptr);
    ui::RasterDc dc(600, 600);
    view->on_draw(dc);
    EXPECT_EQ(ui::compare_with_golden(dc.to_dib(), kTestData + "/survey_plots.bmp"), "");
}

}  // namespace

// A matrix window whose set-up runs out of memory (an injected failure of each of its
// allocations): the program's message once, nothing drawn, the window closed at once, and
// the program going on.
#include "gui/plotview/allocation_check.h"
#include "gui/plotview/testing/plotview_fixture.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace ids = plotview_ids;

const std::string kMemoryMessage = "Insufficient memory to perform operation.";

// The failure planned for the set-ups of one block; none after it.
struct FailingSetUps {
    explicit FailingSetUps(int nth) { FailAllocationsFrom(nth); }
    ~FailingSetUps() { FailAllocationsFrom(0); }
};

class SetUpMemory : public PlotviewRun, public ::testing::WithParamInterface<int> {
protected:
    void ExpectOneMemoryMessage() {
        ASSERT_EQ(responder.box_log().size(), 1u);
        EXPECT_NE(responder.box_log()[0].find(kMemoryMessage), std::string::npos) << responder.box_log()[0];
    }
    // The window made for the failed set-up: flagged, drawing nothing (a white picture).
    void ExpectFailedAndBlank() {
        CMatPlotObject* m = Matrix();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_bInitFailed, 1);
        EXPECT_TRUE(m->m_pColEdges.empty());
        const ui::Dib picture = ui::grab_view(*View());
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) ASSERT_EQ(picture.pixel(x, y), 0xFFFFFFu) << x << ", " << y;
        EXPECT_FALSE(app.Frame().command_state(ids::kBrush).enabled);
    }
};

TEST_P(SetUpMemory, TheMainWindowSaysSoDrawsNothingAndCloses) {
    Start();
    responder.answer_box(ui::kIdOk);
    AnswerOpen();
    {
        FailingSetUps failing(GetParam());
        ui::send_command(app.Frame(), ui::kIdFileOpen);
    }
    ExpectOneMemoryMessage();
    ExpectFailedAndBlank();
    for (int i = 0; i < 3; ++i) ui::process_events();
    EXPECT_TRUE(app.Frame().documents().empty());
    // The next Open works.
    Open();
    EXPECT_NE(Matrix(), nullptr);
    EXPECT_EQ(Matrix()->m_bInitFailed, 0);
}

TEST_P(SetUpMemory, AZoomWindowSaysSoAndClosesLeavingTheMainWindow) {
    Start();
    Open();
    CViewGeneral* main = View();
    ASSERT_NE(main, nullptr);
    responder.answer_box(ui::kIdOk);
    {
        FailingSetUps failing(GetParam());
        ui::send_command(app.Frame(), ids::kZoom);
    }
    ExpectOneMemoryMessage();
    ExpectFailedAndBlank();
    for (int i = 0; i < 3; ++i) ui::process_events();
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_EQ(Doc()->views().size(), 1u);
    EXPECT_EQ(View(), main);
    EXPECT_EQ(Doc()->m_nZoomDepth, 0);
    EXPECT_FALSE(Matrix()->m_bZoomChildOpen);
    // Zoom works again.
    ui::send_command(app.Frame(), ids::kZoom);
    ui::process_events();
    ASSERT_NE(Doc()->FindViewByZoomLevel(1, true), nullptr);
}

// Each of the set-up's four arrays in turn.
INSTANTIATE_TEST_SUITE_P(EachAllocation, SetUpMemory, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace korva::gui::testing

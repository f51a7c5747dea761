// File Open, File Close and the program's end over every kind of window of a document: each
// window of the document that goes is closed first, and nothing is left pointing into it.
#include <functional>

#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/cell_info_window.h"
#include "gui/plotview/grouped_plot_dlg.h"
#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/mat_plot_3d_object.h"
#include "gui/plotview/rot3d_ctrl_view.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/plotview/two_two_plots.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace ids = plotview_ids;
using K = ui::ControlAction::Kind;

const std::string kPearsonPath = std::string(PLOTVIEW_TESTDATA) + "/survey_pearson.mat";

class ReplaceRun : public PlotviewRun {
public:
    // File Open of the survey's correlations, and the windows of each kind on the survey's
    // document, opened from its matrix window.
    void OpenMatrixFile() {
        responder.answer_file(kPearsonPath);
        Send(ui::kIdFileOpen);
    }
    void Rotation() {
        responder.answer_dialog({select3d_ids::kTemplate,
                                 {{select3d_ids::kX, K::Select, "", {0}},
                                  {select3d_ids::kY, K::Select, "", {5}},
                                  {select3d_ids::kZ, K::Select, "", {6}}},
                                 ui::kIdOk});
        Send(ids::kScatter3D);
    }
    // The rotation window with its 2D companion; the rotation plot is left the active view.
    void RotationWithCompanion() {
        Rotation();
        auto* rot = dynamic_cast<C3DRotView*>(app.Frame().active_view());
        ASSERT_NE(rot, nullptr);
        for (ui::View* v : app.Frame().views_beside(*rot))
            if (auto* pane = dynamic_cast<C3DCtrlView*>(v)) pane->controls().click(rot_pane_ids::k2DView);
        ui::process_events();
        app.Frame().activate(*rot);
    }
    // Two zoom windows below the main one: level 1 of a scatter cell, level 2 of its brushing.
    void ZoomChain() {
        Matrix()->m_nCurCol = 1;  // a scatter cell
        Matrix()->m_nCurRow = 0;
        Send(ids::kZoom);
        CViewGeneral* one = View();
        auto* z1 = one ? dynamic_cast<CMatPlotObject*>(one->Object()) : nullptr;
        ASSERT_NE(z1, nullptr);
        ASSERT_EQ(z1->m_nZoomLevel, 1);
        BrushIn(*one, 0, 0, {0, 0, z1->m_nCellW, z1->m_nCellH});
        Send(ids::kZoom);
    }
    void BoxPlots() {
        responder.answer_dialog({box_dlg_ids::kTemplate, {}, ui::kIdOk});
        Send(ids::kBoxWhisker);
    }
    void GroupedPlot() { OpenSurveyGroupedPlot(); }
    void CellInfo() { Send(ids::kCellInfo); }
    // Every kind of window of the survey's document at once, the rotation plot active.
    void EveryKind() {
        CellInfo();
        BoxPlots();
        GroupedPlot();
        ASSERT_NE(matrix_, nullptr);
        app.Frame().activate(*matrix_);
        ZoomChain();
        app.Frame().activate(*matrix_);
        RotationWithCompanion();
    }

protected:
    int ViewCount() {
        int n = 0;
        for (ui::Document* d : app.Frame().documents()) n += static_cast<int>(d->views().size());
        return n;
    }
    CViewGeneral* matrix_ = nullptr;
};

struct OpenCase {
    const char* name;
    void (ReplaceRun::*windows)();
};

const OpenCase kWindowKinds[] = {
    {"Matrix", nullptr},
    {"ZoomChain", &ReplaceRun::ZoomChain},
    {"BoxPlots", &ReplaceRun::BoxPlots},
    {"GroupedPlot", &ReplaceRun::GroupedPlot},
    {"Rotation", &ReplaceRun::Rotation},
    {"RotationWithCompanion", &ReplaceRun::RotationWithCompanion},
    {"CellInfo", &ReplaceRun::CellInfo},
    {"EveryKind", &ReplaceRun::EveryKind},
};

class OpenOverWindows : public ReplaceRun, public ::testing::WithParamInterface<OpenCase> {
protected:
    void SetUp() override {
        Start();
        Open();
        matrix_ = View();
        ASSERT_NE(Matrix(), nullptr);
        if (GetParam().windows) (this->*GetParam().windows)();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(app.Frame().documents().size(), 1u);
    }
};

TEST_P(OpenOverWindows, ADataFileReplacesTheDocumentAndEveryWindowOfIt) {
    Open();
    for (int i = 0; i < 3; ++i) ui::process_events();  // windows closed from the event loop have gone
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    ASSERT_NE(Matrix(), nullptr);
    EXPECT_EQ(ViewCount(), 1);
    EXPECT_EQ(Doc()->m_nCases, 18);
    EXPECT_EQ(Doc()->m_bRotationOpen, 0);
    EXPECT_EQ(app.Frame().caption(*View()), "MATRIX PLOT");
    // The new document's windows work: a rotation opens on it too.
    Rotation();
    EXPECT_NE(dynamic_cast<C3DRotView*>(app.Frame().active_view()), nullptr);
}

TEST_P(OpenOverWindows, AMatrixFileReplacesTheDocumentWithItsHistogramWindow) {
    OpenMatrixFile();
    for (int i = 0; i < 3; ++i) ui::process_events();
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_NE(dynamic_cast<C3DHistView*>(app.Frame().active_view()), nullptr) << ::testing::PrintToString(responder.box_log());
    EXPECT_EQ(ViewCount(), 1);
}

// A matrix file that cannot be shown is read whole before anything is closed: the document
// and every window of it stay, and the boxes say why.
TEST_P(OpenOverWindows, ARefusedMatrixFileKeepsTheDocumentAndEveryWindowOfIt) {
    struct Refused {
        const char* name;
        size_t boxes;
    };
    const Refused files[] = {{"hist3d_short.mat", 2}, {"hist3d_bad_type.mat", 1}, {"hist3d_empty.mat", 1}};
    ui::View* active = app.Frame().active_view();
    ui::Document* document = &active->document();
    const int views = ViewCount();
    for (const Refused& f : files) {
        const size_t seen = responder.box_log().size();
        for (size_t i = 0; i < f.boxes; ++i) responder.answer_box(ui::kIdOk);
        responder.answer_file(std::string(PLOTVIEW_TESTDATA) + "/" + f.name);
        Send(ui::kIdFileOpen);
        for (int i = 0; i < 3; ++i) ui::process_events();
        EXPECT_EQ(responder.box_log().size(), seen + f.boxes) << f.name;
        ASSERT_EQ(app.Frame().documents().size(), 1u) << f.name;
        EXPECT_EQ(app.Frame().documents().front(), document) << f.name;
        EXPECT_EQ(ViewCount(), views) << f.name;
        EXPECT_EQ(app.Frame().active_view(), active) << f.name;
    }
    // The kept document still knows its own file: 8 variables in the dictionary, 18 cases.
    ASSERT_NE(matrix_, nullptr);
    EXPECT_EQ(dynamic_cast<CVplotsDoc&>(matrix_->document()).m_nFileVars, 8);
    EXPECT_FALSE(dynamic_cast<CVplotsDoc&>(matrix_->document()).m_fileMissingCounts.empty());
}

TEST_P(OpenOverWindows, FileCloseClosesEveryWindowOfTheDocument) {
    Send(ui::kIdFileClose);
    for (int i = 0; i < 3; ++i) ui::process_events();
    EXPECT_TRUE(app.Frame().documents().empty());
    EXPECT_EQ(app.Frame().active_view(), nullptr);
}

// The program's end with every window open: the fixture's end tears the frame down.
TEST_P(OpenOverWindows, TheProgramsEndClosesThemAll) { app.ExitInstance(); }

INSTANTIATE_TEST_SUITE_P(Kinds, OpenOverWindows, ::testing::ValuesIn(kWindowKinds),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(ReplaceRun, TheHistogramWindowIsReplacedByADataFileAndByAnotherMatrixFile) {
    Start();
    OpenMatrixFile();
    ASSERT_NE(dynamic_cast<C3DHistView*>(app.Frame().active_view()), nullptr);
    OpenMatrixFile();
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_NE(dynamic_cast<C3DHistView*>(app.Frame().active_view()), nullptr);
    Open();
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_NE(Matrix(), nullptr);
    EXPECT_EQ(ViewCount(), 1);
}

}  // namespace
}  // namespace korva::gui::testing

// Timed runs of the box-plot, 3D and grouped windows on generated data (offscreen): 100,000
// cases of 10 variables in 5 groups. The box statistics, a box window redraw, one rotation
// step, the companion's update after a step and a 3 x 3 grouped plot redraw.
// KORVA_BENCH_CASES sets another case count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/grouped_plot_dlg.h"
#include "gui/plotview/mat_plot_3d_object.h"
#include "gui/plotview/rot3d_ctrl_view.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/two_two_plots.h"
#include "gui/plotview/vplots_app.h"
#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/scripted_responder.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using namespace korva::gui;
namespace ui = korva::ui;

// Times five operations on one application object, built with generated cases at first use and
// shared by the runs. Each run gets its window or data ready before its timed loop, so only the
// statistics, update or redraw is measured, and a window that does not appear ends the run with an
// error. The active window and the pane's mode carry over from run to run, so runs that send a
// command activate the matrix window first.
constexpr int kVars = 10, kGroups = 5;

// Normal values around a group mean, a group number per case (variable 0 holds it, 1..5).
std::unique_ptr<CDocDataSet> GroupedData(int n) {
    auto set = std::make_unique<CDocDataSet>();
    set->nvars = set->ntotal = kVars;
    set->ncases = n;
    set->matrix = std::make_shared<std::vector<float>>(static_cast<size_t>(n) * kVars);
    set->caseInts = std::make_shared<std::vector<int>>(static_cast<size_t>(n));
    // The fixed seed gives the same data at each start, which keeps timings comparable.
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0, 10);
    for (int c = 0; c < n; ++c) {
        // Groups go round in turn and are stored from 0, while variable 0 holds them from 1. Case
        // 7 gets g = 2, so its variable 0 is 3 and its other variables scatter around 100.
        const int g = c % kGroups;
        (*set->caseInts)[static_cast<size_t>(c)] = g;
        // Values lie case by case, so case 7 begins at element 70.
        float* row = set->matrix->data() + static_cast<size_t>(c) * kVars;
        row[0] = static_cast<float>(g + 1);
        for (int j = 1; j < kVars; ++j) row[j] = 50.0f * g + noise(random);
    }
    std::string names;
    // Each name fills exactly 12 characters: V1 is followed by 10 blanks, V10 by 9. The labels
    // below take 12 blanks per case.
    for (int j = 0; j < kVars; ++j) names += "V" + std::to_string(j + 1) + std::string(11 - std::to_string(j + 1).size(), ' ');
    set->names = std::make_shared<std::string>(names);
    set->labels = std::make_shared<std::string>(static_cast<size_t>(n) * 12, ' ');
    return set;
}

struct Views {
    Views() : app(session, {std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp"}) {
        const char* text = std::getenv("KORVA_BENCH_CASES");
        const int n = text ? std::atoi(text) : 100000;
        session.responder = &responder;
        app.InitInstance("");
        app.Frame().resize(1000, 800);
        // The data set and its flags, one per case, have to be in the record before OnFileNew,
        // which opens the matrix window on them.
        app.Record().pendingDataSet = GroupedData(n);
        app.Record().pendingFileCaseFlags.assign(static_cast<size_t>(n), 1);
        app.OnFileNew();
        ui::process_events();
        matrixView = dynamic_cast<CViewGeneral*>(app.Frame().active_view());
        matrix = dynamic_cast<CMatPlotObject*>(matrixView->Object());
        // The data already carry a group number per case, so setting the count is enough and no
        // grouping dialog is run.
        matrix->m_nGroups = kGroups;
        doc = dynamic_cast<CVplotsDoc*>(&matrixView->document());
    }
    // The matrix window is activated because the command goes to the active one, and the dialog's
    // answer is queued before it is sent. What comes back is whichever view is active afterwards,
    // so callers must check its type.
    ui::View* Open(int command, int dialog) {
        app.Frame().activate(*matrixView);
        responder.answer_dialog({dialog, {}, ui::kIdOk});
        ui::send_command(app.Frame(), command);
        ui::process_events();
        return app.Frame().active_view();
    }
    // Members are built in this order: app takes the session in its constructor, so session has to
    // stand before it. The session keeps a pointer to the responder, which therefore comes first
    // and is destroyed last.
    ui::ScriptedResponder responder;
    ui::UiSession session;
    CVplotsApp app;
    CViewGeneral* matrixView = nullptr;
    CMatPlotObject* matrix = nullptr;
    CVplotsDoc* doc = nullptr;
};

// Made once and kept to the end: its windows must not outlive the application object.
Views& Shared() {
    static Views* views = new Views;
    return *views;
}

void BoxStatistics(benchmark::State& state) {
    Views& v = Shared();
    CMatPlotObject& m = *v.matrix;
    // Room for 10 variables times 5 groups, 50 boxes. The buffer is made once and overwritten in
    // each pass, so its allocation is not timed.
    std::vector<BoxStats> boxes(static_cast<size_t>(kVars * kGroups));
    for (auto _ : state) {
        ComputeBoxPlotStatistics(m.m_nCols, m.m_pColVars.data(), kGroups, nullptr, m.m_nCases,
                                 v.doc->m_dataSet->caseInts->data(), m.m_pCaseShown.data(), m.m_ppCoded.data(),
                                 m.m_pVarMin.data(), m.m_pVarMax.data(), boxes.data(), kBoxPercentileCount);
        // Keeps the compiler from dropping results that nothing reads.
        benchmark::DoNotOptimize(boxes.data());
    }
    state.counters["cases"] = m.m_nCases;
}
BENCHMARK(BoxStatistics)->Unit(benchmark::kMillisecond);

void BoxWindowRedraw(benchmark::State& state) {
    // The benchmark library may call this function several times while it settles the iteration
    // count, and each call goes through the menu again. The second cast below tells a box window
    // from a matrix window that stayed active.
    auto* view = dynamic_cast<CViewGeneral*>(Shared().Open(plotview_ids::kBoxWhisker, box_dlg_ids::kTemplate));
    if (!view || !dynamic_cast<CBoxPlotObject*>(view->Object())) return state.SkipWithError("no box window");
    for (auto _ : state) view->redraw();
}
BENCHMARK(BoxWindowRedraw)->Unit(benchmark::kMillisecond);

// The window is opened once and kept for both runs that need it. A failed attempt leaves the
// pointer null, so the next call tries again.
C3DRotView* Rotation() {
    static C3DRotView* rot = nullptr;
    if (!rot) rot = dynamic_cast<C3DRotView*>(Shared().Open(plotview_ids::kScatter3D, select3d_ids::kTemplate));
    return rot;
}

void RotationStep(benchmark::State& state) {
    C3DRotView* rot = Rotation();
    if (!rot) return state.SkipWithError("no rotation window");
    int code = 0;
    // The update codes 0 to 5 are sent in turn, and the seventh pass starts at 0 again.
    for (auto _ : state) rot->on_update(nullptr, code++ % 6);
    state.counters["points"] = rot->PointCount();
}
BENCHMARK(RotationStep)->Unit(benchmark::kMillisecond);

void CompanionUpdate(benchmark::State& state) {
    C3DRotView* rot = Rotation();
    if (!rot) return state.SkipWithError("no rotation window");
    C3DCtrlView* pane = nullptr;
    for (ui::View* v : Shared().app.Frame().views_beside(*rot))
        if (auto* p = dynamic_cast<C3DCtrlView*>(v)) pane = p;
    if (!pane) return state.SkipWithError("no pane");
    Shared().app.Frame().activate(*rot);
    // The button is clicked only while the 2D view is off, because a repeated call finds it
    // already on.
    if (!pane->m_b2DView) pane->controls().click(rot_pane_ids::k2DView);  // the runs come back here
    ui::process_events();
    CMatPlot3DObject* companion = nullptr;
    for (ui::View* v : rot->document().views())
        if (auto* g = dynamic_cast<CViewGeneral*>(v))
            if (auto* c = dynamic_cast<CMatPlot3DObject*>(g->Object())) companion = c;
    if (!companion) return state.SkipWithError("no companion");
    // The update is called directly, with the rotation view as sender but without turning it, so
    // the loop times the companion's share alone.
    for (auto _ : state) companion->OnUpdate(rot, rot_hints::kRotated);
}
BENCHMARK(CompanionUpdate)->Unit(benchmark::kMillisecond);

void GroupedRedraw(benchmark::State& state) {
    Views& v = Shared();
    // Variable 1 by its five values gives too many columns; 3 intervals of variables 1 and 2.
    v.app.Record().g_groupedPlotSettings = {1, 2, 3, 4, -1, 3, 3, 0, 0, 3, 3};
    // Earlier runs may have left another window active, and the command has to reach the matrix
    // window.
    v.app.Frame().activate(*v.matrixView);
    v.responder.answer_dialog({grouped_ids::kTemplate,
                               {{grouped_ids::kColumnsByIntervals, ui::ControlAction::Kind::Click, "", {}},
                                {grouped_ids::kRowsByIntervals, ui::ControlAction::Kind::Click, "", {}}},
                               ui::kIdOk});
    ui::send_command(v.app.Frame(), plotview_ids::kGroupedPlot);
    ui::process_events();
    auto* grouped = dynamic_cast<CTwoTwoPlots*>(v.app.Frame().active_view());
    if (!grouped) return state.SkipWithError("no grouped plot");
    // Three intervals each way make 9 cells.
    state.counters["cells"] = grouped->m_nRows * grouped->m_nColumns;
    for (auto _ : state) grouped->redraw();
}
BENCHMARK(GroupedRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

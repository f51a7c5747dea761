// Timed runs of the matrix window on generated data (offscreen): a full redraw of the 3 x 3
// window, a brushing step, More jittering, Masking half the cases and a brushing step with a
// level-1 zoom window following, over 100,000 cases of 10 variables, a line scroll, Apply saved
// masking on 1,000,000 cases, a File Open of 1,000,000 cases to the first matrix and one of a
// wide file of 9,999 variables (the most a dictionary numbers); then the 3D histogram window on generated matrix files.
// KORVA_BENCH_CASES sets another case count for the 100,000-case runs, KORVA_BENCH_DIR the folder
// of the generated files, KORVA_BENCH_VARS the variables of the File Open file (default 10).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/hist3d_doc.h"
#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/mask_file.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/plotview/testing/fresh_plotview.h"
#include "gui/plotview/testing/open_answers.h"
#include "gui/plotview/vplots_app.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/testing/integer_cases_file.h"
#include "gui/shared/testing/wide_file.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/scripted_responder.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using namespace korva::gui;
namespace ui = korva::ui;

int Cases(int fallback) {
    const char* text = std::getenv("KORVA_BENCH_CASES");
    return text ? std::atoi(text) : fallback;
}

// The variables of the File Open file, 10 unless KORVA_BENCH_VARS sets another count.
int OpenedVariables() {
    const char* text = std::getenv("KORVA_BENCH_VARS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 10;
}

std::string Folder() {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    return dir ? dir : std::filesystem::temp_directory_path().string();
}

// A data set of n cases of v variables of uniform values, handed to File New.
std::unique_ptr<CDocDataSet> Generated(int n, int v) {
    auto set = std::make_unique<CDocDataSet>();
    set->nvars = set->ntotal = v;
    set->ncases = n;
    set->matrix = std::make_shared<std::vector<float>>(static_cast<size_t>(n) * v);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0, 1000);
    for (float& x : *set->matrix) x = value(random);
    std::string names;
    for (int j = 0; j < v; ++j) {
        char name[13];
        std::snprintf(name, sizeof name, "VAR%-9d", j + 1);
        names += name;
    }
    set->names = std::make_shared<std::string>(names);
    set->labels = std::make_shared<std::string>(static_cast<size_t>(n) * 12, ' ');
    return set;
}

struct Window {
    explicit Window(int n) : app(session, {Folder()}) {
        session.responder = &responder;
        app.InitInstance("");
        app.Frame().resize(1000, 800);
        app.Record().pendingDataSet = Generated(n, 10);
        app.Record().pendingFileCaseFlags.assign(static_cast<size_t>(n), 1);
        app.Record().g_szDataPath = Folder() + "/plotview_bench_generated_" + std::to_string(n) + ".dat";
        app.OnFileNew();
        ui::process_events();
        view = dynamic_cast<CViewGeneral*>(app.Frame().active_view());
        matrix = dynamic_cast<CMatPlotObject*>(view->Object());
    }
    ui::ScriptedResponder responder;
    ui::UiSession session;
    CVplotsApp app;
    CViewGeneral* view = nullptr;
    CMatPlotObject* matrix = nullptr;
};

// Made once and kept to the end: its windows must not outlive the application object, which
// the benchmark's main ends before static objects are destroyed.
Window& Shared() {
    static Window* window = new Window(Cases(100000));
    return *window;
}

void FullRedraw(benchmark::State& state) {
    Window& w = Shared();
    for (auto _ : state) w.view->redraw();
    state.counters["cases"] = w.matrix->m_nCases;
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);

void BrushStep(benchmark::State& state) {
    Window& w = Shared();
    CMatPlotObject& m = *w.matrix;
    w.view->redraw();
    m.m_nBrushKind = m.m_bBrushMode = 1;
    const int left = m.m_pColEdges[1], top = m.m_pRowEdges[0];
    int step = 0;
    for (auto _ : state) {
        // The brush moves by a few pixels inside cell (1, 0), as a drag does.
        const int dx = (step++ % 20) * 3;
        m.m_brushTracker.rect = {left + 10 + dx, top + 10, left + 10 + dx + m.m_nCellW / 3, top + 10 + m.m_nCellH / 3};
        m.ApplyBrushRect();
    }
}
BENCHMARK(BrushStep)->Unit(benchmark::kMillisecond);

void LineScroll(benchmark::State& state) {
    Window& w = Shared();
    w.matrix->m_nBrushKind = w.matrix->m_bBrushMode = 0;
    w.view->redraw();
    bool down = true;
    for (auto _ : state) {
        w.view->on_scroll(ui::kSbVert, down ? ui::kSbLineDown : ui::kSbLineUp, 0);
        down = !down;
    }
    // Back to the top, so the brushing below finds its cell where it expects it.
    if (!down) w.view->on_scroll(ui::kSbVert, ui::kSbLineUp, 0);
}
BENCHMARK(LineScroll)->Unit(benchmark::kMillisecond);

void MoreJittering(benchmark::State& state) {
    Window& w = Shared();
    for (auto _ : state) {
        w.matrix->OnJitterMore();
        w.view->redraw();
    }
    w.matrix->OnJitterRestore();
    w.view->redraw();
}
BENCHMARK(MoreJittering)->Unit(benchmark::kMillisecond);

// Every other case brushed, then hidden (the redraw included); unmasked again untimed.
void MaskHalf(benchmark::State& state) {
    Window& w = Shared();
    CMatPlotObject& m = *w.matrix;
    for (auto _ : state) {
        state.PauseTiming();
        m.m_nBrushKind = m.m_bBrushMode = 1;
        for (size_t i = 0; i < m.m_pBrushState.size(); ++i) m.m_pBrushState[i] = i % 2 ? kBrushed : kNotBrushed;
        state.ResumeTiming();
        m.OnMasking();
        state.PauseTiming();
        m.OnUnmasking();
        ui::process_events();
        state.ResumeTiming();
    }
}
BENCHMARK(MaskHalf)->Unit(benchmark::kMillisecond);

// A brushing step of the main window while a level-1 zoom window shows the brushed cases and
// redraws with each step.
void BrushStepWithZoom(benchmark::State& state) {
    Window& w = Shared();
    CMatPlotObject& m = *w.matrix;
    w.view->redraw();
    m.m_nBrushKind = m.m_bBrushMode = 1;
    const int left = m.m_pColEdges[1], top = m.m_pRowEdges[0];
    m.m_brushTracker.rect = {left + 10, top + 10, left + 10 + m.m_nCellW / 3, top + 10 + m.m_nCellH / 3};
    m.ApplyBrushRect();
    m.OnZoom();
    ui::process_events();
    if (!m.m_bZoomChildOpen) state.SkipWithError("no zoom window");
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ % 20) * 3;
        m.m_brushTracker.rect = {left + 10 + dx, top + 10, left + 10 + dx + m.m_nCellW / 3, top + 10 + m.m_nCellH / 3};
        m.ApplyBrushRect();
        ui::process_events();
    }
    m.OnZoom();
    ui::process_events();
    m.OnToolsCommand(plotview_ids::kBrush);
}
BENCHMARK(BrushStepWithZoom)->Unit(benchmark::kMillisecond);

// A mask file of 1,000,000 cases hiding every other one, applied (the redraw included).
void ApplySavedMasking(benchmark::State& state) {
    static Window& big = *new Window(1000000);  // kept to the end, as Shared's
    CMatPlotObject& m = *big.matrix;
    std::vector<uint8_t> shown(static_cast<size_t>(m.m_nCases), 1);
    for (size_t i = 0; i < shown.size(); i += 2) shown[i] = 0;
    WriteMaskFile(MaskFileName(big.app.Record().g_szDataPath), std::vector<uint8_t>(shown.size(), 1), shown);
    for (auto _ : state) {
        m.OnApplySavedMasking();
        ui::process_events();
        state.PauseTiming();
        if (m.m_maskSteps.empty()) state.SkipWithError("nothing hidden");
        m.OnUnmasking();
        ui::process_events();
        state.ResumeTiming();
    }
}
BENCHMARK(ApplySavedMasking)->Unit(benchmark::kMillisecond);

// File Open of the data file, every variable moved by " >>", to the first matrix window drawn.
double OpenToMatrixSeconds(benchmark::State& state, const std::string& path) {
    korva::gui::testing::FreshPlotview fresh(Folder());
    korva::gui::testing::AnswerFileOpen(fresh.responder, path);
    const auto start = std::chrono::steady_clock::now();
    ui::send_command(fresh.app.Frame(), ui::kIdFileOpen);
    ui::process_events();
    auto* view = dynamic_cast<CViewGeneral*>(fresh.app.Frame().active_view());
    if (!view) state.SkipWithError("no matrix window");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void OpenToFirstMatrix(benchmark::State& state) {
    const std::string path = korva::gui::testing::WriteIntegerCasesFile(Folder(), 1000000, OpenedVariables());
    for (auto _ : state) state.SetIterationTime(OpenToMatrixSeconds(state, path));
}
BENCHMARK(OpenToFirstMatrix)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A wide survey file of 10,000 one-column variables and 20 cases to the first matrix window.
void OpenWideFileToFirstMatrix(benchmark::State& state) {
    const std::string path = korva::gui::testing::WriteWideFile(Folder(), 9999, 20);
    for (auto _ : state) state.SetIterationTime(OpenToMatrixSeconds(state, path));
}
BENCHMARK(OpenWideFileToFirstMatrix)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The 3D histogram window on generated matrix files: a full redraw of a 100 x 100 matrix (10,000
// bars sorted back to front), one turn step of a 30 x 30 matrix (what a held arrow repeats), and
// the document's read of the values of a 400 x 400 matrix file.
// A rectangular n x n matrix of values in -1..1, ten to a card.
std::string WriteMatrixFile(int n) {
    const std::string path = Folder() + "/histogram3d_bench_" + std::to_string(n) + ".mat";
    if (std::filesystem::exists(path)) return path;
    std::ofstream out(path);
    char card[96];
    std::snprintf(card, sizeof card, "   3%4d%4d   1   3", n, n);
    out << card << "\n#F (10F8.3)\n";
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-1, 1);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; c += 10) {
            std::string line;
            for (int k = c; k < c + 10 && k < n; ++k) {
                std::snprintf(card, sizeof card, "%8.3f", value(random));
                line += card;
            }
            out << line << "\n";
        }
    return path;
}

struct Hist3dWindow {
    explicit Hist3dWindow(int n) : app(session, {Folder()}) {
        session.responder = &responder;
        ResetLoadedFileForTest();
        app.InitInstance("");
        app.Frame().resize(1000, 800);
        responder.answer_file(WriteMatrixFile(n));
        ui::send_command(app.Frame(), ui::kIdFileOpen);
        ui::process_events();
        view = dynamic_cast<C3DHistView*>(app.Frame().active_view());
    }
    ui::ScriptedResponder responder;
    ui::UiSession session;
    CVplotsApp app;
    C3DHistView* view = nullptr;
};

void Hist3dRedraw100x100(benchmark::State& state) {
    Hist3dWindow w(100);
    if (!w.view) return state.SkipWithError("no 3D histogram window");
    for (auto _ : state) w.view->redraw();
    state.counters["bars"] = static_cast<double>(w.view->Chart()->Bars(w.view->Chart()->Layout(w.view->ScreenRect())).size());
    state.counters["width"] = w.view->client_width();
}
BENCHMARK(Hist3dRedraw100x100)->Unit(benchmark::kMillisecond);

void Hist3dTurnStep30x30(benchmark::State& state) {
    Hist3dWindow w(30);
    if (!w.view) return state.SkipWithError("no 3D histogram window");
    int step = 0;
    for (auto _ : state) w.view->OnBarScroll(hist3d_ids::kTurn, (step++ / 100) % 2 ? ui::kSbLineUp : ui::kSbLineDown);
}
BENCHMARK(Hist3dTurnStep30x30)->Unit(benchmark::kMillisecond);

void Hist3dReadValues400x400(benchmark::State& state) {
    const std::string path = WriteMatrixFile(400);
    ui::UiSession session;
    ui::ScriptedResponder responder;
    session.responder = &responder;
    QtReaderUi readerUi(session, Program::Plotview);
    MatrixFile file;
    if (ReadMatrixFile(readerUi, path, file) != 1) return state.SkipWithError("the generated file does not read");
    for (auto _ : state) {
        C3DHstDoc doc;
        MatrixFile copy = file;
        const auto start = std::chrono::steady_clock::now();
        if (!doc.OnNewDocument(readerUi, std::move(copy))) state.SkipWithError("no document");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(Hist3dReadValues400x400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

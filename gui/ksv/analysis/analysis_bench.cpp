// The Analysis commands' speed, offscreen, on series made in memory: Statistics of 1,000,000
// points; correlations of 10 series of 100,000 points at 12 lags with the matrix drawn, and a
// scroll of the matrix by one cell; Fourier and maximum-entropy (order 24) spectra of 100,000
// points and a redraw of the 50,001-point graph; a logistic trend of 100,000 points; an
// autoregression of 10,000 and of 100,000 points at lags 1..6; and every count the dialogs take
// at its bound on 200,000 values. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/count_limits.h"
#include "gui/ksv/dialogs/cross_spectrum_dialog.h"
#include "gui/ksv/dialogs/predict_model_dialog.h"
#include "gui/ksv/dialogs/spectrum_dialog.h"
#include "gui/ksv/dialogs/trend_dialog.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/views/cross_corr_object.h"
#include "gui/ksv/views/new_graph_view.h"
#include "gui/ksv/views/new_tab_view.h"
#include "gui/plotbase/view_general.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/loaded_file.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"

namespace {

using namespace korva;
using Kind = ui::ControlAction::Kind;

// A file of ten series of 20 cases to open; the series are then made as long as wanted.
std::string SmallFile() {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "ksv_analysis_bench";
    const std::string dat = base.string() + ".dat", dic = base.string() + ".dic";
    FILE* d = std::fopen(dic.c_str(), "wb");
    std::fprintf(d, "   3   1  10   1   1\r\n");
    for (int v = 0; v < 10; ++v) std::fprintf(d, "T%4d SERIES%-18d %4d%4d2\r\n", v + 1, v + 1, v * 8 + 1, 8);
    std::fclose(d);
    FILE* f = std::fopen(dat.c_str(), "wb");
    for (int c = 0; c < 20; ++c) {
        for (int v = 0; v < 10; ++v) std::fprintf(f, "%8.2f", 10.0 + v + c % 7);
        std::fprintf(f, "\r\n");
    }
    std::fclose(f);
    return dat;
}

struct Run {
    // count series of n points: a seasonal wave with a rising trend and noise, all positive.
    Run(int count, int n) {
        gui::ResetLoadedFileForTest();
        session.responder = &responder;
        app = std::make_unique<ksv::CKsvApp>(session, std::filesystem::temp_directory_path().string());
        app->InitInstance({});
        app->Frame().setGeometry(0, 0, 1000, 700);
        const auto& t = gui::Resources(gui::Program::Ksv).variables;
        responder.answer_file(SmallFile());
        responder.answer_dialog({gui::kVariablesTemplate, {{t.button, Kind::Click, "", {}}}, ui::kIdOk});
        responder.answer_dialog({gui::kSeriesTemplate, {{gui::series_ids::kAddAll, Kind::Click, "", {}}}, ui::kIdOk});
        app->OnFileOpen();
        if (app->Frame().documents().empty()) {
            for (const std::string& box : responder.box_log()) std::fprintf(stderr, "%s\n", box.c_str());
            std::abort();
        }
        doc = dynamic_cast<ksv::CKsvDoc*>(app->Frame().documents().front());
        unsigned seed = 7;
        for (int i = 0; i < doc->m_pSeries->GetSize(); ++i) {
            gui::CSeries& s = *doc->m_pSeries->GetAt(i);
            if (i >= count) continue;
            s.values.resize(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) {
                seed = seed * 1103515245u + 12345u;
                s.values[static_cast<size_t>(k)] = static_cast<float>(
                    50.0 + 10.0 * std::sin(k * (0.5 + 0.1 * i)) + 20.0 * k / n + (seed >> 16) % 1000 / 200.0);
            }
            s.length = s.visibleLength = n;
            s.last = n - 1;
        }
        while (doc->m_pSeries->GetSize() > count) doc->m_pSeries->SetSize(doc->m_pSeries->GetSize() - 1);
        doc->SyncDataSet();
    }
    ui::ControlAction Act(int id, Kind kind, std::string text = "", std::vector<int> items = {}) {
        return {id, kind, std::move(text), std::move(items)};
    }

    ui::UiSession session;
    ui::ScriptedResponder responder;
    std::unique_ptr<ksv::CKsvApp> app;
    ksv::CKsvDoc* doc = nullptr;
};

void BM_Statistics1M(benchmark::State& state) {
    Run run(1, 1000000);
    for (auto _ : state) run.app->Frame().send_command(ksv::cmd::kStatistics);
}
BENCHMARK(BM_Statistics1M)->Unit(benchmark::kMillisecond)->Iterations(3);

gui::CViewGeneral* OpenCorrelations(Run& run) {
    const int lagEdit = gui::Resources(gui::Program::Ksv).series.lagEdit;
    run.responder.answer_dialog({gui::kSeriesTemplate,
                                 {run.Act(gui::series_ids::kAddAll, Kind::Click), run.Act(lagEdit, Kind::SetText, "12")},
                                 ui::kIdOk});
    run.app->Frame().send_command(ksv::cmd::kCorrelations);
    return dynamic_cast<gui::CViewGeneral*>(run.app->Frame().active_view());
}

void BM_Correlations10x100kDrawn(benchmark::State& state) {
    Run run(10, 100000);
    for (auto _ : state)
        if (!OpenCorrelations(run)) state.SkipWithError("no matrix");
}
BENCHMARK(BM_Correlations10x100kDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CorrelationCellScroll(benchmark::State& state) {
    Run run(10, 100000);
    gui::CViewGeneral* view = OpenCorrelations(run);
    view->resize(900, 600);
    view->redraw();
    int code = ui::kSbLineDown;
    for (auto _ : state) {
        view->on_scroll(ui::kSbVert, code, 0);
        code = code == ui::kSbLineDown ? ui::kSbLineUp : ui::kSbLineDown;
    }
}
BENCHMARK(BM_CorrelationCellScroll)->Unit(benchmark::kMillisecond);

void AnswerSpectrum(Run& run) {
    namespace sp = ksv::spectrum_ids;
    run.responder.answer_dialog({sp::kTemplate,
                                 {run.Act(sp::kMent, Kind::Click), run.Act(sp::kFourierName, Kind::SetText, "F"),
                                  run.Act(sp::kMentName, Kind::SetText, "M"), run.Act(sp::kBase, Kind::SetText, "24")},
                                 ui::kIdOk});
}

void BM_SpectrumFourierAndMent100k(benchmark::State& state) {
    Run run(1, 100000);
    for (auto _ : state) {
        AnswerSpectrum(run);
        run.app->Frame().send_command(ksv::cmd::kSpectrum);
    }
}
BENCHMARK(BM_SpectrumFourierAndMent100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SpectrumGraphRedraw50001(benchmark::State& state) {
    Run run(1, 100000);
    AnswerSpectrum(run);
    run.app->Frame().send_command(ksv::cmd::kSpectrum);
    ksv::CNewGraphView* graph = nullptr;
    for (ui::View* v : run.doc->views())
        if (auto* g = dynamic_cast<ksv::CNewGraphView*>(v); g && g->m_nTotal == 50001) graph = g;
    if (!graph) {
        state.SkipWithError("no graph");
        return;
    }
    graph->resize(900, 600);
    for (auto _ : state) graph->redraw();
}
BENCHMARK(BM_SpectrumGraphRedraw50001)->Unit(benchmark::kMillisecond);

void BM_LogisticTrend100k(benchmark::State& state) {
    Run run(1, 100000);
    namespace t = ksv::trend_ids;
    for (auto _ : state) {
        run.responder.answer_dialog({t::kTemplate, {run.Act(t::kFirstModel + 4, Kind::Click), run.Act(t::kName, Kind::SetText, "L")},
                                     ui::kIdOk});
        run.app->Frame().send_command(ksv::cmd::kTrend);
    }
}
BENCHMARK(BM_LogisticTrend100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The series' length is the argument.
void BM_AutoregressionLags1To6(benchmark::State& state) {
    Run run(1, static_cast<int>(state.range(0)));
    namespace p = ksv::predict_ids;
    for (auto _ : state) {
        run.responder.answer_dialog({p::kTemplate, {run.Act(p::kMax, Kind::SetText, "6"), run.Act(p::kSteps, Kind::SetText, "10")},
                                     ui::kIdOk});
        run.app->Frame().send_command(ksv::cmd::kAutoregression);
    }
}
BENCHMARK(BM_AutoregressionLags1To6)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each count the dialogs take at its bound on 200,000 values: one run each, the dialog's OK
// included, to the drawn windows. A count the dialog refused makes no window, and the run says so.
constexpr int kBoundLength = 200000;

void RunAtBound(benchmark::State& state, Run& run, int command, const std::function<void()>& answer) {
    for (auto _ : state) {
        const size_t views = run.doc->views().size();
        answer();
        run.app->Frame().send_command(command);
        if (run.doc->views().size() == views) state.SkipWithError("the dialog refused the count");
    }
}

void BM_CrossSpectrumAllLagsAndPoints200k(benchmark::State& state) {
    Run run(2, kBoundLength);
    namespace c = ksv::cross_ids;
    RunAtBound(state, run, ksv::cmd::kCrossSpectrum, [&] {
        run.responder.answer_dialog({c::kTemplate,
                                     {run.Act(c::kLags, Kind::SetText, std::to_string(ksv::LagLimit(kBoundLength))),
                                      run.Act(c::kPoints, Kind::SetText, std::to_string(ksv::FrequencyPointLimit(kBoundLength)))},
                                     ui::kIdOk});
    });
}
BENCHMARK(BM_CrossSpectrumAllLagsAndPoints200k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The series count is the argument: the bound shares the work among the pairs.
void BM_CorrelogramLargestLag200k(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Run run(count, kBoundLength);
    const int lagEdit = gui::Resources(gui::Program::Ksv).series.lagEdit;
    RunAtBound(state, run, ksv::cmd::kCorrelations, [&] {
        run.responder.answer_dialog({gui::kSeriesTemplate,
                                     {run.Act(gui::series_ids::kAddAll, Kind::Click),
                                      run.Act(lagEdit, Kind::SetText, std::to_string(ksv::CorrelogramLagLimit(kBoundLength, count)))},
                                     ui::kIdOk});
    });
}
BENCHMARK(BM_CorrelogramLargestLag200k)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// A prime length, 199,999: the transform plan alone would take the square of the length.
void BM_FourierPrimeLength200k(benchmark::State& state) {
    Run run(1, kBoundLength - 1);
    namespace sp = ksv::spectrum_ids;
    RunAtBound(state, run, ksv::cmd::kSpectrum, [&] {
        run.responder.answer_dialog({sp::kTemplate, {run.Act(sp::kFourierName, Kind::SetText, "F")}, ui::kIdOk});
    });
}
BENCHMARK(BM_FourierPrimeLength200k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The series' length is the argument: 200,000 and 500,000 values.
void BM_MentLargestBaseAllPoints(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Run run(1, n);
    namespace sp = ksv::spectrum_ids;
    RunAtBound(state, run, ksv::cmd::kSpectrum, [&] {
        run.responder.answer_dialog({sp::kTemplate,
                                     {run.Act(sp::kFourier, Kind::Click), run.Act(sp::kMent, Kind::Click),
                                      run.Act(sp::kMentName, Kind::SetText, "M"),
                                      run.Act(sp::kBase, Kind::SetText, std::to_string(ksv::MentBaseLimit(n))),
                                      run.Act(sp::kPoints, Kind::SetText, std::to_string(ksv::FrequencyPointLimit(n)))},
                                     ui::kIdOk});
    });
}
BENCHMARK(BM_MentLargestBaseAllPoints)->Arg(kBoundLength)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);

// An autoregression at lags 1..7 of 500,000 values, with 10 forecast steps.
void BM_AutoregressionLags1To7Of500k(benchmark::State& state) {
    Run run(1, 500000);
    namespace p = ksv::predict_ids;
    RunAtBound(state, run, ksv::cmd::kAutoregression, [&] {
        run.responder.answer_dialog({p::kTemplate, {run.Act(p::kMax, Kind::SetText, "7"), run.Act(p::kSteps, Kind::SetText, "10")},
                                     ui::kIdOk});
    });
}
BENCHMARK(BM_AutoregressionLags1To7Of500k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The largest lag grows as the series shortens (the work bound): the length is the argument.
void BM_AutoregressionLargestLagAllSteps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Run run(1, n);
    namespace p = ksv::predict_ids;
    RunAtBound(state, run, ksv::cmd::kAutoregression, [&] {
        run.responder.answer_dialog({p::kTemplate,
                                     {run.Act(p::kMax, Kind::SetText, std::to_string(ksv::AutoregressionLagLimit(n, 1))),
                                      run.Act(p::kSteps, Kind::SetText, std::to_string(ksv::ForecastLimit(n)))},
                                     ui::kIdOk});
    });
}
BENCHMARK(BM_AutoregressionLargestLagAllSteps)->Arg(kBoundLength)->Arg(20000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TrendAllForecastSteps200k(benchmark::State& state) {
    Run run(1, kBoundLength);
    namespace t = ksv::trend_ids;
    RunAtBound(state, run, ksv::cmd::kTrend, [&] {
        run.responder.answer_dialog({t::kTemplate,
                                     {run.Act(t::kFirstModel + 4, Kind::Click), run.Act(t::kName, Kind::SetText, "L"),
                                      run.Act(t::kSteps, Kind::SetText, std::to_string(ksv::ForecastLimit(kBoundLength)))},
                                     ui::kIdOk});
    });
}
BENCHMARK(BM_TrendAllForecastSteps200k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The data table of one series of 500,000 values: opened to its drawn first page, and saved.
void BM_DataTableOpen500k(benchmark::State& state) {
    Run run(1, 500000);
    for (auto _ : state) {
        run.app->Frame().send_command(ksv::cmd::kDataTable);
        ksv::CNewTabView* table = run.doc->GetDataTableView();
        if (!table) {
            state.SkipWithError("no table");
            return;
        }
        table->resize(1000, 700);
        table->redraw();
        state.PauseTiming();
        run.app->Frame().close_view(*table);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DataTableOpen500k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Save As of the data table of count series of n rows, its progress bar reported to at every
// 4,096 rows; the saved text's size in MB.
void SaveDataTable(benchmark::State& state, int count, int n) {
    Run run(count, n);
    run.app->Frame().send_command(ksv::cmd::kDataTable);
    ksv::CNewTabView* table = run.doc->GetDataTableView();
    if (!table) {
        state.SkipWithError("no table");
        return;
    }
    run.app->Frame().activate(*table);
    const std::string path = (std::filesystem::temp_directory_path() / "ksv_table_bench.txt").string();
    for (auto _ : state) {
        run.responder.answer_file(path);
        run.app->Frame().send_command(ui::kIdFileSaveAs);
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}

void BM_DataTableSave500k(benchmark::State& state) { SaveDataTable(state, 1, 500000); }
BENCHMARK(BM_DataTableSave500k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ten series of 1,000,000 rows: a text of about 120 MB.
void BM_DataTableSaveTenSeriesOf1M(benchmark::State& state) { SaveDataTable(state, 10, 1000000); }
BENCHMARK(BM_DataTableSaveTenSeriesOf1M)->Unit(benchmark::kMillisecond)->Iterations(1);

// A trend refused on 1,000,000 points, its progress bar reported to at every iteration: A Ln(t
// + B) + C of a rising convex series, whose squared errors fall on as B grows (no minimum).
void BM_RefusedTrend1M(benchmark::State& state) {
    constexpr int kPoints = 1000000;
    Run run(1, kPoints);
    gui::CSeries& series = *run.doc->m_pSeries->GetAt(0);
    for (int k = 0; k < kPoints; ++k) {
        const double u = static_cast<double>(k) / kPoints;
        series.values[static_cast<size_t>(k)] = static_cast<float>(4.0 + 300.0 * u * u);
    }
    run.doc->SyncDataSet();
    namespace t = ksv::trend_ids;
    for (auto _ : state) {
        run.responder.answer_dialog({t::kTemplate, {run.Act(t::kFirstModel + 3, Kind::Click), run.Act(t::kName, Kind::SetText, "T")},
                                     ui::kIdOk});
        run.responder.answer_box(ui::kIdOk);
        run.app->Frame().send_command(ksv::cmd::kTrend);
    }
    const auto& boxes = run.responder.box_log();
    if (run.doc->m_pSeries->GetSize() != 1 || boxes.empty() || boxes.back().find("did not converge") == std::string::npos)
        state.SkipWithError("the trend was not refused");
}
BENCHMARK(BM_RefusedTrend1M)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// KSV's speed on a generated file of 100,000 cases of 10 variables (written once under
// KORVA_BENCH_DIR or /tmp): File Open to the drawn series window, a redraw of the upper plot with
// three series, a paging step of the compressed lower plot, a page of the data table,
// Differences of the ten series, a moving average and a rate of change at windows as long as
// the series; File Open of plotview's generated file of 1,000,000 cases and
// of a wide file of 9,999 variables (the most a dictionary numbers). Run offscreen
// (QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/series_transforms.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/new_tab_view.h"
#include "gui/ksv/views/series_plot_view.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/testing/integer_cases_file.h"
#include "gui/shared/testing/wide_file.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using namespace korva;
constexpr int kCases = 100000;
constexpr int kVars = 10;

std::string GeneratedFile() {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    const std::filesystem::path base = std::filesystem::path(dir && *dir ? dir : "/tmp") / "ksv_series_100000";
    const std::string dat = base.string() + ".dat", dic = base.string() + ".dic";
    if (std::filesystem::exists(dat) && std::filesystem::exists(dic)) return dat;
    FILE* d = std::fopen(dic.c_str(), "wb");
    std::fprintf(d, "   3   1  %2d   1   1\r\n", kVars);
    for (int v = 0; v < kVars; ++v) std::fprintf(d, "T%4d SERIES%-18d %4d%4d2\r\n", v + 1, v + 1, v * 8 + 1, 8);
    std::fclose(d);
    FILE* f = std::fopen(dat.c_str(), "wb");
    unsigned seed = 7;
    for (int c = 0; c < kCases; ++c) {
        for (int v = 0; v < kVars; ++v) {
            seed = seed * 1103515245u + 12345u;
            std::fprintf(f, "%8.2f", 100.0 + v + (seed >> 16) % 1000 / 100.0);
        }
        std::fprintf(f, "\r\n");
    }
    std::fclose(f);
    return dat;
}

struct Run {
    Run() {
        gui::ResetLoadedFileForTest();
        session.responder = &responder;
        app = std::make_unique<ksv::CKsvApp>(session, std::filesystem::temp_directory_path().string());
        app->InitInstance({});
        app->Frame().setGeometry(0, 0, 1000, 700);
    }
    ksv::CKsvDoc* Open(const std::string& path) {
        const auto& t = gui::Resources(gui::Program::Ksv).variables;
        responder.answer_file(path);
        responder.answer_dialog({gui::kVariablesTemplate, {{t.button, ui::ControlAction::Kind::Click, "", {}}}, ui::kIdOk});
        responder.answer_dialog(
            {gui::kSeriesTemplate, {{gui::series_ids::kAddAll, ui::ControlAction::Kind::Click, "", {}}}, ui::kIdOk});
        app->OnFileOpen();
        const auto docs = app->Frame().documents();
        if (docs.empty() && !responder.box_log().empty()) std::fprintf(stderr, "%s\n", responder.box_log().back().c_str());
        return docs.empty() ? nullptr : dynamic_cast<ksv::CKsvDoc*>(docs.front());
    }
    template <typename View>
    View* Find(ksv::CKsvDoc& doc) {
        for (ui::View* v : doc.views())
            if (auto* p = dynamic_cast<View*>(v); p && (std::is_same_v<View, ksv::COneSerVw> || !dynamic_cast<ksv::COneSerVw*>(v)))
                return p;
        return nullptr;
    }
    ui::UiSession session;
    ui::ScriptedResponder responder;
    std::unique_ptr<ksv::CKsvApp> app;
};

void BM_OpenToDrawnSeriesWindow(benchmark::State& state) {
    const std::string path = GeneratedFile();
    Run run;
    for (auto _ : state) {
        ksv::CKsvDoc* doc = run.Open(path);
        if (!doc) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenToDrawnSeriesWindow)->Unit(benchmark::kMillisecond);

// plotview's generated file of 1,000,000 cases of 10 integer variables: File Open, " >>", OK,
// to the drawn series window.
void BM_OpenMillionCasesToDrawnSeriesWindow(benchmark::State& state) {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    const std::string path = gui::testing::WriteIntegerCasesFile(dir && *dir ? dir : "/tmp", 1000000);
    Run run;
    for (auto _ : state) {
        ksv::CKsvDoc* doc = run.Open(path);
        if (!doc || doc->m_pSeries->GetSize() != 10) state.SkipWithError("open failed");
        ui::process_events();
    }
}
BENCHMARK(BM_OpenMillionCasesToDrawnSeriesWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// A wide survey file of 9,999 one-column variables and 20 cases: File Open, " >>" in
// "Selection of series", OK, to the drawn series window.
void BM_OpenWideFileToDrawnSeriesWindow(benchmark::State& state) {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    const std::string path = gui::testing::WriteWideFile(dir && *dir ? dir : "/tmp", 9999, 20);
    Run run;
    for (auto _ : state) {
        ksv::CKsvDoc* doc = run.Open(path);
        if (!doc || doc->m_pSeries->GetSize() != 9999) state.SkipWithError("open failed");
        ui::process_events();
    }
}
BENCHMARK(BM_OpenWideFileToDrawnSeriesWindow)->Unit(benchmark::kMillisecond);

// The memory of the process (resident set, MB) before plotview's file of 1,000,000 cases is
// opened, with its series window drawn, after File > Close, and after a second open: closing the
// file should give back what the open took.
long ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

void BM_MemoryGivenBackAtClose(benchmark::State& state) {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    const std::string path = gui::testing::WriteIntegerCasesFile(dir && *dir ? dir : "/tmp", 1000000);
    Run run;
    ui::process_events();
    const long before = ResidentMegabytes();
    const auto open_drawn = [&] {
        if (!run.Open(path)) state.SkipWithError("open failed");
        ui::process_events();
        return ResidentMegabytes();
    };
    const auto close_file = [&] {
        run.app->Frame().send_command(ui::kIdFileClose);
        ui::process_events();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!run.app->Frame().documents().empty()) state.SkipWithError("close failed");
        return ResidentMegabytes();
    };
    long open = 0, closed = 0, reopened = 0;
    for (auto _ : state) {
        open = open_drawn();
        closed = close_file();
        reopened = open_drawn();
        close_file();
    }
    state.counters["MB_before"] = static_cast<double>(before);
    state.counters["MB_open"] = static_cast<double>(open);
    state.counters["MB_closed"] = static_cast<double>(closed);
    state.counters["MB_reopened"] = static_cast<double>(reopened);
}
BENCHMARK(BM_MemoryGivenBackAtClose)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UpperPlotThreeSeries(benchmark::State& state) {
    Run run;
    ksv::CKsvDoc* doc = run.Open(GeneratedFile());
    auto* upper = run.Find<ksv::CKsvView>(*doc);
    for (int i = 0; i < 3; ++i) doc->m_pListView->ToggleItem(i);
    ui::RasterDc dc(800, 300);
    for (auto _ : state) upper->on_draw(dc);
}
BENCHMARK(BM_UpperPlotThreeSeries)->Unit(benchmark::kMillisecond);

void BM_CompressedLowerPlotPagingStep(benchmark::State& state) {
    Run run;
    ksv::CKsvDoc* doc = run.Open(GeneratedFile());
    auto* lower = run.Find<ksv::COneSerVw>(*doc);
    doc->m_pListView->Compress(ui::kSbLineDown);
    lower->redraw();
    for (auto _ : state) {
        lower->on_scroll(ui::kSbHorz, ui::kSbPageDown, 0);
        if (lower->m_nFirst >= lower->m_nTotal - lower->m_nPage) lower->on_scroll(ui::kSbHorz, ui::kSbTop, 0);
    }
}
BENCHMARK(BM_CompressedLowerPlotPagingStep)->Unit(benchmark::kMillisecond);

void BM_DataTablePage(benchmark::State& state) {
    Run run;
    ksv::CKsvDoc* doc = run.Open(GeneratedFile());
    doc->OnDataTable();
    ksv::CNewTabView* table = doc->GetDataTableView();
    ui::RasterDc dc(1000, 700);
    int top = 0;
    for (auto _ : state) {
        table->scroll_to(top = (top + 30) % kCases, 0);
        table->on_draw(dc);
    }
}
BENCHMARK(BM_DataTablePage)->Unit(benchmark::kMillisecond);

void BM_DifferencesOfTenSeries(benchmark::State& state) {
    Run run;
    ksv::CKsvDoc* doc = run.Open(GeneratedFile());
    std::vector<float> out;
    for (auto _ : state)
        for (int i = 0; i < kVars; ++i)
            benchmark::DoNotOptimize(ksv::TransformValues(*doc->m_pSeries->GetAt(i), ksv::kDifferences, {1, 1, 0, 0}, out));
}
BENCHMARK(BM_DifferencesOfTenSeries)->Unit(benchmark::kMillisecond);

// A moving average and a rate of change against the centred mean, each at the longest window
// the dialog takes on a series of 100,000 values (each mean from its window's block sums).
void BM_WindowsAsLongAsTheSeries(benchmark::State& state) {
    Run run;
    ksv::CKsvDoc* doc = run.Open(GeneratedFile());
    const gui::CSeries& series = *doc->m_pSeries->GetAt(0);
    std::vector<float> out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ksv::TransformValues(series, ksv::kMovingAverage, {kCases, 1, 0, 0}, out));
        benchmark::DoNotOptimize(ksv::TransformValues(series, ksv::kRateOfChange, {1, kCases - 2, ksv::kRocWithMean, 0}, out));
    }
}
BENCHMARK(BM_WindowsAsLongAsTheSeries)->Unit(benchmark::kMillisecond);

}  // namespace

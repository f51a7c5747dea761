// The series chooser over 10,000 items (a wide survey file): " >>" moves them all to the
// selected list and "<<" all back, and ">" moves every other one. Each move runs in time linear
// in the number of items; the target for the whole list is well under 100 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "gui/shared/dialogs/select_series_dialog.h"

namespace {

using namespace korva::gui;

constexpr int kItems = 10000;
constexpr int kNameWidth = 24;

void Prepare(CSelectSeriesDlg& dialog) {
    dialog.setup.nameWidth = kNameWidth;
    dialog.setup.names.clear();
    dialog.setup.availableItems.clear();
    for (int i = 0; i < kItems; ++i) {
        std::string name = "VARIABLE " + std::to_string(i + 1);
        name.resize(kNameWidth, ' ');
        dialog.setup.names += name;
        dialog.setup.availableItems.push_back(i);
    }
    dialog.on_init_dialog();
}

void BM_MoveAllThere(benchmark::State& state) {
    korva::ui::UiSession session;
    InstallResources(session, Program::Plotview);
    CSelectSeriesDlg dialog(session, Program::Plotview);
    Prepare(dialog);
    for (auto _ : state) {
        dialog.click(series_ids::kAddAll);
        state.PauseTiming();
        dialog.click(series_ids::kRemoveAll);
        state.ResumeTiming();
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_MoveAllThere)->Unit(benchmark::kMillisecond);

void BM_MoveAllBack(benchmark::State& state) {
    korva::ui::UiSession session;
    InstallResources(session, Program::Ksv);
    CSelectSeriesDlg dialog(session, Program::Ksv);
    Prepare(dialog);
    for (auto _ : state) {
        state.PauseTiming();
        dialog.click(series_ids::kAddAll);
        state.ResumeTiming();
        dialog.click(series_ids::kRemoveAll);
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_MoveAllBack)->Unit(benchmark::kMillisecond);

void BM_MoveEveryOther(benchmark::State& state) {
    korva::ui::UiSession session;
    InstallResources(session, Program::Ksv);
    CSelectSeriesDlg dialog(session, Program::Ksv);
    Prepare(dialog);
    std::vector<int> rows;
    for (int i = 0; i < kItems; i += 2) rows.push_back(i);
    for (auto _ : state) {
        dialog.select(series_ids::kAvailableList, rows);
        dialog.click(series_ids::kAdd);
        state.PauseTiming();
        dialog.click(series_ids::kRemoveAll);
        state.ResumeTiming();
    }
    state.counters["items"] = kItems / 2;
}
BENCHMARK(BM_MoveEveryOther)->Unit(benchmark::kMillisecond);

}  // namespace

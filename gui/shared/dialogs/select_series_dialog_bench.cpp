// The series chooser over 10,000 items (a wide survey file): " >>" moves them all to the
// selected list and "<<" all back, and ">" moves every other one. Each move runs in time linear
// in the number of items; the target for the whole list is well under 100 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gui/shared/dialogs/select_series_dialog.h"

namespace {

using namespace korva::gui;

constexpr int kItems = 10000;
constexpr int kNameWidth = 24;

// A program's chooser with every item in the available list.
struct Chooser {
    explicit Chooser(Program program) : dialog(session, program) {
        InstallResources(session, program);
        dialog.setup.nameWidth = kNameWidth;
        for (int i = 0; i < kItems; ++i) {
            std::string name = "VARIABLE " + std::to_string(i + 1);
            name.resize(kNameWidth, ' ');
            dialog.setup.names += name;
            dialog.setup.availableItems.push_back(i);
        }
        dialog.on_init_dialog();
    }
    void Click(int id) { dialog.click(id); }

    korva::ui::UiSession session;
    CSelectSeriesDlg dialog;
};

// Times the move; undoes it untimed.
template <typename Move>
void TimedMoves(benchmark::State& state, Program program, int moved, Move move, int undo) {
    Chooser chooser(program);
    for (auto _ : state) {
        move(chooser);
        state.PauseTiming();
        chooser.Click(undo);
        state.ResumeTiming();
    }
    state.counters["items"] = moved;
}

void BM_MoveAllThere(benchmark::State& state) {
    TimedMoves(state, Program::Plotview, kItems, [](Chooser& c) { c.Click(series_ids::kAddAll); }, series_ids::kRemoveAll);
}
BENCHMARK(BM_MoveAllThere)->Unit(benchmark::kMillisecond);

void BM_MoveAllBack(benchmark::State& state) {
    Chooser chooser(Program::Ksv);
    for (auto _ : state) {
        state.PauseTiming();
        chooser.Click(series_ids::kAddAll);
        state.ResumeTiming();
        chooser.Click(series_ids::kRemoveAll);
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_MoveAllBack)->Unit(benchmark::kMillisecond);

void BM_MoveEveryOther(benchmark::State& state) {
    std::vector<int> rows;
    for (int i = 0; i < kItems; i += 2) rows.push_back(i);
    TimedMoves(
        state, Program::Ksv, kItems / 2,
        [&rows](Chooser& c) {
            c.dialog.select(series_ids::kAvailableList, rows);
            c.Click(series_ids::kAdd);
        },
        series_ids::kRemoveAll);
}
BENCHMARK(BM_MoveEveryOther)->Unit(benchmark::kMillisecond);

}  // namespace

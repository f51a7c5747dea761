// Entry of the window-layer benchmarks: one application object for all of them. They draw on
// images and offscreen windows, so no display is needed unless the caller chose a platform.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/ui/qt/app_start.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    korva::ui::AppStart start(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Plan and transform of 2^20, 10^6 and the prime 10007 points, the transform and the plan
// alone, and the periodogram of 10^6 points; the counter "allocations" is the number of heap
// allocations inside the transform itself (the plan holds all its work storage).
#include <benchmark/benchmark.h>

#include <vector>

#include "gui/ksv/engines/mixed_radix_fft.h"
#include "gui/ksv/engines/spectra.h"
#include "platform/testing/allocation_counter.h"

namespace {

std::vector<double> Signal(int n, unsigned seed) {
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v) {
        seed = seed * 1103515245u + 12345u;
        x = ((seed >> 8) % 20001) / 10000.0 - 1.0;
    }
    return v;
}

void PlanAndTransform(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> re0 = Signal(n, 1), im0 = Signal(n, 2);
    std::vector<double> re, im;
    long inside = 0;
    for (auto _ : state) {
        state.PauseTiming();
        re = re0;
        im = im0;
        state.ResumeTiming();
        korva::ksv::CMixedRadixFft plan(n, 1, 1);
        const long before = korva::bench::heap_allocations.load();
        plan.Transform(re.data(), im.data(), -1);
        inside = korva::bench::heap_allocations.load() - before;
        benchmark::DoNotOptimize(re.data());
    }
    state.counters["allocations"] = static_cast<double>(inside);
}
BENCHMARK(PlanAndTransform)->Arg(1 << 20)->Arg(1000000)->Arg(10007)->Unit(benchmark::kMillisecond);

void Periodogram(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    korva::gui::CSeries series(0, n);
    const std::vector<double> v = Signal(n, 3);
    for (int i = 0; i < n; ++i) series.values[static_cast<size_t>(i)] = static_cast<float>(v[static_cast<size_t>(i)]);
    for (auto _ : state) {
        korva::ksv::FourierSpectrumResult result;
        std::string message;
        benchmark::DoNotOptimize(korva::ksv::FourierSpectrum(0, series, result, message));
    }
}
BENCHMARK(Periodogram)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The transform on a plan made beforehand (its work storage already touched once).
void TransformOnly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> re = Signal(n, 1), im = Signal(n, 2);
    korva::ksv::CMixedRadixFft plan(n, 1, 1);
    for (auto _ : state) {
        plan.Transform(re.data(), im.data(), -1);
        benchmark::DoNotOptimize(re.data());
    }
}
BENCHMARK(TransformOnly)->Arg(1 << 20)->Arg(1000000)->Arg(10007)->Unit(benchmark::kMillisecond);

// Set-up alone: factors, twiddle table, work storage.
void PlanOnly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        korva::ksv::CMixedRadixFft plan(n, 1, 1);
        benchmark::DoNotOptimize(plan.valid);
    }
}
BENCHMARK(PlanOnly)->Arg(1 << 20)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The autoregression of the Autoregression command at lags 1..6 on the long test series of
// 100,000 points: the fit alone, and everything the command has the engine do (fit, forecast of
// 10 steps with the residuals, coefficient table).
#include <benchmark/benchmark.h>

#include "gui/ksv/engines/long_test_series.h"
#include "gui/ksv/engines/predict_model.h"

namespace {

using namespace korva::ksv;

korva::gui::CSeriesArray LongSeries() {
    const std::vector<double> x = LongTestSeries();
    korva::gui::CSeriesArray a;
    auto s = std::make_unique<korva::gui::CSeries>(0, static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) s->values[i] = static_cast<float>(x[i]);
    s->name = "long";
    a.Add(std::move(s));
    return a;
}

std::vector<CModelVarSpec> Lags1To6() {
    CModelVarSpec output, input;
    output.which = input.which = 0;
    output.isOutput = 1;
    output.isPred = 1;
    input.minLag = 1;
    input.maxLag = 6;
    return {output, input};
}

void BM_Autoregression100kFit(benchmark::State& state) {
    const korva::gui::CSeriesArray series = LongSeries();
    SilentHost host;
    for (auto _ : state) {
        CPredictModel model(series, Lags1To6(), 1, 100000, "Test_Prognose", host);
        benchmark::DoNotOptimize(model.Estimate());
    }
}
BENCHMARK(BM_Autoregression100kFit)->Unit(benchmark::kMillisecond);

void BM_Autoregression100kWhole(benchmark::State& state) {
    const korva::gui::CSeriesArray series = LongSeries();
    SilentHost host;
    for (auto _ : state) {
        CPredictModel model(series, Lags1To6(), 1, 100000, "Test_Prognose", host);
        model.SetHorizon(10);
        model.Estimate();
        benchmark::DoNotOptimize(model.MakeResultSeries(0));
        benchmark::DoNotOptimize(model.CoefficientTable());
        benchmark::DoNotOptimize(model.ScaledSquaredError());
    }
}
BENCHMARK(BM_Autoregression100kWhole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

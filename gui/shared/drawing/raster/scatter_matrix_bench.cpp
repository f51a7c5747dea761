// Speed of the scatter matrix and series plot on an image context: 100,000 generated cases of
// three variables in 3 x 3 cells of 250 x 250 pixels with histograms and ellipses, all drawn
// (kind 8) and repainted after 1,000 cases change their brushing state (kind 7); and a series
// plot of three curves of 100,000 values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gui/shared/drawing/scatter_setup.h"
#include "gui/shared/drawing/series_plot.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/qt/painter_dc.h"

namespace {

using namespace korva::gui;

constexpr int kCases = 100000;
constexpr int kCell = 250;

// The fixed seed gives every run the same cases. The second variable correlates 0.6 with the first
// and keeps unit variance (0.36 + 0.64 = 1), so its ellipses are slanted; the third is
// independent.
std::vector<std::vector<std::int16_t>> Generated() {
    std::vector<std::vector<std::int16_t>> columns(3, std::vector<std::int16_t>(kCases));
    std::mt19937 random(48);
    std::normal_distribution<double> normal(0, 1);
    for (int i = 0; i < kCases; ++i) {
        const double a = normal(random), b = 0.6 * a + 0.8 * normal(random), c = normal(random);
        const double x[] = {a, b, c};
        // One standard deviation is 5000 positions around the middle 16300: a value of 1 lands on
        // 21300, and -4 would give -3700 and becomes 0. Clamping before the cast keeps the result
        // within int16.
        for (int v = 0; v < 3; ++v) columns[v][i] = static_cast<std::int16_t>(std::clamp(16300 + x[v] * 5000, 0.0, 32600.0));
    }
    return columns;
}

// Member order matters here: tables takes pointers into columns, and states refers to the vector
// inside tables, so both must be declared after what they use. A copied Scene would still refer to
// the states of its source.
struct Scene {
    std::vector<std::vector<std::int16_t>> columns = Generated();
    std::vector<int> edges{0, kCell, 2 * kCell, 3 * kCell};
    ScatterMatrixData tables{{columns[0].data(), columns[1].data(), columns[2].data()}, kCases};
    std::vector<std::uint8_t>& states = tables.states;
    ScatterRequest r;

    Scene() {
        for (int i = 0; i < kCases; ++i) tables.colourCodes[i] = static_cast<std::int16_t>(i % 5);
        r = tables.Request(edges, edges, 6);
        r.options.histogram = true;
        r.options.normalDensity = true;
        r.options.ellipse = true;
    }
};

void ScatterAll(benchmark::State& state) {
    Scene s;
    // The last cell edge lies at pixel 750, so the surface needs 751 pixels each way.
    korva::ui::RasterDc dc(3 * kCell + 1, 3 * kCell + 1);
    for (auto _ : state) {
        s.r.kind = kRepaintAll;
        benchmark::DoNotOptimize(DrawScatterMatrix(dc, s.r));
    }
}
BENCHMARK(ScatterAll)->Unit(benchmark::kMillisecond);

void ScatterBrushed(benchmark::State& state) {
    Scene s;
    korva::ui::RasterDc dc(3 * kCell + 1, 3 * kCell + 1);
    // This untimed draw puts the picture in place that the repaints of the loop then change.
    DrawScatterMatrix(dc, s.r);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // 1,000 cases enter the brush, the 1,000 of the round before leave it.
        for (int i = 0; i < 1000; ++i) {
            // Round 0 brushes cases 0 to 999; round 1 releases these and brushes 1000 to 1999.
            // After 100 rounds the cases start over. Adding kCases keeps the remainder from going
            // negative in round 0.
            const int leaving = ((round - 1) * 1000 + i + kCases) % kCases, entering = (round * 1000 + i) % kCases;
            if (round > 0) s.states[leaving] = kLeftBrush;
            s.states[entering] = kEnteredBrush;
        }
        ++round;
        state.ResumeTiming();
        s.r.kind = kRepaintChanged;
        benchmark::DoNotOptimize(DrawScatterMatrix(dc, s.r));
    }
}
BENCHMARK(ScatterBrushed)->Unit(benchmark::kMillisecond);

void SeriesPlot(benchmark::State& state) {
    constexpr int n = 100000;
    std::vector<std::vector<float>> values(3, std::vector<float>(n));
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i) values[c][i] = static_cast<float>(std::sin(i * 0.001 * (c + 1)) + 0.1 * c);
    std::vector<PlotCurve> curves;
    for (int c = 0; c < 3; ++c)
        curves.push_back(InitPlotCurve(nullptr, nullptr, values[c].data(), n, nullptr, -9999999, 1, GetStdColor(c + 1), 0, 1, 0, 0));
    PlotFrame f;
    f.outer = {0, 0, 1000, 600};
    f.insetLeft = 60;
    f.insetTop = 20;
    f.insetRight = 20;
    f.insetBottom = 40;
    f.marginX = f.marginY = 5;
    korva::ui::RasterDc dc(1000, 600);
    // The plot state, with its pixel vectors, lives across the iterations, while each iteration
    // starts from a default scale.
    SeriesPlotState plot;
    for (auto _ : state) {
        ScaleDesc scale;
        benchmark::DoNotOptimize(DrawSeriesPlot(dc, f, curves, nullptr, scale, {0, n - 1, 0, n}, plot));
    }
}
BENCHMARK(SeriesPlot)->Unit(benchmark::kMillisecond);

}  // namespace

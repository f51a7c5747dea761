// Drawing speed of the raster context: small symbol copies, polyline vertices and small filled
// rectangles on a 1,000 x 1,000 image, and the band shift of a full-HD backing image.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/ui/qt/painter_dc.h"

namespace {

using korva::ui::RasterDc;
using korva::ui::rgb;

constexpr int kCalls = 100000;

// Positions spread over the image without a pattern the cache could favour.
int spread(int i, int modulus) { return static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % modulus); }

void BM_SymbolBlits(benchmark::State& state) {
    RasterDc dc(1000, 1000);
    RasterDc symbol(12, 12, rgb(0, 0, 0));
    symbol.select_brush({false, rgb(255, 0, 0)});
    symbol.select_pen({korva::ui::PenStyle::Null, 1, 0});
    symbol.ellipse(0, 0, 12, 12);
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i)
            dc.bit_blt(spread(i, 988), spread(i + 7, 988), 12, 12, symbol, 0, 0, korva::ui::kSrcPaint);
        benchmark::DoNotOptimize(dc.get_pixel(500, 500));  // reading the image ends the painting
    }
    state.counters["calls"] = benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SymbolBlits)->Unit(benchmark::kMillisecond);

void BM_PolylineVertices(benchmark::State& state) {
    RasterDc dc(1000, 1000);
    dc.select_pen({korva::ui::PenStyle::Solid, 1, rgb(0, 0, 255)});
    for (auto _ : state) {
        // A noisy series: 100 passes across the image, each step a few pixels up or down.
        int y = 500;
        dc.move_to(0, y);
        for (int i = 0; i < kCalls; ++i) {
            y = std::clamp(y + spread(i, 21) - 10, 0, 999);
            if (i % 1000 == 0) dc.move_to(0, y);
            dc.line_to(i % 1000, y);
        }
        benchmark::DoNotOptimize(dc.get_pixel(500, 500));
    }
    state.counters["vertices"] = benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PolylineVertices)->Unit(benchmark::kMillisecond);

void BM_SmallRectangles(benchmark::State& state) {
    RasterDc dc(1000, 1000);
    dc.select_pen({korva::ui::PenStyle::Solid, 1, rgb(0, 0, 0)});
    dc.select_brush({false, rgb(0, 160, 0)});
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const int x = spread(i, 990), y = spread(i + 3, 990);
            dc.rectangle(x, y, x + 7, y + 7);
        }
        benchmark::DoNotOptimize(dc.get_pixel(500, 500));
    }
    state.counters["calls"] = benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SmallRectangles)->Unit(benchmark::kMillisecond);

void BM_BandShiftFullHd(benchmark::State& state) {
    RasterDc dc(1920, 1080, rgb(10, 20, 30));
    const korva::ui::Rect whole{0, 0, 1920, 1080};
    const bool vertical = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vertical ? dc.shift_band(whole, 0, -16) : dc.shift_band(whole, -16, 0));
    }
}
BENCHMARK(BM_BandShiftFullHd)->Arg(0)->Arg(1)->ArgName("vertical")->Unit(benchmark::kMillisecond);

}  // namespace

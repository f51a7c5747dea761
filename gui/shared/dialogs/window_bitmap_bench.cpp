// Window bitmaps at full size (offscreen): the capture of a 1920 x 1080 view written as a .bmp
// file, the capture painted stretched onto a 2480 x 3508 page, and a first start's loading of
// the colour and font settings in an empty directory. Files go under KORVA_BENCH_DIR or /tmp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/dialogs/window_capture.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/view.h"

namespace {

using namespace korva::gui;

// A variable that is set but empty counts as unset.
std::filesystem::path BenchDir() {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    return std::filesystem::path(dir && *dir ? dir : "/tmp");
}

// Bands of colour with diagonal lines, so the rows differ.
class BandsView : public korva::ui::View {
public:
    using View::View;
    // Band i runs from i * width / 16 to (i + 1) * width / 16, so each band starts exactly where
    // the last ended and rounding leaves no gap. At 1920 pixels a band is 120 wide, and the
    // colours go from (0, 255, 128) to (240, 15, 128).
    void on_draw(korva::ui::Dc& dc) override {
        dc.select_pen({korva::ui::PenStyle::Null, 0, 0});
        for (int i = 0; i < 16; ++i) {
            dc.select_brush({false, korva::ui::rgb(16 * i, 255 - 16 * i, 128)});
            dc.rectangle(i * width() / 16, 0, (i + 1) * width() / 16, height());
        }
        dc.select_pen({korva::ui::PenStyle::Solid, 1, 0});
        // Starting at -height lets diagonals enter through the left edge as well; from the top
        // edge alone the lower left corner would stay without lines. At 1920 x 1080 this draws 75
        // lines.
        for (int x = -height(); x < width(); x += 40) {
            dc.move_to(x, 0);
            dc.line_to(x + height(), height());
        }
    }
};

// The document is declared before the view because the view is built on it, and members are
// destroyed in reverse order.
struct FullHdView {
    FullHdView() : view(document) {
        view.resize(1920, 1080);
        // A client capture reads the view's backing image, so the drawing is done here, ahead of
        // the timed loops.
        view.redraw();
    }
    korva::ui::Document document;
    BandsView view;
};

void BM_CaptureAndWriteBmp(benchmark::State& state) {
    FullHdView v;
    const std::string path = (BenchDir() / "window_bitmap_bench.bmp").string();
    for (auto _ : state) {
        // Capture and file writing are timed together, and each pass writes to the same path.
        const DibBlock block = CopyWindowToDIB(&v.view, kCaptureClient);
        if (WriteDIBFile(block, path) != 1) state.SkipWithError("the .bmp file could not be written");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_CaptureAndWriteBmp)->Unit(benchmark::kMillisecond);

void BM_PaintStretchedOntoPage(benchmark::State& state) {
    FullHdView v;
    // Captured once outside the loop, so that only the painting is timed.
    const DibBlock block = CopyWindowToDIB(&v.view, kCaptureClient);
    korva::ui::RasterDc page(2480, 3508);
    for (auto _ : state) {
        // 1395 is 2480 * 1080 / 1920, which keeps the picture's proportions. The expected result
        // is the 1080 source rows, not the 1395 rows covered on the page.
        const int rows = PaintDIB(page, {0, 0, 2480, 1395}, block, {0, 0, 1920, 1080});
        if (rows != 1080) state.SkipWithError("the picture was not painted");
        benchmark::DoNotOptimize(page.get_pixel(100, 100));
    }
}
BENCHMARK(BM_PaintStretchedOntoPage)->Unit(benchmark::kMillisecond);

void BM_FirstStartSettings(benchmark::State& state) {
    korva::ui::UiSession session;
    InstallResources(session, Program::Plotview);
    QtReaderUi ui(session, Program::Plotview);
    const std::filesystem::path dir = BenchDir() / "window_bitmap_bench_settings";
    for (auto _ : state) {
        // Emptying the directory is kept out of the timing, yet must happen in every pass: files
        // left by the previous pass would make it no longer a first start.
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ResetPlotSettings(Program::Plotview, dir.string());
        state.ResumeTiming();
        LoadColorSettings(ui);
        LoadFontSettings();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstStartSettings)->Unit(benchmark::kMillisecond);

}  // namespace

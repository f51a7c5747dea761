// A long series in a narrow plot: its line, painted with each pixel column's run of points as one
// segment, covers exactly the pixels its segments one by one would.
#include <gtest/gtest.h>

#include <vector>

#include "gui/shared/drawing/series_plot.h"
#include "platform/ui/qt/painter_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::RasterDc;

constexpr int kWidth = 60, kHeight = 80;

// The reference: every segment drawn by itself, then the last point, as a line does.
korva::ui::Dib SegmentBySegment(const std::vector<int>& xs, const std::vector<int>& ys, int rop) {
    RasterDc dc(kWidth, kHeight, 0xFFFFFF);
    dc.set_rop2(rop);
    dc.select_pen({korva::ui::PenStyle::Solid, 1, 0xFF});
    for (std::size_t k = 1; k < xs.size(); ++k) {
        if (xs[k - 1] < 0 || ys[k - 1] < 0 || xs[k] < 0 || ys[k] < 0) continue;
        dc.move_to(xs[k - 1], ys[k - 1]);
        dc.line_to(xs[k], ys[k]);
    }
    if (!xs.empty() && xs.back() >= 0 && ys.back() >= 0) dc.set_pixel(xs.back(), ys.back(), 0xFF);
    return dc.to_dib();
}

korva::ui::Dib Drawn(const std::vector<int>& xs, const std::vector<int>& ys, int rop, int penWidth = 1) {
    RasterDc dc(kWidth, kHeight, 0xFFFFFF);
    dc.set_rop2(rop);
    std::vector<float> v(xs.size(), 1.0f);
    const PlotCurve c = InitPlotCurve(nullptr, nullptr, v.data(), static_cast<int>(v.size()), nullptr, -9999999, 1, 0xFF,
                                      0, penWidth, 0, 0);
    SeriesPlotState state;
    state.xPixels = xs;
    state.yPixels = ys;
    DrawCurves(dc, {&c, 1}, nullptr, state, 0, static_cast<int>(xs.size()) - 1);
    return dc.to_dib();
}

TEST(SeriesLines, ColumnRunsPaintTheSamePixelsAsTheirSegments) {
    struct Case {
        const char* what;
        std::vector<int> xs, ys;
    };
    std::vector<Case> cases = {
        {"up then down, ending inside", {5, 5, 5, 5, 6}, {10, 40, 20, 30, 35}},
        {"ending at the top, reached before", {5, 5, 5}, {10, 40, 10}},
        {"ending at the top, never reached", {5, 5, 5, 6}, {30, 20, 10, 10}},
        {"ending at the bottom, never reached", {5, 5, 5}, {10, 20, 30}},
        {"repeated points", {5, 5, 5, 5, 5}, {20, 20, 30, 30, 30}},
        {"a gap inside the column", {5, 5, -1, 5, 5}, {10, 30, -1, 50, 20}},
        {"one column after another", {3, 3, 3, 4, 4, 4, 5}, {5, 70, 40, 2, 60, 30, 31}},
        {"off the surface", {7, 7, 7, 7}, {70, 85, 120, 75}},
    };
    // Many points to each column, as a long series drawn into a few pixels.
    unsigned seed = 11;
    Case many{"random", {}, {}};
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        many.xs.push_back(2 + i / 60);
        many.ys.push_back(i % 97 == 13 ? -1 : static_cast<int>((seed >> 16) % kHeight));
    }
    cases.push_back(many);
    for (const Case& c : cases) {
        EXPECT_EQ(Drawn(c.xs, c.ys, korva::ui::kR2CopyPen).bits, SegmentBySegment(c.xs, c.ys, korva::ui::kR2CopyPen).bits)
            << c.what;
        // An XOR pen paints a pixel twice as not at all: there each segment is its own.
        EXPECT_EQ(Drawn(c.xs, c.ys, korva::ui::kR2XorPen).bits, SegmentBySegment(c.xs, c.ys, korva::ui::kR2XorPen).bits)
            << c.what;
    }
}

}  // namespace

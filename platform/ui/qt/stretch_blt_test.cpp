// Stretched copies on both backends: each target pixel takes its nearest source pixel, a copy of
// equal size is a plain copy, and the recording backend logs the call.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/core/recording_dc.h"
#include "platform/ui/qt/painter_dc.h"

namespace {

using namespace korva::ui;

constexpr ColorRef kQuarters[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000000};

void paint_quarters(Dc& source) {
    for (int i = 0; i < 4; ++i) source.set_pixel(i % 2, i / 2, kQuarters[i]);
}

// A 2 x 2 picture stretched to 6 x 4 at (1, 1) fills 3 x 2 blocks; the rest stays white.
void expect_blocks(const Dc& target) {
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
            const ColorRef expected = inside ? kQuarters[(x - 1) / 3 + 2 * ((y - 1) / 2)] : 0xFFFFFF;
            EXPECT_EQ(target.get_pixel(x, y), expected) << x << "," << y;
        }
}

TEST(StretchBlt, RasterTakesTheNearestSourcePixel) {
    RasterDc target(8, 6);
    auto source = target.create_memory_dc(2, 2);
    paint_quarters(*source);
    EXPECT_TRUE(target.stretch_blt(1, 1, 6, 4, *source, 0, 0, 2, 2, kSrcCopy));
    expect_blocks(target);
    EXPECT_FALSE(target.stretch_blt(0, 0, 4, 4, *source, 0, 0, 0, 2, kSrcCopy));
}

TEST(StretchBlt, RecordingTakesTheNearestSourcePixelAndLogsTheCall) {
    // Only memory contexts of the recording backend keep pixels.
    RecordingDc screen;
    auto target = screen.create_memory_dc(8, 6);
    auto source = screen.create_memory_dc(2, 2);
    paint_quarters(*source);
    EXPECT_TRUE(target->stretch_blt(1, 1, 6, 4, *source, 0, 0, 2, 2, kSrcCopy));
    expect_blocks(*target);
    EXPECT_EQ(screen.log().back(), "mem1: StretchBlt 1,1,6,4 mem2 0,0,2,2 0xcc0020");
}

TEST(StretchBlt, EqualSizesCopyAsBitBltDoes) {
    RasterDc stretched(4, 4), copied(4, 4);
    auto source = stretched.create_memory_dc(2, 2);
    paint_quarters(*source);
    stretched.stretch_blt(1, 1, 2, 2, *source, 0, 0, 2, 2, kSrcCopy);
    copied.bit_blt(1, 1, 2, 2, *source, 0, 0, kSrcCopy);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(stretched.get_pixel(x, y), copied.get_pixel(x, y));
}

}  // namespace

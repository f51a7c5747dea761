// A memory context made from a bitmap holds its pixels on every backend and copies them out like
// any memory context; an empty or damaged bitmap gives a context that draws nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/recording_dc.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/preview_dc.h"
#include "platform/ui/qt/printer_dc.h"

namespace {

using namespace korva::ui;

// 3 x 2, top row red, green, blue; bottom row white, black, 0x123456 as r, g, b.
Dib three_by_two() {
    // A ColorRef keeps red in its low byte, so 0x563412 is red 0x12, green 0x34, blue 0x56.
    const ColorRef pixels[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255), 0, 0x563412};
    return dib_from_pixels(3, 2, pixels);
}

Dib damaged() {
    Dib dib = three_by_two();
    // Width and height still say 3 by 2, so the size promises more pixels than the five bytes left
    // can hold.
    dib.bits.resize(5);  // rows missing
    return dib;
}

Dib two_colour_1_bit() {
    Dib dib;
    dib.width = 2, dib.height = 1, dib.bit_count = 1;
    dib.palette = {0x0000FF, 0x00FF00};
    // 0x40 is 01000000 in binary and the highest bit is the leftmost pixel, so the indices read 0,
    // then 1. The three zero bytes pad the row to the four-byte boundary that bitmap rows end on.
    dib.bits = {0x40, 0, 0, 0};  // pixel 0 index 0, pixel 1 index 1
    return dib;
}

struct Backend {
    std::string name;
    std::function<std::unique_ptr<Dc>()> make;
};

// Each entry holds a factory rather than a context, so every test pass starts on a fresh one.
std::vector<Backend> backends() {
    return {{"recording", [] { return std::make_unique<RecordingDc>(); }},
            {"raster", [] { return std::make_unique<RasterDc>(4, 4); }},
            {"printer", [] { return std::unique_ptr<Dc>(PrinterDc::measuring_only({})); }},
            {"preview", [] { return std::make_unique<PreviewDc>(PrinterDc::measuring_only({}), 400); }}};
}

TEST(MemoryDcFromDib, HoldsTheBitmapsPixelsOnEveryBackend) {
    for (const Backend& b : backends()) {
        auto dc = b.make();
        auto mem = dc->memory_dc_from_dib(three_by_two());
        ASSERT_TRUE(mem) << b.name;
        EXPECT_EQ(mem->get_pixel(0, 0), rgb(255, 0, 0)) << b.name;
        EXPECT_EQ(mem->get_pixel(2, 0), rgb(0, 0, 255)) << b.name;
        EXPECT_EQ(mem->get_pixel(0, 1), rgb(255, 255, 255)) << b.name;
        EXPECT_EQ(mem->get_pixel(2, 1), 0x563412u) << b.name;
        // Column 3 is one past the last. The answer 0xFFFFFFFF can't be mistaken for a colour, as
        // white is 0x00FFFFFF.
        EXPECT_EQ(mem->get_pixel(3, 0), 0xFFFFFFFFu) << b.name;
        auto indexed = dc->memory_dc_from_dib(two_colour_1_bit());
        ASSERT_TRUE(indexed) << b.name;
        EXPECT_EQ(indexed->get_pixel(0, 0), 0x0000FFu) << b.name;
        EXPECT_EQ(indexed->get_pixel(1, 0), 0x00FF00u) << b.name;
    }
}

TEST(MemoryDcFromDib, EmptyOrDamagedBitmapDrawsNothingAnywhere) {
    for (const Backend& b : backends()) {
        for (const Dib& dib : {Dib{}, damaged()}) {
            auto dc = b.make();
            auto mem = dc->memory_dc_from_dib(dib);
            ASSERT_TRUE(mem) << b.name;
            EXPECT_EQ(mem->get_pixel(0, 0), 0xFFFFFFFFu) << b.name;
            // The results of these two copies are not checked; they only have to return, with a
            // source area of 3 by 2 that the context cannot supply.
            dc->stretch_blt(0, 0, 2, 2, *mem, 0, 0, 3, 2, kSrcCopy);
            dc->bit_blt(0, 0, 3, 2, *mem, 0, 0, kSrcCopy);
        }
    }
    // Grey to start with, so that a stray copy of black or white would show up.
    RasterDc target(4, 4, 0x808080);
    RecordingDc screen;
    auto recorded = screen.create_memory_dc(4, 4);
    for (Dc* dc : {static_cast<Dc*>(&target), recorded.get()}) {
        // One pixel stands for the whole surface, since nothing has been drawn on it yet; all 16
        // are compared with it after both copies.
        const ColorRef before = dc->get_pixel(0, 0);
        auto empty = dc->memory_dc_from_dib(Dib{});
        dc->bit_blt(0, 0, 4, 4, *empty, 0, 0, kSrcCopy);
        dc->stretch_blt(0, 0, 4, 4, *empty, 0, 0, 3, 2, kSrcCopy);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(dc->get_pixel(x, y), before);
    }
}

TEST(MemoryDcFromDib, CopiesOutAtEqualAndDoubleSize) {
    RasterDc target(8, 6);
    auto mem = target.memory_dc_from_dib(three_by_two());
    // The copy covers columns 1 to 3 and rows 1 to 2, so (3, 2) shows source pixel (2, 1), while
    // (4, 1), just right of it, keeps the white background.
    EXPECT_TRUE(target.bit_blt(1, 1, 3, 2, *mem, 0, 0, kSrcCopy));
    EXPECT_EQ(target.get_pixel(1, 1), rgb(255, 0, 0));
    EXPECT_EQ(target.get_pixel(3, 2), 0x563412u);
    EXPECT_EQ(target.get_pixel(4, 1), 0xFFFFFFu);
    // At double size each source pixel fills a 2 by 2 block: (5, 3) comes from (2, 1) and (2, 0)
    // from (1, 0), both places the first copy did not touch.
    EXPECT_TRUE(target.stretch_blt(0, 0, 6, 4, *mem, 0, 0, 3, 2, kSrcCopy));
    EXPECT_EQ(target.get_pixel(1, 1), rgb(255, 0, 0));
    EXPECT_EQ(target.get_pixel(5, 3), 0x563412u);
    EXPECT_EQ(target.get_pixel(2, 0), rgb(0, 255, 0));
}

TEST(MemoryDcFromDib, RecordingLogsOneLineForTheBitmap) {
    RecordingDc screen;
    auto mem = screen.memory_dc_from_dib(three_by_two());
    auto empty = screen.memory_dc_from_dib(Dib{});
    // The whole log is compared, so a further line for either bitmap would fail. The empty one
    // still takes the next number, with size 0,0.
    EXPECT_EQ(screen.log(), (std::vector<std::string>{"CreateMemoryDc mem1 3,2 from bitmap",
                                                      "CreateMemoryDc mem2 0,0 from bitmap"}));
}

}  // namespace

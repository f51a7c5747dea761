// A picture put at many places by one call gives the image the two copies per place give.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/qt/painter_dc.h"

namespace {

using korva::ui::ColorRef;
using korva::ui::Dc;
using korva::ui::PenStyle;
using korva::ui::Point;
using korva::ui::RasterDc;
using korva::ui::Rect;

constexpr int kSize = 12;

// A symbol drawn in its colour on a ground colour, at the picture's centre, as the scatter
// cells draw theirs; a second colour, when given, fills its middle.
std::unique_ptr<Dc> Picture(const Dc& like, ColorRef ground, ColorRef colour, int half, std::optional<ColorRef> middle) {
    auto dc = like.create_memory_dc(kSize, kSize);
    dc->select_pen({PenStyle::Null, 1, 0});
    dc->select_brush({false, ground});
    dc->rectangle(0, 0, kSize + 1, kSize + 1);
    dc->select_pen({PenStyle::Solid, 1, colour});
    dc->select_brush({false, colour});
    dc->rectangle(6 - half, 6 - half, 6 + half, 6 + half);
    if (middle) dc->set_pixel(6, 6, *middle);
    return dc;
}

// An image of many colours, so that what is kept and what is set both show.
void Speckle(RasterDc& dc, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x) dc.set_pixel(x, y, random() & 0xFFFFFF);
}

struct StampCase {
    const char* name;
    ColorRef ground;               // of the mask; black: no mask, as over a black background
    int half;                      // of the square symbol
    std::optional<ColorRef> middle;  // a second colour in the symbol
    int places;
    std::optional<Rect> clip;
    Rect area{-14, -14, 105, 85};  // where the places' corners lie
};

TEST(PainterStamps, OneCallGivesThePixelsOfTwoCopiesPerPlace) {
    const StampCase cases[] = {
        {"a square on white, many places, clipped", 0xFFFFFF, 2, {}, 20000, Rect{7, 5, 93, 71}},
        {"a square on white, many places, the whole image", 0xFFFFFF, 3, {}, 20000, {}},
        {"a square on white, few places", 0xFFFFFF, 2, {}, 40, Rect{7, 5, 93, 71}},
        {"a square on a coloured background", 0xC0E0A0, 2, {}, 5000, Rect{7, 5, 93, 71}},
        {"a square of two colours", 0xFFFFFF, 3, ColorRef{0x0000FF}, 5000, Rect{7, 5, 93, 71}},
        {"no mask", 0x000000, 2, {}, 5000, Rect{7, 5, 93, 71}},
        {"an empty clip", 0xFFFFFF, 2, {}, 5000, Rect{40, 40, 40, 60}},
        {"many places close together", 0xFFFFFF, 3, {}, 5000, Rect{7, 5, 93, 71}, Rect{30, 20, 46, 36}},
        {"a few places close together", 0xFFFFFF, 2, {}, 40, Rect{7, 5, 93, 71}, Rect{50, 40, 54, 43}},
        {"places close together over the clip's corner", 0xFFFFFF, 2, {}, 3000, Rect{7, 5, 93, 71}, Rect{-8, -9, 12, 10}},
        {"places close together beyond the image's edge", 0xFFFFFF, 3, {}, 3000, {}, Rect{92, 60, 110, 90}},
        {"places close together outside the clip", 0xFFFFFF, 2, {}, 3000, Rect{7, 5, 93, 71}, Rect{-20, 0, -5, 30}},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        RasterDc fast(100, 80), reference(100, 80);
        Speckle(fast, 3);
        Speckle(reference, 3);
        const auto mask = Picture(fast, c.ground, 0x2080FF, c.half, c.middle);
        const auto image = Picture(fast, 0, 0x2080FF, c.half, c.middle);
        // Places over the area (all over the image and beyond its edges), many of them repeated.
        std::mt19937 random(11);
        std::uniform_int_distribution<int> x(c.area.left, c.area.right - 1), y(c.area.top, c.area.bottom - 1);
        std::vector<Point> places;
        for (int i = 0; i < c.places; ++i) places.push_back(i % 3 == 2 ? places[static_cast<size_t>(i / 2)] : Point{x(random), y(random)});
        for (RasterDc* dc : {&fast, &reference})
            if (c.clip) dc->intersect_clip_rect(*c.clip);
        const Dc* m = c.ground == 0 ? nullptr : mask.get();
        fast.stamp_images(places, kSize, kSize, m, *image);
        reference.Dc::stamp_images(places, kSize, kSize, m, *image);
        const korva::ui::Dib got = fast.to_dib(), want = reference.to_dib();
        int differing = 0;
        for (int py = 0; py < want.height; ++py)
            for (int px = 0; px < want.width; ++px) differing += got.pixel(px, py) != want.pixel(px, py);
        EXPECT_EQ(differing, 0);
    }
}

// A picture drawn on the image itself goes the general way, which reads the image as each copy
// changes it.
TEST(PainterStamps, APictureOfTheImageItselfIsCopiedPlaceByPlace) {
    RasterDc fast(40, 30), reference(40, 30);
    Speckle(fast, 5);
    Speckle(reference, 5);
    const std::vector<Point> places{{0, 0}, {3, 2}, {6, 4}, {3, 2}};
    fast.stamp_images(places, kSize, kSize, nullptr, fast);
    reference.Dc::stamp_images(places, kSize, kSize, nullptr, reference);
    EXPECT_EQ(fast.to_dib().bits, reference.to_dib().bits);
}

}  // namespace

/*
 * Checks that a clip rectangle bounds every kind of drawing on the raster, recording, preview and
 * printer contexts. One shared routine draws over the whole surface, and the tests then look at
 * pixels, at the log, or at whether the printer finishes. The parameterised tests run the same
 * checks on each entry of the surface list, with a fresh context each time. Setting a clip returns
 * the one before it, and the tests hand that value back to restore it, the innermost first where
 * they nest.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/recording_dc.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/preview_dc.h"
#include "platform/ui/qt/printer_dc.h"

namespace {

using namespace korva::ui;

// Every way of changing pixels: painter shapes, thin lines written pixel by pixel, wide and dashed
// lines, single pixels, pattern fills, text and bit copies from a memory context.
void draw_everything(Dc& dc, int w, int h) {
    // The pens and brushes used here are not white, so on a white surface a stray pixel shows up
    // as a change.
    dc.select_pen({PenStyle::Solid, 1, rgb(200, 0, 0)});
    dc.select_brush({false, rgb(0, 0, 200)});
    dc.rectangle(0, 0, w, h);
    dc.move_to(0, 0);
    dc.line_to(w, h);
    dc.move_to(0, h / 2);
    dc.line_to(w, h / 2);
    dc.select_pen({PenStyle::Solid, 3, rgb(0, 150, 0)});
    dc.move_to(w / 2, 0);
    dc.line_to(w / 2, h);
    dc.select_pen({PenStyle::Dash, 1, rgb(0, 150, 0)});
    dc.move_to(0, h / 3);
    dc.line_to(w, h / 3);
    dc.ellipse(0, 0, w, h);
    const Point triangle[] = {{0, h}, {w / 2, 0}, {w, h}};
    dc.polygon(triangle, 3);
    // Goes through set_pixel for a whole row, so the clip is tested for single pixels as well as
    // for shapes.
    for (int x = 0; x < w; ++x) dc.set_pixel(x, 2 * h / 3, rgb(10, 10, 10));
    dc.pat_blt(0, 3 * h / 4, w, 3, kPatCopy);
    dc.set_bk_mode(kOpaque);
    dc.text_out(0, 0, "WWWWWWWWWWWWWWWW");
    dc.draw_text("MMMMMMMMMMMMMMMMMMMMM", {0, h - 20, w, h}, kDtLeft | kDtSingleLine);
    dc.ext_text_out(0, h / 2, kEtoOpaque | kEtoClipped, nullptr, "HHHHHHHHHHHHHHHHHHHHH");
    // The black tiles come last and cover the whole surface, whatever colours the earlier steps
    // left, so every pixel inside a clip ends up inked. With a height of 90 the last row of tiles
    // starts at 84 and runs past the edge. A context that gives no memory context skips this step.
    if (auto mem = dc.create_memory_dc(12, 12)) {
        mem->select_brush({false, rgb(0, 0, 0)});
        mem->pat_blt(0, 0, 12, 12, kPatCopy);
        for (int y = 0; y < h; y += 12)
            for (int x = 0; x < w; x += 12) dc.bit_blt(x, y, 12, 12, *mem, 0, 0, kSrcCopy);
    }
}

// One backend for the parameterised tests: make builds a new context of the given width and
// height, so no clip or ink carries over between tests.
struct Surface {
    const char* name;
    std::function<std::unique_ptr<Dc>()> make;
    // The pixel as drawn, in the surface's own coordinates.
    std::function<ColorRef(const Dc&, int, int)> pixel;
    int width, height;
};

std::unique_ptr<Dc> raster() { return std::make_unique<RasterDc>(120, 90); }

ColorRef own_pixel(const Dc& dc, int x, int y) { return dc.get_pixel(x, y); }

// The parents of both memory contexts are temporaries that are gone when make returns, so the
// tests use each memory context after its parent has been destroyed.
std::vector<Surface> surfaces() {
    return {
        {"raster", raster, own_pixel, 120, 90},
        {"raster memory context", [] { return RasterDc(1, 1).create_memory_dc(120, 90); }, own_pixel, 120, 90},
        {"recording memory context", [] { return RecordingDc().create_memory_dc(120, 90); }, own_pixel, 120, 90},
    };
}

class ClipOnSurface : public testing::TestWithParam<Surface> {};

TEST_P(ClipOnSurface, NothingChangesOutsideTheClipAndTheInsideIsDrawn) {
    const Surface& s = GetParam();
    auto dc = s.make();
    ASSERT_NE(dc, nullptr);
    const Rect box{30, 20, 70, 60};
    EXPECT_FALSE(dc->clip_rect().active);
    // The call returns the clip in force before it, here none, and restore_clip later takes that
    // value back.
    const ClipRect before = dc->intersect_clip_rect(box);
    EXPECT_FALSE(before.active);
    EXPECT_EQ(dc->clip_rect(), (ClipRect{true, box}));
    draw_everything(*dc, s.width, s.height);
    int inked_inside = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Right and bottom are outside the clip: the box covers columns 30 to 69 and rows 20
            // to 59.
            const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            const ColorRef c = s.pixel(*dc, x, y);
            // ASSERT leaves the test at the first stray pixel, so one leak does not print
            // thousands of failures.
            if (!inside) ASSERT_EQ(c, 0xFFFFFFu) << s.name << " at " << x << "," << y;
            else if (c != 0xFFFFFF) ++inked_inside;
        }
    // Every pixel of the box must be inked, 40 * 40 = 1600, so a clip that cuts off too much fails
    // as well.
    EXPECT_EQ(inked_inside, box.width() * box.height()) << s.name;

    dc->restore_clip(before);
    EXPECT_FALSE(dc->clip_rect().active);
    // The point (1, 1) lies outside the box, so black appears there only if the old clip is really
    // gone.
    dc->set_pixel(1, 1, 0);
    EXPECT_EQ(s.pixel(*dc, 1, 1), 0u) << "the restored clip lets the whole surface be drawn";
}

TEST_P(ClipOnSurface, ClipsIntersectAndRestoreInNestedOrder) {
    const Surface& s = GetParam();
    auto dc = s.make();
    const ClipRect outer = dc->intersect_clip_rect({10, 10, 50, 50});
    const ClipRect middle = dc->intersect_clip_rect({30, 0, 100, 40});
    // The intersection takes the larger left and top and the smaller right and bottom: 30, 10, 50,
    // 40.
    EXPECT_EQ(dc->clip_rect(), (ClipRect{true, {30, 10, 50, 40}}));
    {
        // The guard sets the clip for this block and puts the former one back when the block ends,
        // which the check after it confirms.
        ClippedTo inner(*dc, {60, 60, 80, 80});  // disjoint: nothing may be drawn
        // Only the product is compared, so it is enough for one side to be zero.
        EXPECT_EQ(dc->clip_rect().rect.width() * dc->clip_rect().rect.height(), 0);
        draw_everything(*dc, s.width, s.height);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) ASSERT_EQ(s.pixel(*dc, x, y), 0xFFFFFFu) << s.name;
    }
    EXPECT_EQ(dc->clip_rect(), (ClipRect{true, {30, 10, 50, 40}}));
    // The saved value middle holds the clip from before the second call, {10, 10, 50, 50}, and
    // outer holds none. They are therefore restored in reverse order.
    dc->restore_clip(middle);
    EXPECT_EQ(dc->clip_rect(), (ClipRect{true, {10, 10, 50, 50}}));
    dc->restore_clip(outer);
    EXPECT_FALSE(dc->clip_rect().active);
}

TEST_P(ClipOnSurface, AClipOutsideTheImageDrawsNothing) {
    const Surface& s = GetParam();
    // The cases are a clip past the bottom right, one before the top left, one with its sides
    // reversed, and a one-row band whose huge width, 2001000000, still fits in an int.
    for (const Rect r : {Rect{500, 500, 900, 900}, Rect{-400, -400, -10, -10}, Rect{50, 50, 20, 20},
                         Rect{-1000000, 5, 2000000000, 6}}) {
        auto dc = s.make();
        dc->intersect_clip_rect(r);
        draw_everything(*dc, s.width, s.height);
        int changed = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) changed += s.pixel(*dc, x, y) != 0xFFFFFF;
        // Only the band has top 5. It covers row 5 alone, since bottom 6 is excluded, so exactly
        // 120 pixels change.
        if (r.top == 5) EXPECT_EQ(changed, s.width) << s.name << ": one full row";
        else EXPECT_EQ(changed, 0) << s.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ClipOnSurface, testing::ValuesIn(surfaces()),
                         [](const testing::TestParamInfo<Surface>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces in the surface names are replaced.
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST(ClipRect, RecordingContextLogsTheClipAndKeepsItOutOfTheDrawingCalls) {
    RecordingDc dc;
    const ClipRect previous = dc.intersect_clip_rect({1, 2, 30, 40});
    // The returned clip is dropped on purpose: restoring the first saved value undoes both calls
    // at once.
    dc.intersect_clip_rect({5, 0, 50, 20});
    dc.restore_clip(previous);
    // The second entry is the intersection, not the rectangle asked for: {1, 2, 30, 40} with {5,
    // 0, 50, 20} gives 5, 2, 30, 20.
    EXPECT_EQ(dc.log(), (std::vector<std::string>{"SelectClip 1,2,30,40", "SelectClip 5,2,30,20",
                                                  "SelectClip none"}));
    EXPECT_TRUE(dc.drawing_calls().empty());
}

TEST(ClipRect, PreviewScalesTheClipOntoItsPageAndMeasuresWithIt) {
    PreviewDc dc(PrinterDc::measuring_only({}), 300);
    const int pw = dc.device_caps(kHorzRes), ph = dc.device_caps(kVertRes);
    const Rect half{0, 0, pw / 2, ph};
    const ClipRect before = dc.intersect_clip_rect(half);
    EXPECT_EQ(dc.clip_rect(), (ClipRect{true, half}));
    // The measuring context must hold the same clip in printer units, while the page holds it
    // scaled down.
    EXPECT_EQ(dc.measuring().clip_rect(), (ClipRect{true, half}));
    draw_everything(dc, pw, ph);
    const RasterDc& page = dc.page();
    const ClipRect on_page = const_cast<RasterDc&>(page).clip_rect();
    ASSERT_TRUE(on_page.active);
    // Half the printer's width lands at 150, half of the 300 given to the preview.
    EXPECT_EQ(on_page.rect.right, 150);
    for (int y = 0; y < page.height(); ++y)
        for (int x = on_page.rect.right; x < page.width(); ++x) ASSERT_EQ(page.get_pixel(x, y), 0xFFFFFFu);
    // A point well inside the left half must be inked, or a preview that draws nothing would pass.
    EXPECT_NE(page.get_pixel(10, 10), 0xFFFFFFu);
    dc.restore_clip(before);
    EXPECT_FALSE(dc.page().clip_rect().active);
    EXPECT_FALSE(dc.measuring().clip_rect().active);
}

TEST(ClipRect, PrinterPagesTakeTheClipAndAnEmptyOneDrawsWithoutFailing) {
    const std::string path = testing::TempDir() + "clip_rect.pdf";
    {
        PrinterDc dc(path);
        ASSERT_TRUE(dc.ok());
        const int w = dc.device_caps(kHorzRes), h = dc.device_caps(kVertRes);
        const ClipRect before = dc.intersect_clip_rect({0, 0, w / 2, h / 2});
        draw_everything(dc, w, h);
        // This rectangle starts at the page's far corner and the clip in force ends at half the
        // page, so their intersection is empty.
        dc.intersect_clip_rect({w, h, w + 10, h + 10});
        draw_everything(dc, w, h);
        // The value saved before the first clip removes both clips in one call.
        dc.restore_clip(before);
        EXPECT_FALSE(dc.clip_rect().active);
        EXPECT_TRUE(dc.finish());
    }
    // The file is removed after the block, once the printer context has been destroyed.
    std::remove(path.c_str());
}

}  // namespace

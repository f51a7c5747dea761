// Text turned a quarter counter-clockwise by copying the pixels of a horizontal rendering
// (MyVtextDraw).
#include <new>
#include <vector>

#include "anacore/drawing.h"
#include "libs/anacore/drawing/dc_access.h"

using anacore::drawing::guarded;
using anacore::drawing::text_of;
using anacore::drawing::to_dc;

namespace {

// The largest image turned (pixels): beyond it the pixel buffer is not taken and nothing drawn.
constexpr long long kMaxTurnedPixels = 1LL << 24;

}  // namespace

ANACORE_API int32_t ANACORE_CALL MyVtextDraw(anacore_dc* dc, const anacore_rect* box, int32_t x,
                                             int32_t y, uint32_t text_color, uint32_t back_color,
                                             const char* text) {
    return guarded<int32_t>(1, [&]() -> int32_t {
        auto* d = to_dc(dc);
        if (!d) return 1;
        const std::string_view t = text_of(text);
        const korva::ui::Size extent = d->text_extent(t);
        const int w = box ? box->right - box->left : extent.cx;
        const int h = box ? box->bottom - box->top : extent.cy;
        const int origin_x = box ? box->left : x, origin_y = box ? box->top : y;
        if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxTurnedPixels) return 1;

        auto flat = d->create_memory_dc(w, h);
        auto turned = d->create_memory_dc(h, w);
        if (!flat || !turned) return 1;
        for (auto* m : {flat.get(), turned.get()}) {
            m->set_bk_color(back_color);
            m->set_text_color(text_color);
        }
        if (box) {
            flat->rectangle(0, 0, w + 1, h - 1);
            const korva::ui::Rect clip{0, 0, w + 1, h - 1};
            flat->ext_text_out(1, (h - extent.cy) / 2, korva::ui::kEtoClipped | korva::ui::kEtoOpaque,
                               &clip, t);
        } else {
            flat->rectangle(0, 0, w, h);
            flat->text_out(0, 0, t);
        }
        std::vector<korva::ui::ColorRef> pixels;
        try {
            pixels.resize(static_cast<std::size_t>(w) * h);
        } catch (const std::bad_alloc&) {
            return 1;  // no buffer: nothing is drawn
        }
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) pixels[static_cast<std::size_t>(r) * w + c] = flat->get_pixel(c, r);

        turned->rectangle(0, 0, h + 1, w + 1);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                // Column 0 would land on row w, one past the turned image: it is left out.
                const int to_row = w - c;
                if (to_row >= w) continue;
                turned->set_pixel(r, to_row, pixels[static_cast<std::size_t>(r) * w + c]);
            }
        d->bit_blt(origin_x, origin_y + h - w - 1, h, w - 1, *turned, 0, 0, korva::ui::kSrcCopy);
        return 1;
    });
}

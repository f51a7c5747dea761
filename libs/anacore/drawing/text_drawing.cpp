// Horizontal and vertical text: character width, vertical extents, V_TextOut, MyTextOut and
// MyDrawText.
#include <cmath>
#include <string>

#include "anacore/drawing.h"
#include "libs/anacore/drawing/dc_access.h"

using anacore::drawing::from_dc;
using anacore::drawing::guarded;
using anacore::drawing::text_of;
using anacore::drawing::to_dc;
using korva::ui::Dc;

namespace {

// Measures text and draws it horizontally or vertically on a device context. V_TextOut and mode 1
// of MyDrawText share place_vertical_text, which shortens and centres the text using the lengths
// from vertical_extent, while mode 1 of MyTextOut hands over to MyVtextDraw. MyDrawText puts the
// previous colours back when it is done, but MyTextOut leaves its own colours set on the context.
constexpr unsigned kCentredCell = korva::ui::kDtSingleLine | korva::ui::kDtVCenter |
                                  korva::ui::kDtNoPrefix | korva::ui::kDtCenter;  // 0x825
constexpr unsigned kLeftCell = kCentredCell & ~korva::ui::kDtCenter;              // 0x824

int vertical_extent(const Dc& dc, std::string_view text) {
    const int width = dc.output_text_extent(text).cx;
    if (!dc.is_printing()) return width;
    const int aspect_x = dc.device_caps(korva::ui::kAspectX);
    const int aspect_y = dc.device_caps(korva::ui::kAspectY);
    // Guards the division below; without a usable aspect the plain width stands.
    if (aspect_x <= 0) return width;
    const double ratio = static_cast<double>(aspect_y) / aspect_x;
    // The correction only lengthens, and rounds up so that the fit test does not underestimate:
    // width 33 with aspects 100 and 150 gives 49.5, so 50.
    return ratio > 1 ? static_cast<int>(std::ceil(width * ratio)) : width;
}

void place_vertical_text(Dc& dc, int left, int top, int right, int bottom, std::string_view text) {
    const int room_along = bottom - top, room_across = right - left;
    const std::size_t length = text.size();
    std::size_t n = length;
    // Drops characters from the end until the text fits or one is left. A text of a single
    // character is thus never cut, even when it is too long.
    if (vertical_extent(dc, text) > room_along)
        while (n > 1 && vertical_extent(dc, text.substr(0, n)) > room_along) --n;
    std::string shown(text.substr(0, n));
    const bool cut = n < length;
    if (cut) {
        // The cut text gives up one more character and its new last one becomes a colon: if 5
        // characters of "Temperature" fit, "Tempe" becomes "Temp" and then "Tem:".
        shown.pop_back();
        // A cut that leaves no character draws nothing at all.
        if (shown.empty()) return;
        shown.back() = ':';
    }
    // Measured again, because the colon and the dropped characters changed the length.
    const int along = vertical_extent(dc, shown);
    const int across = dc.output_text_extent(shown).cy;
    const int a = std::max(0, (room_across - across) / 2);
    const int b = std::max(0, (room_along - along) / 2);
    // The anchor is counted up from the bottom edge: a length of 40 between 0 and 100 gives b = 30
    // and y = 69. A cut text fills the room, so it starts at the bottom without centring.
    dc.text_out(left + a, cut ? bottom - 1 : bottom - b - 1, shown);
}

}  // namespace

ANACORE_API int32_t ANACORE_CALL AveGetDigitWidth(anacore_dc* dc) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        auto* d = to_dc(dc);
        // The sample has 15 characters, so this is their mean width, rounded down.
        return d ? d->text_extent("-+.1234567890Ee").cx / 15 : 0;
    });
}

ANACORE_API int32_t ANACORE_CALL GetVTextExtent(anacore_dc* dc, const char* text, int32_t count) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        auto* d = to_dc(dc);
        // A count of 0 or less must stop here, since a negative one would turn into a huge size in
        // the cast. A count beyond the end is harmless because substr stops at the end of the
        // text.
        if (!d || count <= 0) return 0;
        std::string_view all = text_of(text);
        return vertical_extent(*d, all.substr(0, static_cast<std::size_t>(count)));
    });
}

ANACORE_API int32_t ANACORE_CALL V_TextOut(anacore_dc* dc, int32_t left, int32_t top,
                                           int32_t right, int32_t bottom, const char* text) {
    return guarded<int32_t>(1, [&]() -> int32_t {
        if (auto* d = to_dc(dc)) place_vertical_text(*d, left, top, right, bottom, text_of(text));
        return 1;
    });
}

ANACORE_API int32_t ANACORE_CALL MyTextOut(anacore_dc* dc, int32_t x, int32_t y,
                                           uint32_t text_color, uint32_t back_color,
                                           int32_t mode, const char* text) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        auto* d = to_dc(dc);
        if (!d) return 0;
        d->set_text_color(text_color);
        d->set_bk_color(back_color);
        // The null rectangle in the vertical case makes MyVtextDraw take the image size from the
        // text itself and place it at x, y.
        if (mode == 0) d->text_out(x, y, text_of(text));
        else if (mode == 1) MyVtextDraw(from_dc(d), nullptr, x, y, text_color, back_color, text);
        return mode == 0 || mode == 1;
    });
}

ANACORE_API int32_t ANACORE_CALL MyDrawText(anacore_dc* dc, int32_t left, int32_t top,
                                            int32_t right, int32_t bottom, uint32_t text_color,
                                            uint32_t back_color, int32_t mode, const char* text) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        auto* d = to_dc(dc);
        if (!d) return 0;
        const auto old_text = d->set_text_color(text_color);
        const auto old_back = d->set_bk_color(back_color);
        std::string_view t = text_of(text);
        if (mode == 0) {
            // Text is centred only if it leaves more than 2 units free: in a cell 50 wide, 47 is
            // centred and 48 starts at the left, which keeps the beginning of a long text in view.
            const bool narrower = d->text_extent(t).cx < right - left - 2;
            d->draw_text(t, {left, top, right, bottom}, narrower ? kCentredCell : kLeftCell);
        } else if (mode == 1) {
            place_vertical_text(*d, left, top, right, bottom, t);
        }
        // Reached for unknown modes too, so the colours are put back even when nothing was drawn.
        d->set_text_color(old_text);
        d->set_bk_color(old_back);
        return mode == 0 || mode == 1;
    });
}

// Text colours of a device context and the filling of a logical font.
#include <cstddef>
#include <cstring>

#include "anacore/grid_helpers.h"
#include "libs/anacore/drawing/dc_access.h"
#include "platform/ui/core/gdi_types.h"

// _SetFont fills the public record while the drawing code works with LogFont, so both must agree
// byte for byte. Adding or moving a field in one of them has to stop the build here.
static_assert(sizeof(anacore_logfont) == sizeof(korva::ui::LogFont));
static_assert(offsetof(anacore_logfont, face_name) == offsetof(korva::ui::LogFont, lfFaceName));

namespace {

constexpr unsigned char kAnyCharSet = 255;

// The pitch bits stay zero, and a family outside 1 to 5 gives 0, which leaves the choice open.
unsigned char pitch_and_family(int family) {
    using namespace korva::ui;
    switch (family) {
        case 1: return kFfScript;
        case 2: return kFfModern;
        case 3: return kFfRoman;
        case 4: return kFfDecorative;
        case 5: return kFfSwiss;
        default: return 0;
    }
}

}  // namespace

ANACORE_API void ANACORE_CALL settextcolors(anacore_dc* dc, uint32_t text_color,
                                            uint32_t back_color) {
    anacore::drawing::guarded_void([&] {
        // A null context is accepted and changes nothing.
        if (auto* d = anacore::drawing::to_dc(dc)) {
            d->set_bk_color(back_color);
            d->set_text_color(text_color);
        }
    });
}

ANACORE_API int32_t ANACORE_CALL _SetFont(const void*, const void*, anacore_logfont* lf,
                                          int32_t height, int32_t width, int32_t angle,
                                          int32_t family, const char* face) {
    using anacore::drawing::low16;
    // Clearing first sets the fields not assigned below, such as weight and italic, to zero and
    // supplies the terminator that strncpy omits for a long face name. The record must not be
    // null.
    std::memset(lf, 0, sizeof *lf);
    // Only the low 16 bits count, read as signed: 0x1FFF0 gives a height of -16.
    lf->height = low16(height);
    lf->width = low16(width);
    lf->escapement = lf->orientation = low16(angle);
    lf->char_set = kAnyCharSet;
    lf->out_precision = korva::ui::kOutTtOnlyPrecis;
    lf->pitch_and_family = pitch_and_family(low16(family));
    // The face field holds 31 characters and its terminator.
    if (face) std::strncpy(lf->face_name, face, sizeof lf->face_name - 1);
    return 1;
}

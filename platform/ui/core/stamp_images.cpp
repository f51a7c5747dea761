// The general way of putting one small picture at many places: two bit copies per place.
#include "platform/ui/core/device_context.h"

namespace korva::ui {

void Dc::stamp_images(std::span<const Point> places, int width, int height, const Dc* mask, const Dc& image) {
    for (const Point& p : places) {
        if (mask) bit_blt(p.x, p.y, width, height, *mask, 0, 0, kSrcAnd);
        bit_blt(p.x, p.y, width, height, image, 0, 0, kSrcPaint);
    }
}

}  // namespace korva::ui

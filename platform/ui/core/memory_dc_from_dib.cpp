// Memory contexts made from a bitmap: the general one pixel by pixel, and the recording
// backend's, which fills its pixel array directly and logs one line.
#include <string>

#include "platform/ui/core/device_context.h"
#include "platform/ui/core/recording_dc.h"

namespace korva::ui {

std::unique_ptr<Dc> Dc::memory_dc_from_dib(const Dib& dib) const {
    if (!dib_has_pixels(dib)) return create_memory_dc(0, 0);
    auto dc = create_memory_dc(dib.width, dib.height);
    if (!dc) return nullptr;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) dc->set_pixel(x, y, dib.pixel(x, y));
    return dc;
}

std::unique_ptr<Dc> RecordingDc::memory_dc_from_dib(const Dib& dib) const {
    const bool whole = dib_has_pixels(dib);
    const int width = whole ? dib.width : 0, height = whole ? dib.height : 0;
    const std::string name = "mem" + std::to_string(++shared_->memory_contexts);
    shared_->lines.push_back("CreateMemoryDc " + name + " " + std::to_string(width) + "," +
                             std::to_string(height) + " from bitmap");
    std::unique_ptr<RecordingDc> dc(new RecordingDc(setup_, shared_, name, width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dc->pixels_[static_cast<std::size_t>(y) * width + x] = dib.pixel(x, y);
    return dc;
}

}  // namespace korva::ui

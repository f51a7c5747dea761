// Golden image comparison by pixels, reporting the first difference.
#include "platform/ui/qt/golden_image.h"

#include <cstdlib>

namespace korva::ui {

// Compares the sizes first and then each pixel, and returns a text for the first step that fails;
// with KORVA_WRITE_GOLDENS set it writes the image and compares nothing.
std::string compare_with_golden(const Dib& image, const std::string& golden_path) {
    if (std::getenv("KORVA_WRITE_GOLDENS")) {
        return write_dib_file(golden_path, image) ? "" : "cannot write " + golden_path;
    }
    const auto golden = read_dib_file(golden_path);
    if (!golden) return "no golden " + golden_path;
    // Equal sizes let the loops below use one pair of bounds for both images.
    if (golden->width != image.width || golden->height != image.height)
        return "size differs from " + golden_path;
    int differing = 0;
    std::string first;
    // Row by row, so a difference at 5,2 is reported before one at 0,3.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (golden->pixel(x, y) != image.pixel(x, y) && differing++ == 0)
                first = "first at " + std::to_string(x) + "," + std::to_string(y);
    return differing ? std::to_string(differing) + " pixels differ from " + golden_path + ", " + first
                     : "";
}

}  // namespace korva::ui

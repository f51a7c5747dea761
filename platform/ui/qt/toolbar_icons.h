// The layer's own toolbar images of the framework's commands (New, Open, Save, Save As, Copy,
// Print, Print Preview, About, Help), drawn here rather than taken from anywhere, and a strip
// builder so a program adds images of its own commands beside them.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/core/dib.h"
#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

class Dc;

// Draws one image into the cell (its rectangle on dc).
using IconPainter = std::function<void(Dc& dc, const Rect& cell)>;

class IconStrip {
public:
    explicit IconStrip(int image_width = 16, int image_height = 15) : width_(image_width), height_(image_height) {}

    // An image of the layer's own for a framework command; false (nothing added) for another id.
    bool add_standard(int command);
    void add(int command, IconPainter painter);

    int image_width() const { return width_; }
    const std::vector<int>& ids() const { return ids_; }
    // The images side by side on a light grey ground.
    Dib strip() const;

private:
    int width_, height_;
    std::vector<int> ids_;
    std::vector<IconPainter> painters_;
};

}  // namespace korva::ui

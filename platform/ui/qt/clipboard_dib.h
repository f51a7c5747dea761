// Bitmaps on the clipboard, and views saved as .bmp files or copied.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/core/dib.h"

namespace korva::ui {

class View;

void set_clipboard_dib(const Dib& dib);
std::optional<Dib> clipboard_dib();

// The view's backing image into a .bmp file; false when it cannot be written.
bool save_view_bitmap(View& view, const std::string& path);
void copy_view_to_clipboard(View& view);

}  // namespace korva::ui

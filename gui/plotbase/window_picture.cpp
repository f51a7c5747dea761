#include "gui/plotbase/window_picture.h"

#include "platform/ui/qt/clipboard_dib.h"

namespace korva::gui {

namespace ui = korva::ui;

ui::Rect WindowPicture::OutputRect(const ui::Dc& dc, int clientWidth, int clientHeight) {
    if (!dc.is_printing()) return {0, 0, clientWidth, clientHeight};
    if (clientWidth <= 0) return {};
    const int width = dc.device_caps(ui::kHorzRes) - 2;
    return {0, 0, width, static_cast<int>(static_cast<long long>(width) * clientHeight / clientWidth)};
}

bool WindowPicture::Capture(ui::View& view) {
    if (dib_.empty()) dib_ = DibToBlock(view.capture());
    return !dib_.empty();
}

bool WindowPicture::Paint(ui::Dc& dc, const ui::Rect& dest) const {
    if (dib_.empty() || dest.width() <= 0 || dest.height() <= 0) return false;
    return PaintDIB(dc, dest, dib_, screen) > 0;
}

void WindowPicture::CopyToClipboard(ui::View& view) {
    if (!Capture(view)) return;
    if (const auto dib = BlockToDib(dib_)) ui::set_clipboard_dib(*dib);
    dib_.clear();  // the clipboard has the picture now
}

}  // namespace korva::gui

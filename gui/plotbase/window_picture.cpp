/*
 * Holds one captured picture as a DIB block and paints or copies from that block. Capture runs
 * first in a copy, while Paint fails unless a capture came before it.
 */
#include "gui/plotbase/window_picture.h"

#include "platform/ui/qt/clipboard_dib.h"

namespace korva::gui {

namespace ui = korva::ui;

ui::Rect WindowPicture::OutputRect(const ui::Dc& dc, int clientWidth, int clientHeight) {
    if (!dc.is_printing()) return {0, 0, clientWidth, clientHeight};
    if (clientWidth <= 0) return {};
    const int width = dc.device_caps(ui::kHorzRes) - 2;
    // A 800 x 600 window on a page 2402 wide gives 2400 x 1800; the product is taken in 64 bits so
    // that a large page cannot overflow it.
    return {0, 0, width, static_cast<int>(static_cast<long long>(width) * clientHeight / clientWidth)};
}

bool WindowPicture::Capture(ui::View& view) {
    return Capture([&view] { return view.capture(); });
}

bool WindowPicture::Capture(const Source& source) {
    // A held picture is kept and the source not called, so later pages print the same picture.
    if (dib_.empty()) dib_ = DibToBlock(source());
    return !dib_.empty();
}

ui::Size WindowPicture::PictureSize() const { return {DIBWidth(dib_), DIBHeight(dib_)}; }

bool WindowPicture::Paint(ui::Dc& dc, const ui::Rect& dest) const {
    if (dib_.empty() || dest.width() <= 0 || dest.height() <= 0) return false;
    const ui::Size size = PictureSize();
    return PaintDIB(dc, dest, dib_, {0, 0, size.cx, size.cy}) > 0;
}

void WindowPicture::CopyToClipboard(ui::View& view) {
    CopyToClipboard([&view] { return view.capture(); });
}

void WindowPicture::CopyToClipboard(const Source& source) {
    if (!Capture(source)) return;
    if (const auto dib = BlockToDib(dib_)) ui::set_clipboard_dib(*dib);
    dib_.clear();  // the clipboard has the picture now
}

}  // namespace korva::gui

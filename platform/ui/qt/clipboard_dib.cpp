// Clipboard images through the toolkit's image type.
#include "platform/ui/qt/clipboard_dib.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "platform/ui/qt/image_dib.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {

void set_clipboard_dib(const Dib& dib) { QGuiApplication::clipboard()->setImage(image_from_dib(dib)); }

std::optional<Dib> clipboard_dib() {
    const QImage image = QGuiApplication::clipboard()->image();
    // The clipboard hands back a null image when it holds none, and the caller sees that as no
    // value.
    if (image.isNull()) return std::nullopt;
    return dib_from_image(image);
}

bool save_view_bitmap(View& view, const std::string& path) {
    // The image is captured at the time of the call, and the result of the write is passed
    // straight on.
    return write_dib_file(path, view.capture());
}

void copy_view_to_clipboard(View& view) { set_clipboard_dib(view.capture()); }

}  // namespace korva::ui

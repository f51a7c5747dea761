// The demo's information window.
#include "gui/demo/info_window.h"

#include "platform/ui/core/device_context.h"

namespace korva::demo {

InfoWindow::InfoWindow(ui::UiSession& session, QWidget* parent)
    : ModelessWindow(session, {kInfoTemplate, "Information", 140, 60, {}}, parent) {}

void InfoWindow::show_lines(std::vector<std::string> lines) {
    // The new lines replace the earlier ones, and the repaint request lets an already open window
    // pick them up.
    lines_ = std::move(lines);
    show();
    invalidate();
}

void InfoWindow::on_paint(ui::Dc& dc) {
    dc.set_bk_mode(ui::kTransparent);
    dc.set_text_color(0);
    // Line i starts at y = i * 14, so the third line is at 28.
    for (std::size_t i = 0; i < lines_.size(); ++i) dc.text_out(5, static_cast<int>(i) * kInfoLineHeight, lines_[i]);
}

}  // namespace korva::demo

// The demo's modeless information window: the lines it was last given, painted one under the
// other through the window's own context. The application keeps it; closing it destroys only
// the window.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/qt/modeless_window.h"

namespace korva::demo {

constexpr int kInfoTemplate = 123;
constexpr int kInfoLineHeight = 14;

class InfoWindow : public ui::ModelessWindow {
public:
    InfoWindow(ui::UiSession& session, QWidget* parent);

    // Shows (or makes) the window with these lines.
    void show_lines(std::vector<std::string> lines);
    void on_paint(ui::Dc& dc) override;

private:
    std::vector<std::string> lines_;
};

}  // namespace korva::demo

// The demo's drawing view: a scene drawn through anacore32's drawing exports, a XOR marker
// where it is clicked, and the commands that act on the picture (Save As a .bmp, Copy, Print to
// PDF, the settings dialog). It records the update hints it gets.
#pragma once

#include <vector>

#include "platform/ui/qt/ui_session.h"
#include "platform/ui/qt/view.h"

namespace korva::demo {

class DemoDocument;

class SceneView : public ui::View {
    Q_OBJECT
public:
    SceneView(DemoDocument& document, ui::UiSession& session);

    void on_draw(ui::Dc& dc) override;
    void on_update(ui::View* sender, long hint) override;
    void on_click(int x, int y) override;
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    const std::vector<long>& hints() const { return hints_; }

private:
    void toggle_marker(int x, int y);
    void save_as();
    void print();
    void settings();

    DemoDocument& demo_;
    ui::UiSession& session_;
    std::vector<long> hints_;
};

}  // namespace korva::demo

// The demo's drawing view: a scene drawn through anacore32's drawing exports, a XOR marker
// where it is clicked, and the commands that act on the picture (Save As a .bmp, Copy, Print to
// PDF, the settings dialog). In brush mode a press draws a rubber band that becomes a brush
// rectangle with eight handles, moved and resized by dragging them, the cursor telling which.
// A right click opens the scene's popup menu. It records the update hints it gets.
#pragma once

#include <vector>

#include "platform/ui/core/rect_tracker.h"
#include "platform/ui/qt/main_frame.h"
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
    void on_mouse_down(ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_mouse_move(int x, int y, unsigned flags) override;
    void on_mouse_up(ui::MouseButton button, int x, int y, unsigned flags) override;
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    const std::vector<long>& hints() const { return hints_; }
    bool brush_mode() const { return brush_mode_; }
    const ui::RectTracker& brush() const { return brush_; }
    // The scene's popup menu.
    static ui::Menu popup_menu();

private:
    void toggle_marker(int x, int y);
    void save_as();
    void print();
    void settings();
    void open_popup(int x, int y);
    ui::CommandState state_of(int id);

    DemoDocument& demo_;
    ui::UiSession& session_;
    std::vector<long> hints_;
    bool brush_mode_ = false;
    ui::RectTracker brush_;
};

}  // namespace korva::demo

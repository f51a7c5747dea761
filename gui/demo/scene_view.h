// The demo's drawing view: a scene taller than the window drawn through anacore32's drawing
// exports, scrolled by its vertical bar, the arrow and page keys (held keys repeat) and the wheel,
// each scroll shifting the picture and drawing only the strip it uncovers; a XOR marker where it
// is clicked; a double click toggles the mark; the mouse position in the second status pane;
// the view's activation in the first; the child's caption following the document's title; and
// the commands that act on the picture (Save As a .bmp, Copy, Print to PDF, the settings dialog).
// In brush mode a press draws a rubber band that becomes a brush rectangle with eight handles,
// moved and resized by dragging them, the cursor telling which; a right click opens the scene's
// popup menu. It records the update hints it gets.
#pragma once

#include <vector>

#include "platform/ui/core/rect_tracker.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/ui_session.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {
class MainFrame;
}

namespace korva::demo {

class DemoDocument;

constexpr int kSceneHeight = 600;  // pixels of the whole scene
constexpr int kScrollLine = 10;    // pixels an arrow key or a bar arrow scrolls
constexpr int kWheelLines = 3;

class SceneView : public ui::View {
    Q_OBJECT
public:
    SceneView(DemoDocument& document, ui::UiSession& session);

    void on_draw(ui::Dc& dc) override;
    void on_update(ui::View* sender, long hint) override;
    void on_click(int x, int y) override;
    void on_mouse_down(ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_mouse_up(ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_mouse_move(int x, int y, unsigned flags) override;
    void on_double_click(ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_wheel(int delta, int x, int y, unsigned flags) override;
    void on_key_down(int key, int repeat_count, bool auto_repeat) override;
    void on_scroll(int bar, int code, int position) override;
    void on_activate_view(bool active, ui::View* activated, ui::View* deactivated) override;
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    const std::vector<long>& hints() const { return hints_; }
    bool brush_mode() const { return brush_mode_; }
    const ui::RectTracker& brush() const { return brush_; }
    // The scene's popup menu.
    static ui::Menu popup_menu();
    int scene_offset() const { return offset_; }  // scene rows above the window
    void scroll_scene_to(int offset);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::MainFrame* frame() const;
    int max_offset() const;
    void draw_strip(const ui::Rect& strip);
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
    int offset_ = 0;
};

}  // namespace korva::demo

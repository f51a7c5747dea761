// Demo drawing view.
#include "gui/demo/scene_view.h"

#include "anacore32.h"
#include "gui/demo/demo_document.h"
#include "gui/demo/settings_dialog.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/file_dialogs.h"
#include "platform/ui/qt/popup_menu.h"
#include "platform/ui/qt/printer_dc.h"

namespace korva::demo {
namespace {

anacore_dc* as_arg(ui::Dc& dc) { return reinterpret_cast<anacore_dc*>(&dc); }

constexpr int kMarkerSize = 10;

}  // namespace

SceneView::SceneView(DemoDocument& document, ui::UiSession& session)
    : View(document), demo_(document), session_(session),
      brush_({}, ui::RectTracker::kSolidLine | ui::RectTracker::kResizeInside) {
    brush_.handle_size = 6;
    brush_.min_size = {8, 8};
}

ui::Menu SceneView::popup_menu() {
    return {"Scene", {{kIdToggleMark, "&Mark"}, {kIdBrushMode, "&Brush"}, {0, ""}, {kIdSettings, "&Settings..."}}};
}

void SceneView::on_draw(ui::Dc& dc) {
    using ui::rgb;
    const int w = dc.device_caps(ui::kHorzRes), h = dc.device_caps(ui::kVertRes);
    dc.select_brush({false, rgb(240, 240, 255)});
    MyRectangle(as_arg(dc), 1, 4, 4, w - 4, h - 4);
    dc.select_brush({false, demo_.marked() ? rgb(200, 0, 0) : demo_.colour()});
    const int dx[] = {0, 12, 0, -12}, dy[] = {-12, 0, 12, 0};
    Polylnrel(as_arg(dc), 4, 1, w / 2, h / 2, dx, dy);
    MyDrawText(as_arg(dc), 4, 4, w - 4, 28, rgb(0, 0, 0), rgb(240, 240, 255), 0,
               demo_.title().c_str());
    if (brush_mode_ && !dc.is_printing()) {
        const ui::Rect r = ui::normalized(brush_.rect);
        if (r.width() > 0 && r.height() > 0) brush_.draw(dc);
    }
}

void SceneView::on_update(ui::View* sender, long hint) {
    hints_.push_back(hint);
    View::on_update(sender, hint);
}

void SceneView::toggle_marker(int x, int y) {
    ui::RasterDc& dc = backing();
    const int previous = dc.set_rop2(ui::kR2XorPen);
    const ui::Pen pen = dc.select_pen({ui::PenStyle::Solid, 1, 0xFFFFFF});
    const ui::Brush brush = dc.select_brush({false, 0xFFFFFF});
    dc.rectangle(x - kMarkerSize, y - kMarkerSize, x + kMarkerSize, y + kMarkerSize);
    dc.select_brush(brush);
    dc.select_pen(pen);
    dc.set_rop2(previous);
    update();
}

void SceneView::on_click(int x, int y) { toggle_marker(x, y); }

void SceneView::on_mouse_down(ui::MouseButton button, int x, int y, unsigned flags) {
    if (button == ui::MouseButton::kRight) {
        open_popup(x, y);
        return;
    }
    if (!brush_mode_ || button != ui::MouseButton::kLeft) {
        View::on_mouse_down(button, x, y, flags);
        return;
    }
    // On the brush its handle moves; elsewhere a new rubber band starts.
    brush_.set_bounds(ui::Rect{0, 0, client_width(), client_height()});
    const ui::Rect r = ui::normalized(brush_.rect);
    if (r.width() <= 0 || !brush_.press({x, y}, &backing())) brush_.press_rubber_band({x, y}, &backing());
    update();
}

void SceneView::on_mouse_move(int x, int y, unsigned) {
    if (brush_.tracking()) {
        brush_.move({x, y}, &backing());
        update();
    } else if (brush_mode_) {
        ui::set_widget_cursor(*this, ui::cursor_of(brush_.cursor_at({x, y})));
    }
}

void SceneView::on_mouse_up(ui::MouseButton button, int x, int y, unsigned) {
    if (button != ui::MouseButton::kLeft || !brush_.tracking()) return;
    // The point may lie outside the view: the tracker keeps it inside.
    brush_.release({x, y}, &backing());
    brush_.rect = ui::normalized(brush_.rect);
    redraw();
}

ui::CommandState SceneView::state_of(int id) {
    ui::CommandState state;
    if (!on_update_command(id, state)) demo_.on_update_command(id, state);
    return state;
}

void SceneView::open_popup(int x, int y) {
    const int chosen = ui::track_popup_menu(session_, popup_menu(), *this, {x, y}, [this](int id) { return state_of(id); });
    if (chosen != 0 && !on_command(chosen)) demo_.on_command(chosen);
}

void SceneView::save_as() {
    const auto path = ui::file_save(session_, {"Save As", "Bitmaps (*.bmp)|*.bmp||", "", "", "bmp"});
    if (path && !ui::save_view_bitmap(*this, *path))
        ui::message_box(session_, "Cannot write " + *path, "Demo", ui::kMbOk | ui::kMbIconExclamation);
}

void SceneView::print() {
    const auto path = ui::file_save(session_, {"Print to file", "PDF files (*.pdf)|*.pdf||", "", "", "pdf"});
    if (path && !ui::print_view_to_pdf(*this, *path))
        ui::message_box(session_, "Cannot print to " + *path, "Demo", ui::kMbOk | ui::kMbIconExclamation);
}

void SceneView::settings() {
    SettingsDialog dialog(session_, demo_.title());
    if (dialog.do_modal() == ui::kIdOk) {
        demo_.set_title(dialog.chosen_title());
        demo_.update_all_views(nullptr, kHintTitle);
    }
}

bool SceneView::on_command(int id) {
    switch (id) {
        case ui::kIdFileSaveAs: save_as(); return true;
        case ui::kIdEditCopy: ui::copy_view_to_clipboard(*this); return true;
        case ui::kIdFilePrint: print(); return true;
        case kIdSettings: settings(); return true;
        case kIdBrushMode:
            brush_mode_ = !brush_mode_;
            if (brush_.tracking()) brush_.cancel(nullptr);
            ui::set_widget_cursor(*this, ui::CursorKind::kArrow);
            redraw();
            return true;
        default: return false;
    }
}

bool SceneView::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case ui::kIdFileSaveAs:
        case ui::kIdEditCopy:
        case ui::kIdFilePrint:
        case kIdSettings: state.enabled = true; return true;
        case kIdBrushMode:
            state.enabled = true;
            state.checked = brush_mode_;
            return true;
        default: return false;
    }
}

}  // namespace korva::demo

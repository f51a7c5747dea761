// Demo drawing view.
#include "gui/demo/scene_view.h"

#include <algorithm>
#include <string>

#include "anacore32.h"
#include "gui/demo/demo_document.h"
#include "gui/demo/settings_dialog.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/file_dialogs.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/popup_menu.h"
#include "platform/ui/qt/printer_dc.h"

namespace korva::demo {
namespace {

// The cast only relabels the address for the drawing exports: nothing is created or owned, so the
// result is valid just as long as dc.
anacore_dc* as_arg(ui::Dc& dc) { return reinterpret_cast<anacore_dc*>(&dc); }

// Half the marker's side: the rectangle runs from 10 pixels before the clicked point to 10 after
// it.
constexpr int kMarkerSize = 10;

}  // namespace

// The brush starts with an empty rectangle, which on_draw leaves undrawn and on_mouse_down takes
// as no brush to grab.
SceneView::SceneView(DemoDocument& document, ui::UiSession& session)
    : View(document), demo_(document), session_(session),
      brush_({}, ui::RectTracker::kSolidLine | ui::RectTracker::kResizeInside) {
    show_scroll_bar(ui::kSbVert);
    brush_.handle_size = 6;
    brush_.min_size = {8, 8};
}

// Null when the top-level window is not a MainFrame, so callers test the result before using it.
ui::MainFrame* SceneView::frame() const { return qobject_cast<ui::MainFrame*>(window()); }

ui::Menu SceneView::popup_menu() {
    return {"Scene", {{kIdToggleMark, "&Mark"}, {kIdBrushMode, "&Brush"}, {0, ""}, {kIdSettings, "&Settings..."}}};
}

void SceneView::on_draw(ui::Dc& dc) {
    using ui::rgb;
    const int w = dc.device_caps(ui::kHorzRes);
    // A printed page shows the scene from its top; the window from where it is scrolled to.
    const int top = dc.is_printing() ? 0 : offset_;
    dc.select_brush({false, rgb(240, 240, 255)});
    MyRectangle(as_arg(dc), 1, 4, 4 - top, w - 4, kSceneHeight - 4 - top);
    dc.select_brush({false, demo_.marked() ? rgb(200, 0, 0) : demo_.colour()});
    const int dx[] = {0, 12, 0, -12}, dy[] = {-12, 0, 12, 0};
    Polylnrel(as_arg(dc), 4, 1, w / 2, 120 - top, dx, dy);
    MyDrawText(as_arg(dc), 4, 4 - top, w - 4, 28 - top, rgb(0, 0, 0), rgb(240, 240, 255), 0,
               demo_.title().c_str());
    // A ruler down the left side, so that scrolling shows.
    const int mode = dc.set_bk_mode(ui::kTransparent);
    // Marks stand at 50 to 550 in scene coordinates; with the scene scrolled by 100, mark 150 is
    // drawn at y = 50.
    for (int y = 50; y < kSceneHeight; y += 50) {
        dc.move_to(8, y - top);
        dc.line_to(20, y - top);
        dc.text_out(24, y - 7 - top, std::to_string(y));
    }
    dc.set_bk_mode(mode);
    // The brush rectangle is kept in window coordinates, so unlike the scene it is not shifted by
    // top here. It is normalized for the size test because a drag up or left can leave its edges
    // swapped.
    if (brush_mode_ && !dc.is_printing()) {
        const ui::Rect r = ui::normalized(brush_.rect);
        if (r.width() > 0 && r.height() > 0) brush_.draw(dc);
    }
}

// The hint is recorded before anything acts on it. A title hint needs the document to hold its new
// title already, since the caption is read from there.
void SceneView::on_update(ui::View* sender, long hint) {
    hints_.push_back(hint);
    if (hint == kHintTitle)
        if (ui::MainFrame* f = frame()) f->set_caption(*this, demo_.title());
    View::on_update(sender, hint);
}

// A 400-pixel window over the 600-pixel scene gives 200; a window taller than the scene gives 0,
// not a negative offset.
int SceneView::max_offset() const { return std::max(kSceneHeight - client_height(), 0); }

// A taller window lowers the largest offset, so the current one is cut to fit before the bar gets
// its range, page and position. Growing from 400 to 500 pixels cuts an offset of 200 to 100.
void SceneView::resizeEvent(QResizeEvent* event) {
    offset_ = std::min(offset_, max_offset());
    View::resizeEvent(event);
    set_scroll_range(ui::kSbVert, 0, max_offset());
    set_scroll_page(ui::kSbVert, client_height());
    set_scroll_pos(ui::kSbVert, offset_);
}

// Takes any offset and clamps it, so callers need no range checks. Going from 100 to 130 gives dy
// = -30: the picture moves up by 30 and the strip uncovered at the bottom is drawn. At either end
// dy is 0 and nothing is touched.
void SceneView::scroll_scene_to(int offset) {
    offset = std::clamp(offset, 0, max_offset());
    const int dy = offset_ - offset;
    if (dy == 0) return;
    offset_ = offset;
    set_scroll_pos(ui::kSbVert, offset_);
    // The brush stays on its place of the scene; one being placed is given up.
    if (brush_.tracking()) brush_.cancel(&backing());
    // The rectangle must be moved before draw_strip, because on_draw paints the brush from it into
    // the strip.
    brush_.rect.top += dy;
    brush_.rect.bottom += dy;
    draw_strip(scroll_window(0, dy));
}

void SceneView::draw_strip(const ui::Rect& strip) {
    if (strip.width() <= 0 || strip.height() <= 0) return;
    // The scene is small: drawn whole on a memory context, of which only the uncovered strip is
    // copied, so what was shifted (markers included) stays as it is.
    ui::RasterDc& dc = backing();
    ui::RasterDc whole(dc.width(), dc.height());
    on_draw(whole);
    // The memory context has the backing's size, so source and destination coordinates are the
    // same.
    dc.bit_blt(strip.left, strip.top, strip.width(), strip.height(), whole, strip.left, strip.top, ui::kSrcCopy);
    update();
}

// Steps and pages are relative to the current offset, while thumb positions are absolute.
// Overshooting either end is left to the clamp in scroll_scene_to.
void SceneView::on_scroll(int bar, int code, int position) {
    if (bar != ui::kSbVert) return;
    switch (code) {
        case ui::kSbLineUp: scroll_scene_to(offset_ - kScrollLine); break;
        case ui::kSbLineDown: scroll_scene_to(offset_ + kScrollLine); break;
        case ui::kSbPageUp: scroll_scene_to(offset_ - client_height()); break;
        case ui::kSbPageDown: scroll_scene_to(offset_ + client_height()); break;
        case ui::kSbThumbPosition:
        case ui::kSbThumbTrack: scroll_scene_to(position); break;
        case ui::kSbTop: scroll_scene_to(0); break;
        case ui::kSbBottom: scroll_scene_to(max_offset()); break;
        default: break;
    }
}

void SceneView::on_key_down(int key, int repeat_count, bool) {
    switch (key) {
        // A held arrow key arrives with a count: 3 repeats scroll 30 pixels in one step.
        case ui::kVkUp: scroll_scene_to(offset_ - kScrollLine * repeat_count); break;
        case ui::kVkDown: scroll_scene_to(offset_ + kScrollLine * repeat_count); break;
        case ui::kVkPrior: on_scroll(ui::kSbVert, ui::kSbPageUp, 0); break;
        case ui::kVkNext: on_scroll(ui::kSbVert, ui::kSbPageDown, 0); break;
        case ui::kVkHome: scroll_scene_to(0); break;
        case ui::kVkEnd: scroll_scene_to(max_offset()); break;
        default: break;
    }
}

void SceneView::on_wheel(int delta, int, int, unsigned) {
    // One wheel notch moves 3 * 10 = 30 pixels, towards the top of the scene when delta is
    // positive.
    scroll_scene_to(offset_ - delta / ui::kWheelDelta * kWheelLines * kScrollLine);
}


void SceneView::on_double_click(ui::MouseButton button, int, int, unsigned) {
    if (button == ui::MouseButton::kLeft) demo_.on_command(kIdToggleMark);
}

void SceneView::on_activate_view(bool active, ui::View*, ui::View*) {
    // Only activation writes the pane; on deactivation its text stays as it was.
    if (ui::MainFrame* f = frame(); f && active) f->set_status_text(0, "Drawing of " + demo_.title());
}

// XOR with white inverts the pixels, so a second marker on the same spot restores them and removes
// the first. Markers exist only on the backing image: on_draw knows nothing of them, so a full
// redraw loses them.
void SceneView::toggle_marker(int x, int y) {
    ui::RasterDc& dc = backing();
    const int previous = dc.set_rop2(ui::kR2XorPen);
    const ui::Pen pen = dc.select_pen({ui::PenStyle::Solid, 1, 0xFFFFFF});
    const ui::Brush brush = dc.select_brush({false, 0xFFFFFF});
    dc.rectangle(x - kMarkerSize, y - kMarkerSize, x + kMarkerSize, y + kMarkerSize);
    // The backing context is shared with later drawing, so brush, pen and raster operation are all
    // put back; a leftover XOR mode would spoil what is drawn next.
    dc.select_brush(brush);
    dc.select_pen(pen);
    dc.set_rop2(previous);
    update();
}

void SceneView::on_click(int x, int y) { toggle_marker(x, y); }

// A right press opens the popup in either mode. Left presses in brush mode are kept from the base
// class; the others go to it.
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
    // The pane shows x in the window but y in the scene: y = 20 at offset 130 reads 150.
    if (ui::MainFrame* f = frame()) f->set_status_text(1, std::to_string(x) + ", " + std::to_string(y + offset_));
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
    // A band dragged up or left ends with swapped edges; putting them in order lets the next press
    // find a positive width.
    brush_.rect = ui::normalized(brush_.rect);
    redraw();
}

// Asks the view first and the document second, the same order in which open_popup offers the
// chosen command.
ui::CommandState SceneView::state_of(int id) {
    ui::CommandState state;
    if (!on_update_command(id, state)) demo_.on_update_command(id, state);
    return state;
}

void SceneView::open_popup(int x, int y) {
    const int chosen = ui::track_popup_menu(session_, popup_menu(), *this, {x, y}, [this](int id) { return state_of(id); });
    // Zero means nothing was chosen. A command the view does not know, such as the mark, falls
    // through to the document.
    if (chosen != 0 && !on_command(chosen)) demo_.on_command(chosen);
}

void SceneView::save_as() {
    const auto path = ui::file_save(session_, {"Save As", "Bitmaps (*.bmp)|*.bmp||", "", "", "bmp"});
    // Without a path there is nothing to write and no message; a failed write is reported in a
    // box.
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
        // The title is stored before the views are told, because on_update reads it back from the
        // document for the caption.
        demo_.set_title(dialog.chosen_title());
        demo_.update_all_views(nullptr, kHintTitle);
    }
}

// Returns true for the view's own commands even when the user cancels their dialog; false lets the
// caller try the document.
bool SceneView::on_command(int id) {
    switch (id) {
        case ui::kIdFileSaveAs: save_as(); return true;
        case ui::kIdEditCopy: ui::copy_view_to_clipboard(*this); return true;
        case ui::kIdFilePrint: print(); return true;
        case kIdSettings: settings(); return true;
        case kIdBrushMode:
            brush_mode_ = !brush_mode_;
            // No context is passed for the cancelled drag because the redraw below repaints the
            // whole view.
            if (brush_.tracking()) brush_.cancel(nullptr);
            ui::set_widget_cursor(*this, ui::CursorKind::kArrow);
            redraw();
            return true;
        default: return false;
    }
}

// Returns whether the view knows the command, not whether it is enabled; the ids must match those
// in on_command.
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

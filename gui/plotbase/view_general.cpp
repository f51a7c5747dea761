/*
 * Hosts one plot object in a view and passes it the drawing, mouse, key, scroll and command
 * events. The factory makes the object in the constructor; on_initial_update then attaches it and
 * initialises it, and DestroyObject lets it clean up before it is freed. The factory may give no
 * object, so the handlers check for one first. Printing does not call the object's Draw from
 * on_draw: a picture captured beforehand is painted on the page and released when printing ends.
 */
#include "gui/plotbase/view_general.h"

#include <algorithm>

#include "gui/plotbase/save_view_bitmap.h"
#include "gui/shared/drawing/scales_axes.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/input_codes.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui {

namespace ui = korva::ui;

CViewGeneral::CViewGeneral(ui::Document& document, ui::UiSession& session, int kind, const PlotObjectFactory& factory,
                           const PlotCommandMap& map, std::string bitmapDir)
    : View(document), session_(session), kind_(kind), map_(map), bitmapDir_(std::move(bitmapDir)) {
    // The factory gets the view while it is still being constructed, so it must not rely on parts
    // of a derived class. The object receives its document only later, in Attach.
    if (factory) object_ = factory(kind, *this);
}

CViewGeneral::~CViewGeneral() { DestroyObject(); }

// OnDestroy runs while the object is still whole and owned by the view. A second call finds no
// object and does nothing.
void CViewGeneral::DestroyObject() {
    if (!object_) return;
    object_->OnDestroy();
    object_.reset();
}

void CViewGeneral::on_initial_update() {
    if (!object_) return;
    object_->Attach(*this, document());
    object_->Initialise();
    redraw();
}

void CViewGeneral::on_update(ui::View* sender, long hint) {
    if (object_) object_->OnUpdate(sender, hint);
}

ui::Rect CViewGeneral::GetPrintRect(const ui::Dc& dc) const {
    return WindowPicture::OutputRect(dc, client_width(), client_height());
}

// Measures the room for the labels of a scale: by default that of a sample text, otherwise that of
// the widest tick label between low and high. The font is selected only for measuring.
ui::Size CViewGeneral::ScaleLabelSize(ui::Dc& dc, const ui::LogFont& font, float low, float high,
                                      bool byDefault) const {
    const ui::LogFont previous = dc.select_font(CreatePlotFont(&font, 0));
    const int charHeight = dc.text_extent("-+123456789").cy;
    int width = 0;
    if (byDefault) {
        width = dc.text_extent("0.55555").cx;
    } else {
        float value = 0;
        // NiceStep also sets value, from which the loop starts counting ticks.
        const float step = NiceStep(low, high, m_nScaleTicks, value);
        const int decimals = CountDecimals(1, step, step);
        // A nice step is never 0; the bound guards a range near the float limits.
        for (int i = 0; value <= high && i <= 10000; ++i, value += step)
            width = std::max(width, dc.text_extent(FormatTickLabel(value, decimals)).cx);
    }
    // The caller's font goes back into the device context before the return.
    dc.select_font(previous);
    // The width gets 9 units of margin and the height 1: a label 30 wide and 12 high gives 39 by
    // 13.
    return {6 + width + 3, charHeight + 1};
}

void CViewGeneral::on_draw(ui::Dc& dc) {
    if (!object_) return;
    if (dc.is_printing()) {
        // The page rectangle follows the size of the captured picture, not the present size of the
        // window.
        const ui::Size size = picture_.PictureSize();
        picture_.Paint(dc, WindowPicture::OutputRect(dc, size.cx, size.cy));
        return;
    }
    const ui::Rect r = GetPrintRect(dc);
    // The rectangle is stored before Draw, so that it is up to date while the object draws.
    picture_.screen = r;
    object_->Draw(dc);
}

void CViewGeneral::on_mouse_down(ui::MouseButton button, int x, int y, unsigned flags) {
    if (!object_) return;
    if (button == ui::MouseButton::kLeft) object_->OnLButtonDown(flags, x, y);
    if (button == ui::MouseButton::kRight) object_->OnRButtonDown(flags, x, y);
}

void CViewGeneral::on_mouse_up(ui::MouseButton button, int x, int y, unsigned flags) {
    if (object_ && button == ui::MouseButton::kLeft) object_->OnLButtonUp(flags, x, y);
}

void CViewGeneral::on_mouse_move(int x, int y, unsigned flags) {
    if (object_) object_->OnMouseMove(flags, x, y);
}

void CViewGeneral::on_double_click(ui::MouseButton button, int x, int y, unsigned flags) {
    if (object_ && button == ui::MouseButton::kLeft) object_->OnLButtonDblClk(flags, x, y);
}

void CViewGeneral::on_key_down(int key, int repeat_count, bool auto_repeat) {
    if (object_) object_->OnKeyDown(key);
    // The objects give the keys no meaning of their own: the paging keys scroll their cells.
    const bool rowsMove = scroll_bar_shown(ui::kSbVert) && scroll_bar(ui::kSbVert)->isEnabled();
    // The object has seen the key first; the base class then does the scrolling, also when there
    // is no object.
    View::on_key_down(key, repeat_count, auto_repeat);
    // Home and End take a grid's columns along with its rows: to its first or its last cell.
    if (object_ && object_->HomeEndTakeBothBars() && rowsMove && (key == ui::kVkHome || key == ui::kVkEnd)) {
        // The rows have been moved by the base class; only the columns are left, and only if their
        // bar exists, is shown and is enabled.
        ui::ScrollBar* columns = scroll_bar(ui::kSbHorz);
        if (columns && scroll_bar_shown(ui::kSbHorz) && columns->isEnabled())
            columns->scroll(key == ui::kVkHome ? ui::kSbTop : ui::kSbBottom);
    }
}

void CViewGeneral::on_scroll(int bar, int code, int position) {
    if (!object_) return;
    if (bar == ui::kSbVert) object_->OnVScroll(code, position);
    if (bar == ui::kSbHorz) object_->OnHScroll(code, position);
}

bool CViewGeneral::on_prepare_printing(ui::PrintInfo& info) {
    (void)info;
    // Taken once before the first page, so on_print paints from this picture whatever page it is
    // asked for.
    if (object_) picture_.Capture([this] { return Picture(); });
    return true;
}

void CViewGeneral::on_print(ui::Dc& dc, int page) {
    (void)page;
    on_draw(dc);
}

void CViewGeneral::on_end_printing() { picture_.Release(); }

void CViewGeneral::OnEditCopy() {
    if (object_) picture_.CopyToClipboard([this] { return Picture(); });
}

bool CViewGeneral::OnFileSaveAs() {
    // False covers a missing object as well as a save that was cancelled or failed.
    return object_ && SavePictureAsBmp(DibToBlock(Picture()), session_, bitmapDir_);
}

// Copy and Save As count as handled even when there is no object or the save is cancelled. Another
// id must be in the map and be accepted by the object; false leaves it unhandled by this view.
bool CViewGeneral::on_command(int id) {
    switch (id) {
        case ui::kIdEditCopy: OnEditCopy(); return true;
        case ui::kIdFileSaveAs: OnFileSaveAs(); return true;
        default: break;
    }
    if (!map_.commands.count(id) || !object_ || !object_->Handles(id)) return false;
    object_->OnCommand(id);
    return true;
}

bool CViewGeneral::on_update_command(int id, ui::CommandState& state) {
    if (id == ui::kIdEditCopy || id == ui::kIdFileSaveAs) {
        state.enabled = true;
        return true;
    }
    const bool command = map_.commands.count(id) != 0;
    // An id may be listed for updates alone; it then skips the Handles check, which concerns
    // commands only.
    if (!map_.updates.count(id) && !command) return false;
    // A command of the map the object does not carry out is no command of this view.
    if (command && !(object_ && object_->Handles(id))) return false;
    // Enabled is set first, so that OnUpdateCommand can still switch it off.
    state.enabled = true;
    if (object_ && map_.updates.count(id)) object_->OnUpdateCommand(id, state);
    return true;
}

}  // namespace korva::gui

// A view: a window showing its document. It draws into a backing image of its client area's size,
// so it can draw outside paint events, scroll by bands and be captured; paint events only copy the
// image. It hears the mouse (moves without a button too), the keys with their auto-repeat, its
// activation and its own scroll bars, which stand beside the client area. Unless a view gives
// them its own meaning, the wheel (over the view or over its bars) and the paging and arrow keys
// take its bars' steps, heard as those bars' scroll codes.
#pragma once

#include <QWidget>
#include <memory>

#include "platform/ui/core/command_state.h"
#include "platform/ui/core/input_codes.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ui {

class Document;
class ScrollBar;

// The pages of a print job or preview, as the view sets them before it starts.
struct PrintInfo {
    int first_page = 1;
    int last_page = 1;
    bool preview = false;
};

class View : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    explicit View(Document& document, QWidget* parent = nullptr);
    ~View() override;

    Document& document() const { return document_; }
    // Draws the whole view through the device context (the backing image, a printer page).
    virtual void on_draw(Dc& dc) = 0;
    // The document changed (hint says how); the default redraws.
    virtual void on_update(View* sender, long hint);
    virtual void on_initial_update() { on_update(nullptr, 0); }
    // A click at a point of the view (device units).
    virtual void on_click(int x, int y) { (void)x, (void)y; }

    // The mouse, at points of the client area; flags are the kMk* bits of the buttons held and
    // the modifiers. A press of the left button goes on to on_click unless overridden. The view
    // keeps the mouse from a press to its release, so a release outside it still arrives here.
    virtual void on_mouse_down(MouseButton button, int x, int y, unsigned flags);
    virtual void on_mouse_move(int x, int y, unsigned flags) { (void)x, (void)y, (void)flags; }
    virtual void on_mouse_up(MouseButton button, int x, int y, unsigned flags) {
        (void)button, (void)x, (void)y, (void)flags;
    }
    virtual void on_double_click(MouseButton button, int x, int y, unsigned flags) {
        (void)button, (void)x, (void)y, (void)flags;
    }
    // delta in kWheelDelta steps, positive away from the user; the default scrolls a line a notch.
    virtual void on_wheel(int delta, int x, int y, unsigned flags);
    // A sideways wheel (tilted, a touchpad's side move), delta positive to the left, or the wheel
    // over the horizontal bar; the default scrolls that bar a line a notch.
    virtual void on_sideways_wheel(int delta, int x, int y, unsigned flags);
    // A key (kVk* code, or an upper-case letter or digit) pressed; a held key repeats with
    // auto_repeat set. repeat_count: the presses this call stands for. The default scrolls by the
    // paging and arrow keys.
    virtual void on_key_down(int key, int repeat_count, bool auto_repeat);
    virtual void on_key_up(int key) { (void)key; }
    // The view became the active one (active) or stopped being it.
    virtual void on_activate_view(bool active, View* activated, View* deactivated) {
        (void)active, (void)activated, (void)deactivated;
    }
    // One of the view's scroll bars (kSbHorz, kSbVert) reports a code; the bar stays where it is
    // until the handler sets its position.
    virtual void on_scroll(int bar, int code, int position) { (void)bar, (void)code, (void)position; }

    // Printing and preview: the view sets its pages (false: do not start), may count them again
    // on the printer's context once it is made, draws each page on the printer's or the
    // preview's context, and hears when the job or the preview ends.
    virtual bool on_prepare_printing(PrintInfo& info) { (void)info; return true; }
    virtual void on_begin_printing(const Dc& dc, PrintInfo& info) { (void)dc, (void)info; }
    // The default page is the view's picture (print_picture).
    virtual void on_print(Dc& dc, int page) { (void)page; print_picture(dc); }
    virtual void on_end_printing() {}
    virtual void on_end_print_preview() { on_end_printing(); }

    // The view drawn at its size on the screen and stretched onto the page, to its width less 2
    // in the window's proportions (to its height when that is the tighter): text and lines keep
    // their share of the picture instead of shrinking to the printer's pixels.
    void print_picture(Dc& page);

    // Redraws the backing image now and schedules the copy to the screen.
    void redraw();
    RasterDc& backing();
    Dib capture() { return backing().to_dib(); }
    // A redraw later, from the event loop; several requests before it give one redraw, and
    // none comes once the view is gone.
    void invalidate();
    bool invalidate_pending() const { return invalidate_pending_; }
    // Moves the pixels of the backing image inside band (the whole client area when null) by
    // (dx, dy) and schedules the copy to the screen. The strip the move uncovers keeps its old
    // pixels for the caller to draw; it is returned (empty when nothing is uncovered).
    Rect scroll_window(int dx, int dy, const Rect* band = nullptr);

    // Scroll bars beside the client area, by kSbHorz or kSbVert. A range of no size (maximum
    // not above minimum) leaves the bar greyed; positions are kept within the range.
    void show_scroll_bar(int bar, bool show = true);
    bool scroll_bar_shown(int bar) const;
    void set_scroll_range(int bar, int minimum, int maximum);
    // The range, with the bar shown only while the range lets it move: a view that shows all it
    // holds that way has no bar.
    void set_needed_scroll_range(int bar, int minimum, int maximum);
    void set_scroll_page(int bar, int page);
    void set_scroll_pos(int bar, int position);
    int scroll_pos(int bar) const;
    ScrollBar* scroll_bar(int bar) const;  // null for another number
    // The steps of the bars as the wheel and the keys take them, each reported to on_scroll with
    // the bar's position as its arrows report it: a line a wheel notch (partial turns gather), a
    // page, line or end by a paging or arrow key (key_scroll_step). Only a shown bar with a range
    // moves; a view that gives those keys or the wheel another meaning calls these for the rest.
    void scroll_by_key(int key, int repeat_count);
    void scroll_by_wheel(int delta, bool sideways, unsigned flags);
    // The whole wheel notches a turn of delta completes on a bar (kSbHorz, kSbVert), with what
    // the partial turns before it left (take_wheel_notches).
    int wheel_notches(int bar, int delta);
    int client_width() const;
    int client_height() const;

    // The mouse cursor's position in client coordinates, and putting it there.
    Point cursor_pos() const;
    void set_cursor_pos(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place_scroll_bars();
    // A wheel event over the view or, over_bar, over one of its bars (kSbHorz, kSbVert).
    void hear_wheel(const QWheelEvent& event, int over_bar);

    Document& document_;
    std::unique_ptr<RasterDc> backing_;
    ScrollBar* bars_[2] = {nullptr, nullptr};  // by kSbHorz, kSbVert
    bool invalidate_pending_ = false;
    int wheel_rest_[2] = {0, 0};  // by kSbHorz, kSbVert: partial wheel turns not yet a notch
};

}  // namespace korva::ui

// The controls of one window built from a template, reached by id, and what they report to the
// window's owner. Modal dialogs, form views, dialog bars and modeless windows all hold one, so
// every kind of control behaves the same wherever it sits.
// Lists and combos keep a number with each item (its item data); owner-drawn ones have no text of
// their own and ask their owner to draw each item, to give the one item height and, when sorted,
// to compare two items' data.
#pragma once

#include <QObject>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/core/draw_item.h"
#include "platform/ui/qt/dialog_template.h"
#include "platform/ui/qt/scripted_responder.h"

class QWidget;

namespace korva::ui {

class Dc;
class ScrollBar;

// What a control tells its owner.
enum class Notice {
    kClicked,           // a button, radio or check box was clicked
    kDoubleClicked,     // an item of a list was double-clicked
    kSelectionChanged,  // the selection of a list or combo changed
    kEditChanged,       // the text of an edit changed
    kFocusLost,         // an edit lost the keyboard focus
    kRightClicked,      // the right button went down over a list
};

struct ControlNotice {
    int control_id = 0;
    Notice kind = Notice::kClicked;
    int item = -1;  // the list item concerned (under the pointer for clicks), -1 for none
    Point at = {};  // the pointer in the control's coordinates, for clicks
};

// The window that owns a set of controls. Every hook has a default that does nothing.
class ControlOwner {
public:
    virtual ~ControlOwner() = default;
    // A button clicked or a selection changed.
    virtual void on_control(int id) { (void)id; }
    // Every notice, heard before on_control.
    virtual void on_notice(const ControlNotice& notice) { (void)notice; }
    // A push button was pressed: dialogs end on OK and Cancel; others hear on_control.
    virtual void on_button(int id) { on_control(id); }
    // An owner-drawn control needs drawing: the record says which, why, its state and where.
    virtual void on_draw_item(const DrawItem& item) { (void)item; }
    // The item height of an owner-drawn list or combo in pixels; 0 keeps the text height.
    virtual int on_measure_item(int id) { (void)id; return 0; }
    // The order of two items of a sorted owner-drawn list or combo by their data: < 0, 0, > 0.
    virtual int on_compare_item(int id, std::uintptr_t a, std::uintptr_t b) {
        (void)id;
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // A scroll bar reports a scroll code (kSb*) and the bar's or the thumb's position.
    virtual void on_scroll(int id, int code, int position) { (void)id, (void)code, (void)position; }
};

class ControlSet : public QObject {
public:
    ControlSet(QWidget& window, ControlOwner& owner);
    ~ControlSet() override;

    // Lays the template's controls out on the window (control_placement.h) and returns the
    // window's size in pixels.
    Size build(const DialogTemplate& layout);
    const DialogTemplate& layout() const { return layout_; }
    // The controls in the template's order (statics without an id too), and the window's size
    // build() gave.
    const std::vector<QWidget*>& in_template_order() const { return in_order_; }
    Size window_size() const { return window_size_; }

    // Controls by id (null when the template has no such control).
    QWidget* control(int id) const;
    std::vector<int> ids() const;
    std::string text(int id) const;
    void set_text(int id, const std::string& text);
    bool checked(int id) const;
    void set_checked(int id, bool on);
    void enable(int id, bool on);
    void show(int id, bool visible);
    bool visible(int id) const;  // not hidden (true also while the window itself is hidden)
    // Gives the control the focus; owner-drawn buttons are drawn for the change, and an edit
    // that had it reports kFocusLost.
    void set_focus(int id);
    // Owner-drawn buttons: drawn whole now, and a context on the button's image (null for others).
    void redraw_control(int id);
    Dc* control_dc(int id);
    void redraw_owner_buttons();
    ScrollBar* scroll_bar(int id) const;

    // Items of lists and combos. add_item appends (or sorts in); each returns the item's index.
    int add_item(int id, const std::string& text, std::uintptr_t data = 0);
    int insert_item(int id, int index, const std::string& text, std::uintptr_t data = 0);
    bool delete_item(int id, int index);
    void reset_content(int id);
    int item_count(int id) const;
    std::string item_text(int id, int index) const;
    std::uintptr_t item_data(int id, int index) const;  // 0 for no such item
    bool set_item_data(int id, int index, std::uintptr_t data);
    std::vector<int> selection(int id) const;
    void select(int id, const std::vector<int>& items);
    // The item at a point of the list (control coordinates), -1 for none; an item's rectangle.
    int item_from_point(int id, int x, int y) const;
    Rect item_rect(int id, int index) const;
    // Draws one item of an owner-drawn list again now.
    void redraw_item(int id, int index);

    // As the user: a push button is pressed, a radio chosen, a check box toggled.
    void click(int id);
    // As the user: an item of a list double-clicked (selected first, as the first click does).
    void double_click(int id, int item);
    // A scripted action, as the user would do it.
    void play(const ControlAction& action);
    void play(const std::vector<ControlAction>& actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* make(const ControlTemplate& c);
    void notify(const ControlNotice& notice, bool also_control);

    QWidget& window_;
    ControlOwner& owner_;
    DialogTemplate layout_;
    std::vector<QWidget*> in_order_;
    Size window_size_;
    std::map<int, QWidget*> controls_;
    std::map<int, bool> sorted_;
    std::map<const QObject*, int> ids_;
    int focused_edit_ = 0;
};

}  // namespace korva::ui

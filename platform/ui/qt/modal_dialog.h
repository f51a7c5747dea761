// Modal dialogs laid out from a template: a template id, a caption, and controls by id placed
// in dialog units (a unit is a quarter of the average character width across, an eighth of the
// font height down). Statics, push buttons, radios, check boxes, edits, combos, single or
// extended list boxes and spins are reached by id; OK and Cancel end the dialog; ID_HELP goes to
// the main window. With a scripted responder the answer queued for the template id is played
// instead of waiting for input.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/core/draw_item.h"
#include "platform/ui/core/gdi_types.h"
#include "platform/ui/qt/ui_session.h"

class QWidget;

namespace korva::ui {

class ScrollBar;

enum class ControlKind { Static, Button, OwnerButton, Radio, Check, Edit, Combo, List, ExtendedList, Spin, ScrollBar };

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;
    Rect units;  // in dialog units
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width_units = 200, height_units = 100;
    std::vector<ControlTemplate> controls;
};

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    ModalDialog(UiSession& session, DialogTemplate layout, QWidget* parent = nullptr);
    ~ModalDialog() override;

    int do_modal();  // kIdOk or kIdCancel

    // Controls by id (null when the template has no such control).
    QWidget* control(int id) const;
    std::string text(int id) const;
    void set_text(int id, const std::string& text);
    void add_item(int id, const std::string& item);  // combos and list boxes
    std::vector<int> selection(int id) const;
    void select(int id, const std::vector<int>& items);
    bool checked(int id) const;
    void set_checked(int id, bool on);
    void enable(int id, bool on);
    void click(int id);
    // Gives the control the focus; owner-drawn buttons are drawn for the change.
    void set_focus(int id);
    // Owner-drawn buttons: drawn whole now, and a context on the button's image for drawing
    // outside a draw-item call (null for other controls).
    void redraw_control(int id);
    Dc* control_dc(int id);
    // Scroll bars (vertical unless the template makes them wider than tall); null for others.
    ScrollBar* scroll_bar(int id) const;

    // Hooks of the dialog's own code.
    virtual void on_init_dialog() {}
    virtual bool on_ok() { return true; }  // false keeps the dialog open
    virtual void on_cancel() {}
    virtual void on_control(int id) { (void)id; }  // a button clicked or a selection changed
    // An owner-drawn control needs drawing: the record says which, why, its state and where.
    virtual void on_draw_item(const DrawItem& item) { (void)item; }
    // A scroll bar reports a scroll code (kSb*) and the bar's or the thumb's position.
    virtual void on_scroll(int id, int code, int position) { (void)id, (void)code, (void)position; }

    // Where ID_HELP goes: the application's command target unless set otherwise.
    std::function<void(int)> send_to_main;

private:
    void build();
    void finish(int result);
    void play(const ControlAction& action);

    UiSession& session_;
    DialogTemplate layout_;
    std::map<int, QWidget*> controls_;
    int result_ = 2;
};

}  // namespace korva::ui

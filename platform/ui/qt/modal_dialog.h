// Modal dialogs laid out from a template (dialog_template.h). The controls are reached by id
// (control_set.h: statics, buttons, radios, check boxes, edits, combos, list boxes, owner-drawn
// lists and combos, spins, scroll bars); OK and Cancel end the dialog; ID_HELP goes to the main
// window. With a scripted responder the answer queued for the template id is played instead of
// waiting for input.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/core/draw_item.h"
#include "platform/ui/core/gdi_types.h"
#include "platform/ui/qt/control_set.h"
#include "platform/ui/qt/dialog_template.h"
#include "platform/ui/qt/ui_session.h"

class QWidget;

namespace korva::ui {

class ScrollBar;

class ModalDialog : public QDialog, public ControlOwner {
    Q_OBJECT
public:
    ModalDialog(UiSession& session, DialogTemplate layout, QWidget* parent = nullptr);
    ~ModalDialog() override;

    int do_modal();  // kIdOk or kIdCancel

    // Every operation on the controls (items and their data, show and hide, notices).
    ControlSet& controls() { return controls_; }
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

    // OK, Cancel and ID_HELP; other buttons go to on_control.
    void on_button(int id) override;
    // The button Return presses: the template's default one, else OK.
    int default_button() const { return default_button_; }

    // Where ID_HELP goes: the application's command target unless set otherwise.
    std::function<void(int)> send_to_main;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(int result);
    // The dialog shown for a user, or its scripted answer played.
    int show_or_play();
    // The focus on the first control that takes it, unless the dialog's start gave it one.
    void focus_first_control();

    UiSession& session_;
    DialogTemplate layout_;
    ControlSet controls_;
    int result_ = 2;
    int default_button_ = 1;
};

}  // namespace korva::ui

// Modal dialogs from templates, and the scripted playing of their answers.
#include "platform/ui/qt/modal_dialog.h"

#include <QPointer>

#include "platform/ui/core/command_ids.h"

namespace korva::ui {

ModalDialog::ModalDialog(UiSession& session, DialogTemplate layout, QWidget* parent)
    : QDialog(parent), session_(session), layout_(std::move(layout)), controls_(*this, *this) {
    send_to_main = [this](int id) {
        if (session_.application) session_.application->on_command(id);
    };
    setWindowTitle(QString::fromStdString(layout_.caption));
    const Size size = controls_.build(layout_);
    resize(size.cx, size.cy);
}

ModalDialog::~ModalDialog() = default;

QWidget* ModalDialog::control(int id) const { return controls_.control(id); }
std::string ModalDialog::text(int id) const { return controls_.text(id); }
void ModalDialog::set_text(int id, const std::string& text) { controls_.set_text(id, text); }
void ModalDialog::add_item(int id, const std::string& item) { controls_.add_item(id, item); }
std::vector<int> ModalDialog::selection(int id) const { return controls_.selection(id); }
void ModalDialog::select(int id, const std::vector<int>& items) { controls_.select(id, items); }
bool ModalDialog::checked(int id) const { return controls_.checked(id); }
void ModalDialog::set_checked(int id, bool on) { controls_.set_checked(id, on); }
void ModalDialog::enable(int id, bool on) { controls_.enable(id, on); }
void ModalDialog::set_focus(int id) { controls_.set_focus(id); }
void ModalDialog::redraw_control(int id) { controls_.redraw_control(id); }
Dc* ModalDialog::control_dc(int id) { return controls_.control_dc(id); }
ScrollBar* ModalDialog::scroll_bar(int id) const { return controls_.scroll_bar(id); }

void ModalDialog::click(int id) {
    // OK, Cancel and Help end or leave the dialog even when the template has no such button.
    if (id == kIdOk || id == kIdCancel || id == kIdHelp) on_button(id);
    else controls_.click(id);
}

void ModalDialog::on_button(int id) {
    try {
        if (id == kIdOk) {
            if (on_ok()) finish(kIdOk);
        } else if (id == kIdCancel) {
            on_cancel();
            finish(kIdCancel);
        } else if (id == kIdHelp) {
            if (send_to_main) send_to_main(kIdHelp);
        } else {
            on_control(id);
        }
    } catch (...) {
        // No exception may leave a slot.
    }
}

void ModalDialog::finish(int result) {
    result_ = result;
    if (isVisible()) done(result);
}

int ModalDialog::do_modal() {
    result_ = kIdCancel;
    on_init_dialog();
    if (!session_.responder) {
        exec();
        return result_;
    }
    DialogAnswer answer;
    if (!session_.responder->next_dialog(layout_.id, answer)) return kIdCancel;
    // The dialog is not shown, so its owner-drawn buttons get the first paint's drawing here.
    controls_.redraw_owner_buttons();
    // An action may end the dialog (the rest of the answer is then not played), or its handler
    // may destroy it with its parent window: nothing of it is touched after that.
    constexpr int kNotEnded = 0;
    result_ = kNotEnded;
    const QPointer<ModalDialog> alive(this);
    for (const ControlAction& a : answer.actions) {
        controls_.play(a);
        if (!alive) return kIdCancel;
        if (result_ != kNotEnded) return result_;
    }
    click(answer.result);
    if (!alive) return kIdCancel;
    return result_ == kNotEnded ? kIdCancel : result_;
}

}  // namespace korva::ui

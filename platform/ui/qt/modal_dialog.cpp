// Modal dialogs from templates, and the scripted playing of their answers.
#include "platform/ui/qt/modal_dialog.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/focus_return.h"
#include "platform/ui/qt/vector_registers.h"

namespace korva::ui {

ModalDialog::ModalDialog(UiSession& session, DialogTemplate layout, QWidget* parent)
    : QDialog(parent), session_(session), layout_(std::move(layout)), controls_(*this, *this) {
    send_to_main = [this](int id) {
        if (session_.application) session_.application->on_command(id);
    };
    setWindowTitle(QString::fromStdString(layout_.caption));
    const Size size = controls_.build(layout_);
    resize(size.cx, size.cy);
    default_button_ = kIdOk;
    for (const ControlTemplate& c : layout_.controls)
        if (c.style & kCtlDefault) {
            default_button_ = c.id;
            break;
        }
    if (auto* button = qobject_cast<QPushButton*>(control(default_button_))) button->setDefault(true);
}

void ModalDialog::focus_first_control() {
    if (focusWidget()) return;
    const std::vector<QWidget*>& made = controls_.in_template_order();
    for (std::size_t i = 0; i < made.size() && i < layout_.controls.size(); ++i) {
        const ControlKind kind = layout_.controls[i].kind;
        // Texts and frames are no stops of the tab order.
        if (kind == ControlKind::Static || kind == ControlKind::GroupBox) continue;
        if (made[i]->isHidden() || !made[i]->isEnabled() || made[i]->focusPolicy() == Qt::NoFocus) continue;
        set_focus(layout_.controls[i].id);
        return;
    }
}

void ModalDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() | Qt::KeypadModifier) == Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (!enter || !plain) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    QWidget* button = control(default_button_);
    if (!button) {
        click(default_button_);  // OK still ends the dialog when the template has no such button
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(button); b && !b->isHidden() && b->isEnabled()) b->click();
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
    const int result = show_or_play();
    // What the dialog ran (the window system's libraries) may leave the wide registers in use.
    clear_upper_vector_halves();
    return result;
}

int ModalDialog::show_or_play() {
    result_ = kIdCancel;
    on_init_dialog();
    if (!session_.responder) {
        // Shown for a user: the keyboard starts at the first stop. A scripted answer needs no focus.
        focus_first_control();
        const FocusReturn focus_back;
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

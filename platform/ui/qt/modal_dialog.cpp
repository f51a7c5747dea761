// Modal dialogs from templates, and the scripted playing of their answers.
#include "platform/ui/qt/modal_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/owner_drawn_button.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::ui {
namespace {

QRect pixels_of(const Rect& units, int base_x, int base_y) {
    return QRect(units.left * base_x / 4, units.top * base_y / 8, units.width() * base_x / 4,
                 units.height() * base_y / 8);
}

}  // namespace

ModalDialog::ModalDialog(UiSession& session, DialogTemplate layout, QWidget* parent)
    : QDialog(parent), session_(session), layout_(std::move(layout)) {
    send_to_main = [this](int id) {
        if (session_.application) session_.application->on_command(id);
    };
    build();
}

ModalDialog::~ModalDialog() = default;

void ModalDialog::build() {
    setWindowTitle(QString::fromStdString(layout_.caption));
    const QFontMetrics metrics(font());
    const int base_x = std::max(1, metrics.averageCharWidth()), base_y = std::max(1, metrics.height());
    resize(layout_.width_units * base_x / 4, layout_.height_units * base_y / 8);
    for (const ControlTemplate& c : layout_.controls) {
        const QString text = QString::fromStdString(c.text);
        QWidget* w = nullptr;
        const int id = c.id;
        switch (c.kind) {
            case ControlKind::Static: w = new QLabel(text, this); break;
            case ControlKind::Button: {
                auto* b = new QPushButton(text, this);
                connect(b, &QPushButton::clicked, this, [this, id] { click(id); });
                w = b;
                break;
            }
            case ControlKind::OwnerButton: {
                auto* b = new OwnerDrawnButton(id, this);
                b->setText(text);
                b->on_draw_item = [this](const DrawItem& item) { on_draw_item(item); };
                connect(b, &QAbstractButton::clicked, this, [this, id] { click(id); });
                w = b;
                break;
            }
            case ControlKind::Radio: {
                auto* r = new QRadioButton(text, this);
                connect(r, &QRadioButton::clicked, this, [this, id] { on_control(id); });
                w = r;
                break;
            }
            case ControlKind::Check: w = new QCheckBox(text, this); break;
            case ControlKind::Edit: w = new QLineEdit(text, this); break;
            case ControlKind::Combo: {
                auto* combo = new QComboBox(this);
                connect(combo, &QComboBox::currentIndexChanged, this, [this, id] { on_control(id); });
                w = combo;
                break;
            }
            case ControlKind::List:
            case ControlKind::ExtendedList: {
                auto* list = new QListWidget(this);
                list->setSelectionMode(c.kind == ControlKind::List ? QAbstractItemView::SingleSelection
                                                                   : QAbstractItemView::ExtendedSelection);
                connect(list, &QListWidget::itemSelectionChanged, this, [this, id] { on_control(id); });
                w = list;
                break;
            }
            case ControlKind::Spin: w = new QSpinBox(this); break;
            case ControlKind::ScrollBar: {
                auto* bar = new ScrollBar(c.units.width() > c.units.height() ? Qt::Horizontal : Qt::Vertical, this);
                bar->on_scroll = [this, id](int code, int position) { on_scroll(id, code, position); };
                w = bar;
                break;
            }
        }
        w->setGeometry(pixels_of(c.units, base_x, base_y));
        controls_[c.id] = w;
    }
}

QWidget* ModalDialog::control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

std::string ModalDialog::text(int id) const {
    QWidget* w = control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* s = qobject_cast<QSpinBox*>(w)) return std::to_string(s->value());
    return "";
}

void ModalDialog::set_text(int id, const std::string& text) {
    QWidget* w = control(id);
    const QString t = QString::fromStdString(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(t.toInt());
}

void ModalDialog::add_item(int id, const std::string& item) {
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) c->addItem(QString::fromStdString(item));
    else if (auto* l = qobject_cast<QListWidget*>(w)) l->addItem(QString::fromStdString(item));
}

std::vector<int> ModalDialog::selection(int id) const {
    QWidget* w = control(id);
    std::vector<int> out;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->currentIndex() >= 0) out.push_back(c->currentIndex());
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected()) out.push_back(i);
    }
    return out;
}

void ModalDialog::select(int id, const std::vector<int>& items) {
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(items.empty() ? -1 : items.front());
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->clearSelection();
        for (int i : items)
            if (i >= 0 && i < l->count()) l->item(i)->setSelected(true);
    }
}

bool ModalDialog::checked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b && b->isChecked();
}

void ModalDialog::set_checked(int id, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(control(id))) b->setChecked(on);
}

void ModalDialog::enable(int id, bool on) {
    if (QWidget* w = control(id)) w->setEnabled(on);
}

void ModalDialog::click(int id) {
    try {
        if (id == kIdOk) {
            if (on_ok()) finish(kIdOk);
        } else if (id == kIdCancel) {
            on_cancel();
            finish(kIdCancel);
        } else if (id == kIdHelp) {
            if (send_to_main) send_to_main(kIdHelp);
        } else {
            if (auto* r = qobject_cast<QRadioButton*>(control(id))) r->setChecked(true);
            on_control(id);
        }
    } catch (...) {
        // No exception may leave a slot.
    }
}

void ModalDialog::set_focus(int id) {
    QWidget* w = control(id);
    if (!w) return;
    w->setFocus();
    // A hidden dialog gets no focus events, so the owner-drawn buttons are told here.
    for (auto& [other_id, other] : controls_)
        if (auto* b = qobject_cast<OwnerDrawnButton*>(other); b && other_id != id) b->set_focused(false);
    if (auto* b = qobject_cast<OwnerDrawnButton*>(w)) b->set_focused(true);
}

void ModalDialog::redraw_control(int id) {
    if (auto* b = qobject_cast<OwnerDrawnButton*>(control(id))) b->redraw();
}

Dc* ModalDialog::control_dc(int id) {
    auto* b = qobject_cast<OwnerDrawnButton*>(control(id));
    return b ? &b->window_dc() : nullptr;
}

ScrollBar* ModalDialog::scroll_bar(int id) const { return qobject_cast<ScrollBar*>(control(id)); }

void ModalDialog::play(const ControlAction& a) {
    switch (a.kind) {
        case ControlAction::Kind::SetText: set_text(a.control_id, a.text); break;
        case ControlAction::Kind::Select: select(a.control_id, a.items); break;
        case ControlAction::Kind::Check: set_checked(a.control_id, !a.items.empty() && a.items[0]); break;
        case ControlAction::Kind::Scroll:
            if (ScrollBar* bar = scroll_bar(a.control_id))
                for (int code : a.items) bar->scroll(code);
            break;
        case ControlAction::Kind::Click:
            if (auto* b = qobject_cast<OwnerDrawnButton*>(control(a.control_id))) {
                // Pressed and released as by the mouse, so its owner draws the selection.
                set_focus(a.control_id);
                b->click();
            } else {
                click(a.control_id);
            }
            break;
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
    for (auto& [id, w] : controls_)
        if (auto* b = qobject_cast<OwnerDrawnButton*>(w)) b->redraw();
    // An action may end the dialog (the rest of the answer is then not played), or its handler
    // may destroy it with its parent window: nothing of it is touched after that.
    constexpr int kNotEnded = 0;
    result_ = kNotEnded;
    const QPointer<ModalDialog> alive(this);
    for (const ControlAction& a : answer.actions) {
        play(a);
        if (!alive) return kIdCancel;
        if (result_ != kNotEnded) return result_;
    }
    click(answer.result);
    if (!alive) return kIdCancel;
    return result_ == kNotEnded ? kIdCancel : result_;
}

}  // namespace korva::ui

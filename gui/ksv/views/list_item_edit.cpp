#include "gui/ksv/views/list_item_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace korva::ksv {

CListItemEdit::CListItemEdit(QWidget* parent, const QRect& rect, const std::string& text, Accepted accepted)
    : QLineEdit(parent), accepted_(std::move(accepted)) {
    setFont(parent->font());
    setFrame(true);
    setGeometry(rect);
    setText(QString::fromStdString(text));
    selectAll();
    show();
    setFocus(Qt::OtherFocusReason);
    grabMouse();
}

CListItemEdit::~CListItemEdit() {
    if (QWidget::mouseGrabber() == this) releaseMouse();
}

void CListItemEdit::Finish(bool accept) {
    if (finished_) return;
    finished_ = true;
    if (QWidget::mouseGrabber() == this) releaseMouse();
    hide();
    if (accept && accepted_) {
        // The owner applies the text after this event, as a posted message would be.
        const std::string text = this->text().toStdString();
        QTimer::singleShot(0, parentWidget(), [accepted = accepted_, text] { accepted(text); });
    }
    deleteLater();
}

void CListItemEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab: Finish(true); return;
        case Qt::Key_Escape: Finish(false); return;
        default: QLineEdit::keyPressEvent(event);
    }
}

void CListItemEdit::mousePressEvent(QMouseEvent* event) {
    // The editor holds the mouse: a press outside it ends the editing with its text.
    if (!rect().contains(event->position().toPoint())) {
        Finish(true);
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CListItemEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Finish(true);
}

bool CListItemEdit::focusNextPrevChild(bool next) {
    (void)next;
    // Tab reaches keyPressEvent only when the focus chain does not take it first.
    Finish(true);
    return true;
}

}  // namespace korva::ksv

// Hyperlink statics: the colouring of text statics, the hand cursor and the click.
#include "gui/shared/dialogs/static_link.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/message_beep.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

// Taking target by value lets the string be moved into link. Label and session stay null until
// SubclassDlgItem succeeds.
CStaticLink::CStaticLink(std::string target, bool deleteOnDestroy)
    : link(std::move(target)), deleteOnDestroy_(deleteOnDestroy) {}

bool CStaticLink::SubclassDlgItem(int id, korva::ui::ModalDialog& dialog, korva::ui::UiSession& session) {
    auto* label = qobject_cast<QLabel*>(dialog.control(id));
    if (!label) return false;
    label_ = label;
    session_ = &session;
    // Qt deletes a child with its parent, so a link made this way must come from new; otherwise
    // its owner has to delete it.
    if (deleteOnDestroy_) setParent(label);
    // Clicks reach this object only through the filter, as the label itself is not subclassed.
    label->installEventFilter(this);
    // The hand is the layer's own cursor, always there.
    korva::ui::set_widget_cursor(*label, korva::ui::CursorKind::kHand);
    Colour();
    return true;
}

bool CStaticLink::IsTextStatic() const { return label_ && label_->pixmap().isNull(); }

void CStaticLink::Colour() {
    // Also covers a link not yet attached, since IsTextStatic is false without a label.
    if (!IsTextStatic()) return;
    QFont font = label_->font();
    font.setUnderline(true);
    label_->setFont(font);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(korva::ui::red_of(color_), korva::ui::green_of(color_), korva::ui::blue_of(color_)));
    label_->setPalette(palette);
    label_->update();
}

void CStaticLink::OnLButtonDown() {
    if (!label_) return;
    // The label's text is stored in link.text, so later clicks find a target there and no longer
    // consult the label.
    if (link.text.empty()) link.text = label_->text().toStdString();
    if (link.text.empty()) return;
    // Results up to 32 mean failure, as with ShellExecute; the link then keeps its current colour.
    if (link.Open() <= 32) {
        if (session_) korva::ui::message_beep(*session_);
        return;
    }
    color_ = kLinkVisited;
    Colour();
}

bool CStaticLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        try {
            OnLButtonDown();
        } catch (...) {
            // No exception may leave the event loop's call.
        }
        // The press is consumed whether or not the link opened, so the label does not handle it
        // too.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace korva::gui

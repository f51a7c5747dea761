// Test kit over the toolkit's event delivery.
#include "platform/ui/qt/test_kit.h"

#include <QApplication>
#include <QMouseEvent>

#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {

bool send_command(MainFrame& frame, int id) { return frame.send_command(id); }

void click_at(View& view, int x, int y) {
    const QPointF at(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

Dib grab_view(View& view) { return view.capture(); }

void process_events() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace korva::ui

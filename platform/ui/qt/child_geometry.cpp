// Child window geometry.
#include "platform/ui/qt/child_geometry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/pane_frames.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {

Rect child_area(const MainFrame& frame) {
    const auto* mdi = frame.findChild<QMdiArea*>();
    if (!mdi) return {};
    return {0, 0, mdi->viewport()->width(), mdi->viewport()->height()};
}

bool set_child_geometry(View& view, const Rect& rect) {
    QMdiSubWindow* child = child_window_of(&view);
    if (!child) return false;
    child->setGeometry(rect.left, rect.top, rect.width(), rect.height());
    return true;
}

SplitPanes* split_panes_of(View& view) {
    for (QWidget* w = view.parentWidget(); w; w = w->parentWidget())
        if (auto* panes = qobject_cast<SplitPanes*>(w)) return panes;
    return nullptr;
}

int pane_index_of(SplitPanes& panes, View& view) {
    for (int i = 0; i < panes.pane_count(); ++i) {
        QWidget* pane = panes.pane(i);
        if (pane == &view || (pane && pane->isAncestorOf(&view))) return i;
    }
    return -1;
}

}  // namespace korva::ui

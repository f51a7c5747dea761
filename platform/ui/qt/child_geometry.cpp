// Child window geometry.
#include "platform/ui/qt/child_geometry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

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

void place_new_child(QMdiArea& area, QMdiSubWindow& child) {
    const QSize room = area.viewport()->size();
    const int step = std::max(child.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &child), 8);
    QPoint at(0, 0);
    const auto taken = [&](const QPoint& corner) {
        for (QMdiSubWindow* other : area.subWindowList())
            if (other != &child && other->isVisible() && !other->isMinimized() && other->pos() == corner) return true;
        return false;
    };
    while (taken(at)) {
        at += QPoint(step, step);
        // Past the area's middle the cascade starts again at the top left.
        if (at.x() > room.width() / 2 || at.y() > room.height() / 2) {
            at = QPoint(0, 0);
            break;
        }
    }
    child.move(at);
    keep_inside(area, child);
}

void keep_inside(QMdiArea& area, QMdiSubWindow& child) {
    if (child.isMaximized() || child.isMinimized()) return;
    const QSize room = area.viewport()->size();
    if (room.width() <= 0 || room.height() <= 0) return;
    const QRect r = child.geometry();
    const int w = std::min(r.width(), room.width()), h = std::min(r.height(), room.height());
    const int x = std::clamp(r.x(), 0, room.width() - w), y = std::clamp(r.y(), 0, room.height() - h);
    if (QRect(x, y, w, h) != r) child.setGeometry(x, y, w, h);
}

void fit_tab_rows(QMdiArea& area, QMdiSubWindow& child) {
    int missing = 0;
    for (const TabbedPanes* tabs : child.findChildren<TabbedPanes*>())
        missing = std::max(missing, tabs->tab_row_needed() - tabs->tab_row_width());
    if (missing > 0 && !child.isMaximized()) child.resize(child.width() + missing, child.height());
    keep_inside(area, child);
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

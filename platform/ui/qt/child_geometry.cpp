// Child window geometry.
#include "platform/ui/qt/child_geometry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/core/tile_lengths.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/pane_frames.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {
namespace {

// The default child takes this share (in per cent) of the area each way.
constexpr int kDefaultShare = 75;

int cascade_step(const QMdiSubWindow& child) {
    // The minimum of 8 keeps the step above zero whatever the style reports; with a step of 0 the
    // search in place_new_child would stay on the same taken corner forever.
    return std::max(child.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &child), 8);
}

// Hidden and minimized children take no part in arranging. Creation order keeps a window's place
// in the tiling the same whichever window is active.
std::vector<QMdiSubWindow*> shown_children(const QMdiArea& area) {
    std::vector<QMdiSubWindow*> out;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::CreationOrder))
        if (child->isVisible() && !child->isMinimized()) out.push_back(child);
    return out;
}

// Before the frame first shows, its layout has not yet given the area its size.
QSize room_of(QMdiArea& area) {
    if (!area.isVisible())
        if (QLayout* layout = area.window()->layout()) layout->activate();
    return area.viewport()->size();
}

}  // namespace

// In viewport coordinates, the same that child positions use, hence the origin at 0, 0. A frame
// without an MDI area gives an empty rectangle.
Rect child_area(const MainFrame& frame) {
    const auto* mdi = frame.findChild<QMdiArea*>();
    if (!mdi) return {};
    return {0, 0, mdi->viewport()->width(), mdi->viewport()->height()};
}

// Walks down the diagonal to the first corner where no other shown window starts. With a step of
// 24 and windows at (0, 0) and (24, 24), the new one goes to (48, 48).
void place_new_child(QMdiArea& area, QMdiSubWindow& child) {
    const QSize room = area.viewport()->size();
    const int step = cascade_step(child);
    QPoint at(0, 0);
    const auto taken = [&](const QPoint& corner) {
        for (QMdiSubWindow* other : area.subWindowList())
            if (other != &child && !other->isHidden() && !other->isMinimized() && other->pos() == corner) return true;
        return false;
    };
    while (taken(at)) {
        at += QPoint(step, step);
        // Past the area's middle the cascade starts again at the top left.
        if (at.x() > room.width() / 2 || at.y() > room.height() / 2) {
            at = QPoint(0, 0);
            // The top left is used even if taken; going on with the search would run over the same
            // taken corners without end.
            break;
        }
    }
    child.move(at);
    keep_inside(area, child);
}

QSize default_child_size(QMdiArea& area, const QMdiSubWindow& child) {
    const QSize room = room_of(area);
    const QSize share(room.width() * kDefaultShare / 100, room.height() * kDefaultShare / 100);
    // The order matters: the minimum may enlarge the share, but the room has the last word. In a
    // room 1000 wide the share is 750; a minimum of 900 gives 900, and one of 1200 gives 1000.
    return share.expandedTo(child.minimumSizeHint()).boundedTo(room);
}

void cascade_children(QMdiArea& area) {
    const QSize room = room_of(area);
    // Each window in front of the one before it, so that every title bar shows; the active one
    // comes last, in front of all.
    std::vector<QMdiSubWindow*> children = shown_children(area);
    QMdiSubWindow* active = area.activeSubWindow();
    // Stable, so the others keep their creation order. With no active window nothing is moved.
    std::stable_partition(children.begin(), children.end(), [active](QMdiSubWindow* c) { return c != active; });
    QPoint at(0, 0);
    for (QMdiSubWindow* child : children) {
        if (child->isMaximized()) child->showNormal();
        const QSize size = default_child_size(area, *child);
        // In a room of 1000 by 800 with windows of 750 by 600 and a step of 24, the ninth stands
        // at (192, 192); the tenth would end at 816, so it starts again at the top left.
        if (at.x() + size.width() > room.width() || at.y() + size.height() > room.height()) at = QPoint(0, 0);
        child->setGeometry(QRect(at, size));
        keep_inside(area, *child);
        child->raise();
        at += QPoint(cascade_step(*child), cascade_step(*child));
    }
}

void tile_children(QMdiArea& area) {
    const std::vector<QMdiSubWindow*> children = shown_children(area);
    // Also keeps cols from being 0, which the row count below divides by.
    if (children.empty()) return;
    const QSize room = room_of(area);
    const int count = static_cast<int>(children.size());
    // Five windows give 3 columns and 2 rows, holding three and two windows.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + cols - 1) / cols;
    // The last row shares the whole width among the windows it holds. A window needing more
    // than its share of a row (or its row more than a share of the height) takes what it needs
    // from its neighbours, so that no tiled window covers another.
    std::vector<int> rowNeeds(static_cast<std::size_t>(rows), 0);
    for (int i = 0; i < count; ++i) {
        int& need = rowNeeds[static_cast<std::size_t>(i / cols)];
        // A row needs the height of its most demanding window.
        need = std::max(need, children[static_cast<std::size_t>(i)]->minimumSizeHint().height());
    }
    const std::vector<int> heights = tile_lengths(room.height(), rowNeeds);
    int top = 0;
    for (int row = 0; row < rows; ++row) {
        const int first = row * cols, in_row = std::min(cols, count - first);
        std::vector<int> widthNeeds;
        for (int k = 0; k < in_row; ++k) widthNeeds.push_back(children[static_cast<std::size_t>(first + k)]->minimumSizeHint().width());
        // When the needs exceed the room they come back unshortened; keep_inside then pulls the
        // windows past the edge back in, and they may overlap.
        const std::vector<int> widths = tile_lengths(room.width(), widthNeeds);
        const int height = heights[static_cast<std::size_t>(row)];
        int left = 0;
        for (int k = 0; k < in_row; ++k) {
            QMdiSubWindow* child = children[static_cast<std::size_t>(first + k)];
            if (child->isMaximized()) child->showNormal();
            const int width = widths[static_cast<std::size_t>(k)];
            child->setGeometry(QRect(left, top, width, height));
            keep_inside(area, *child);
            left += width;
        }
        top += height;
    }
}

void keep_inside(QMdiArea& area, QMdiSubWindow& child) {
    if (child.isMaximized() || child.isMinimized()) return;
    const QSize room = area.viewport()->size();
    if (room.width() <= 0 || room.height() <= 0) return;
    const QRect r = child.geometry();
    // The size is cut before the position is clamped, so the upper bound is never below 0, as
    // std::clamp requires. In a room 800 wide, a window 300 wide at x 700 moves to 500.
    const int w = std::min(r.width(), room.width()), h = std::min(r.height(), room.height());
    const int x = std::clamp(r.x(), 0, room.width() - w), y = std::clamp(r.y(), 0, room.height() - h);
    if (QRect(x, y, w, h) != r) child.setGeometry(x, y, w, h);
}

void fit_tab_rows(QMdiArea& area, QMdiSubWindow& child) {
    // Starting from 0 means that rows with space to spare never shrink the window; the largest
    // shortfall decides.
    int missing = 0;
    for (const TabbedPanes* tabs : child.findChildren<TabbedPanes*>())
        missing = std::max(missing, tabs->tab_row_needed() - tabs->tab_row_width());
    if (missing > 0 && !child.isMaximized()) child.resize(child.width() + missing, child.height());
    keep_inside(area, child);
}

// Applies the rectangle as given, without keep_inside; false means the view lies in no child
// window.
bool set_child_geometry(View& view, const Rect& rect) {
    QMdiSubWindow* child = child_window_of(&view);
    if (!child) return false;
    child->setGeometry(rect.left, rect.top, rect.width(), rect.height());
    return true;
}

// Gives the nearest split around the view, so in nested splits it is the innermost one.
SplitPanes* split_panes_of(View& view) {
    for (QWidget* w = view.parentWidget(); w; w = w->parentWidget())
        if (auto* panes = qobject_cast<SplitPanes*>(w)) return panes;
    return nullptr;
}

int pane_index_of(SplitPanes& panes, View& view) {
    for (int i = 0; i < panes.pane_count(); ++i) {
        QWidget* pane = panes.pane(i);
        // A pane may be the view itself or a widget around it; isAncestorOf does not count the
        // widget itself, so both are tested.
        if (pane == &view || (pane && pane->isAncestorOf(&view))) return i;
    }
    return -1;
}

}  // namespace korva::ui

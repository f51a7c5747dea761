// The main frame's operations on open child windows: tabs added and named, children shown and
// hidden, dialog bars docked.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/pane_frames.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {
namespace {

// The tabs the view lies in (inside its child window) and the index of its tab.
TabbedPanes* tabs_of(const View& view, int& index) {
    // Climbs from the view's parent, so with nested tab rows the innermost one answers. Reaching
    // the child window ends the search with null, and index keeps the caller's value.
    for (QWidget* w = view.parentWidget(); w && !qobject_cast<QMdiSubWindow*>(w); w = w->parentWidget()) {
        auto* tabs = qobject_cast<TabbedPanes*>(w);
        if (!tabs) continue;
        for (int i = 0; i < tabs->tab_count(); ++i) {
            QWidget* pane = tabs->pane(i);
            // The pane may be the view itself or a container holding it further in.
            if (pane == &view || pane->isAncestorOf(&view)) {
                index = i;
                return tabs;
            }
        }
    }
    return nullptr;
}

}  // namespace

View* MainFrame::add_tab(View& beside, const std::string& name, const std::function<View*(Document&)>& make_view,
                         bool make_active) {
    int index = -1;
    TabbedPanes* tabs = tabs_of(beside, index);
    QMdiSubWindow* child = child_window_of(&beside);
    const auto known = view_templates_.find(&beside);
    // Everything is checked before make_view runs, so a refusal leaves no new view behind without
    // a parent.
    if (!tabs || !child || known == view_templates_.end() || !make_view) return nullptr;
    View* view = make_view(beside.document());
    if (!view) return nullptr;
    const int at = tabs->add_tab(name, view);
    // The view is recorded under its child window and watched with the template of the view beside
    // it before its initial update runs.
    child_views_[child].push_back(view);
    watch_view(view, known->second);
    view->on_initial_update();
    if (make_active) tabs->set_active(at);
    // Comes after the tab is added, because the width needed depends on the new tab's name too.
    if (auto* area = child->mdiArea()) fit_tab_rows(*area, *child);
    return view;
}

std::string MainFrame::tab_name(const View& view) const {
    int index = -1;
    const TabbedPanes* tabs = tabs_of(view, index);
    return tabs ? tabs->tab_name(index) : std::string();
}

bool MainFrame::set_tab_name(const View& view, const std::string& name) {
    int index = -1;
    TabbedPanes* tabs = tabs_of(view, index);
    // The null test comes first, so the index of -1 never reaches rename_tab.
    return tabs && tabs->rename_tab(index, name);
}

void MainFrame::show_child(View& view, bool visible) {
    QMdiSubWindow* child = child_window_of(&view);
    if (!child) return;
    child->setVisible(visible);
    // Hiding leaves activation alone; only showing a child also activates the view.
    if (visible) activate(view);
}

bool MainFrame::child_visible(const View& view) const {
    const QMdiSubWindow* child = child_window_of(&view);
    // isHidden is used because isVisible would also be false for a shown child whose main frame is
    // not on screen yet.
    return child && !child->isHidden();
}

DialogBar* MainFrame::add_dialog_bar(View& beside, const DialogTemplate& layout, DockSide side, ControlOwner& owner) {
    QMdiSubWindow* child = child_window_of(&beside);
    // The cast gives null when the child window holds some other widget, and the caller then gets
    // null instead of a bar.
    auto* client = child ? qobject_cast<ChildClient*>(child->widget()) : nullptr;
    return client ? client->add_bar(layout, side == DockSide::kLeft, owner) : nullptr;
}

}  // namespace korva::ui

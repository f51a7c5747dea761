// The Window menu's list of open child windows: after the menu's own commands, a separator and
// one entry per visible child, in the order they were opened, numbered and captioned, the active
// one checked; choosing an entry makes that child the active one. The list is made anew in each
// enable/check pass, so it always shows the children of the moment.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <algorithm>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {
namespace {

// Marks the actions the list added, so the next pass takes them away again.
constexpr const char* kListedProperty = "korva_child_window_entry";

// A menu is the Window menu when it holds one of the window commands.
bool is_window_menu(const QMenu& menu) {
    const auto actions = menu.actions();
    return std::any_of(actions.begin(), actions.end(), [](const QAction* a) {
        const int id = a->data().toInt();
        return !a->property(kListedProperty).toBool() &&
               (id == kIdWindowNew || id == kIdWindowCascade || id == kIdWindowTile);
    });
}

// "&1 caption": the first nine numbers are the entries' mnemonics; an ampersand of the caption
// is shown as itself.
QString entry_text(int number, const QString& caption) {
    QString shown = caption;
    shown.replace("&", "&&");
    return (number < 10 ? "&" : "") + QString::number(number) + " " + shown;
}

}  // namespace

void MainFrame::list_child_windows() {
    std::vector<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (!child->isHidden()) children.push_back(child);
    const QMdiSubWindow* active = active_view_ ? child_window_of(active_view_) : nullptr;
    // The Window menus of every set, the hidden ones too: each shows the list when its set does.
    std::vector<QMenu*> menus;
    for (const std::vector<QMenu*>& set : menu_sets_) menus.insert(menus.end(), set.begin(), set.end());
    for (QMenu* menu : menus) {
        if (!is_window_menu(*menu)) continue;
        for (QAction* a : menu->actions())
            if (a->property(kListedProperty).toBool()) delete a;
        if (children.empty()) continue;
        menu->addSeparator()->setProperty(kListedProperty, true);
        for (std::size_t i = 0; i < children.size(); ++i) {
            QAction* entry = menu->addAction(entry_text(static_cast<int>(i) + 1, children[i]->windowTitle()));
            entry->setProperty(kListedProperty, true);
            entry->setData(kIdFirstMdiChild + static_cast<int>(i));
            entry->setCheckable(children[i] == active);
            entry->setChecked(children[i] == active);
            QPointer<QMdiSubWindow> child(children[i]);
            connect(entry, &QAction::triggered, this, [this, child] {
                if (!child) return;
                // The view the child last had active becomes the active view again.
                const auto it = child_active_.find(child.data());
                if (it != child_active_.end() && it->second) activate(*it->second);
                else mdi_->setActiveSubWindow(child.data());
            });
        }
    }
}

}  // namespace korva::ui

// The main frame's menu sets: one set shows at a time, that of the active child window's
// template (set 0 while no child window is active); the toolbars show the buttons of the set
// shown, and every command's state is worked out again when the set or the active window changes.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/menu_builder.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {
namespace {

bool in_a_menu(const QAction* action) {
    const auto owners = action->associatedObjects();
    return std::any_of(owners.begin(), owners.end(), [](QObject* o) { return qobject_cast<QMenu*>(o) != nullptr; });
}

}  // namespace

int MainFrame::add_menus(const std::vector<Menu>& menus) {
    const int set = static_cast<int>(menu_sets_.size());
    std::vector<QMenu*> made;
    std::vector<int> commands;
    QToolBar* toolbar = nullptr;
    const auto make_action = [this](int id, QAction* action) {
        // Slots must not let an exception out into the event loop.
        connect(action, &QAction::triggered, this, [this, id] {
            try {
                send_command(id);
            } catch (...) {
            }
        });
        actions_[id] = action;
    };
    const auto shared_action = [this](const MenuItem& item) -> QAction* {
        const auto it = actions_.find(item.id);
        if (it == actions_.end()) return nullptr;
        // A toolbar's own action has no menu text yet.
        if (!in_a_menu(it->second)) it->second->setText(QString::fromStdString(item.text));
        return it->second;
    };
    for (const Menu& menu : menus) {
        QMenu* qmenu = menuBar()->addMenu(QString::fromStdString(menu.title));
        connect(qmenu, &QMenu::aboutToShow, this, &MainFrame::update_commands);
        fill_menu(*qmenu, menu.items, make_action, shared_action);
        made.push_back(qmenu);
        const std::vector<int> ids = menu_commands(menu.items);
        commands.insert(commands.end(), ids.begin(), ids.end());
        for (const MenuItem& item : menu.items) {
            if (!item.on_toolbar || !actions_.count(item.id)) continue;
            if (!toolbar) {
                toolbar = addToolBar("Toolbar");
                toolbars_.push_back(toolbar);
                if (!current_toolbar_) current_toolbar_ = toolbar;
            }
            toolbar->addAction(actions_[item.id]);
        }
    }
    std::sort(commands.begin(), commands.end());
    menu_sets_.push_back(made);
    menu_set_commands_.push_back(commands);
    show_menus(shown_menus_);
    refresh_menus_later();  // the new items' states before the frame is first seen
    return set;
}

void MainFrame::show_menus(int set) {
    if (menu_sets_.empty()) return;
    if (set < 0 || set >= static_cast<int>(menu_sets_.size())) set = 0;
    shown_menus_ = set;
    // Only the shown set stands in the menu bar: a menu's Alt key is then one key of the bar,
    // never one per set (the toolkit would take it as ambiguous and pass it round the sets).
    QList<QAction*> wanted;
    for (QMenu* menu : menu_sets_[static_cast<std::size_t>(set)]) wanted.push_back(menu->menuAction());
    if (menuBar()->actions() != wanted) {
        for (QAction* top : menuBar()->actions()) menuBar()->removeAction(top);
        menuBar()->addActions(wanted);
    }
    const auto in_set = [this](std::size_t k, int id) {
        return std::binary_search(menu_set_commands_[k].begin(), menu_set_commands_[k].end(), id);
    };
    const auto shown = [&](int id) {
        if (in_set(static_cast<std::size_t>(set), id)) return true;
        for (std::size_t k = 0; k < menu_set_commands_.size(); ++k)
            if (in_set(k, id)) return false;
        return true;  // a command of the toolbar alone
    };
    for (QToolBar* bar : toolbars_) {
        // A separator shows only between two groups that each keep a button.
        QAction* separator = nullptr;
        bool button_before = false;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator()) {
                action->setVisible(false);
                if (button_before && !separator) separator = action;
                continue;
            }
            const bool visible = shown(action->data().toInt());
            action->setVisible(visible);
            if (!visible) continue;
            if (separator) separator->setVisible(true);
            separator = nullptr;
            button_before = true;
        }
    }
}

void MainFrame::refresh_menus_later() {
    if (refresh_pending_) return;
    refresh_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        refresh_pending_ = false;
        // Not while a dialog of a command is up: the command's end asks again.
        if (QApplication::activeModalWidget()) return;
        int set = 0;
        if (active_view_)
            if (const auto it = view_templates_.find(active_view_); it != view_templates_.end())
                set = templates_[static_cast<std::size_t>(it->second)].menus;
        show_menus(set);
        update_commands();
    });
}

}  // namespace korva::ui

// For window tests: a menu of the frame opened as the user opens it, the keys the menus show
// beside their items, and a press of such a key as the keyboard delivers it (through the
// toolkit's shortcut handling, so the frame's accelerators see it).
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/testing/handle_drag.h"
#include "platform/ui/qt/testing/keyboard_user.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {

// The menu that holds the command's item; null when no menu does.
inline QMenu* menu_holding(MainFrame& frame, int id) {
    QAction* action = frame.action(id);
    return action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
}

// That menu's entries as it shows when opened (its enable/check pass run): each text, "-" for a
// separator, " checked" after a checked entry.
inline std::vector<std::string> opened_menu(MainFrame& frame, int id_in_menu) {
    QMenu* menu = menu_holding(frame, id_in_menu);
    if (!menu) return {};
    emit menu->aboutToShow();
    std::vector<std::string> out;
    for (const QAction* a : menu->actions())
        out.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->isChecked() ? " checked" : ""));
    return out;
}

// The entry of that menu that sends the command id (also an entry the menu made itself, such as
// the Window menu's list of windows); null when it has none.
inline QAction* menu_entry(MainFrame& frame, int id_in_menu, int id) {
    QMenu* menu = menu_holding(frame, id_in_menu);
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == id) return a;
    return nullptr;
}

// The command's item chosen with the mouse as a user chooses it: a click on its menu's title,
// then, once the menu is open (shown runs then), a click on the item; on a real X screen through
// the X server. False when the menu did not open.
inline bool choose_by_hand(MainFrame& frame, int id, const std::function<void(QMenu&, QAction&)>& shown = {}) {
    QMenu* menu = menu_holding(frame, id);
    QAction* item = menu_entry(frame, id, id);
    if (!menu || !item) return false;
    QMenuBar& bar = *frame.menuBar();
    const QRect title = bar.actionGeometry(menu->menuAction());
    click_by_hand(bar, {title.center().x(), title.center().y()});
    if (!settle_until([&] { return QApplication::activePopupWidget() == menu; })) return false;
    if (shown) shown(*menu, *item);
    const QRect entry = menu->actionGeometry(item);
    click_by_hand(*menu, {entry.center().x(), entry.center().y()});
    return true;
}

struct ShownShortcut {
    int id = 0;         // the item's command
    std::string item;   // the item's text before the key
    std::string keys;   // the key as the menu shows it, e.g. "Ctrl+O"
};

inline void collect_shown_shortcuts(const QMenu& menu, std::vector<ShownShortcut>& out) {
    for (const QAction* action : menu.actions()) {
        if (action->menu()) {
            collect_shown_shortcuts(*action->menu(), out);
            continue;
        }
        const QString text = action->text();
        const qsizetype tab = text.indexOf('\t');
        if (tab >= 0)
            out.push_back({action->data().toInt(), text.left(tab).toStdString(), text.mid(tab + 1).toStdString()});
    }
}

// Every item of the menu bar's shown menus (submenus included) that shows a key, in menu order;
// the menus of the frame's other states are hidden and share their items' actions.
inline std::vector<ShownShortcut> shown_shortcuts(MainFrame& frame) {
    std::vector<ShownShortcut> out;
    for (const QAction* top : frame.menuBar()->actions())
        if (top->menu() && top->isVisible()) collect_shown_shortcuts(*top->menu(), out);
    return out;
}

// The shown key pressed and released on the widget, its window made the active one first (as
// the keyboard reaches only the active window). False when the window could not be activated.
inline bool press_shortcut(QWidget& target, const std::string& keys) {
    target.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(target.window())) return false;
    QTest::keySequence(&target, QKeySequence(QString::fromStdString(keys), QKeySequence::NativeText));
    return true;
}

// The menu bar's menus that show, in order.
inline std::vector<QAction*> shown_menu_titles(MainFrame& frame) {
    std::vector<QAction*> out;
    for (QAction* top : frame.menuBar()->actions())
        if (top->menu() && top->isVisible()) out.push_back(top);
    return out;
}

// Presses Alt and the letter of the menu's title on the active view (the frame when there is
// none) as the keyboard does, presses times, and counts the presses after which that menu was
// the open one; each menu opened is closed before the next press.
inline int alt_key_opens_menu(MainFrame& frame, QAction& title, int presses) {
    const QKeySequence key = QKeySequence::mnemonic(title.text());
    int opened = 0;
    for (int i = 0; i < presses; ++i) {
        QWidget* target = frame.active_view();
        if (!target) target = &frame;
        target->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(target->window())) return opened;
        QTest::keySequence(target, key);
        process_events();
        QWidget* popup = QApplication::activePopupWidget();
        if (popup && popup == title.menu()) ++opened;
        if (popup) popup->close();
        process_events();
    }
    return opened;
}

// What a command does that a test can see: made ready before its key is pressed, looked for
// after.
struct CommandEffect {
    std::function<void()> prepare;
    std::function<bool()> seen;
};

// Presses every key the menus show beside an enabled item, on the active view (the frame when
// there is none), and expects the command of its item to have done what effects says; such a key
// without an effect fails. The commands whose keys were pressed, in menu order.
inline std::vector<int> expect_shown_shortcuts_work(MainFrame& frame, const std::map<int, CommandEffect>& effects) {
    std::vector<int> pressed;
    frame.update_commands();
    for (const ShownShortcut& s : shown_shortcuts(frame)) {
        if (QAction* action = frame.action(s.id); !action || !action->isEnabled()) continue;
        const auto effect = effects.find(s.id);
        if (effect == effects.end()) {
            ADD_FAILURE() << "no effect known for " << s.item << " (" << s.keys << ")";
            continue;
        }
        if (effect->second.prepare) effect->second.prepare();
        QWidget* target = frame.active_view();
        EXPECT_TRUE(press_shortcut(target ? *target : frame, s.keys)) << s.keys;
        process_events();
        EXPECT_TRUE(effect->second.seen()) << s.item << " did not run from " << s.keys;
        pressed.push_back(s.id);
    }
    return pressed;
}

}  // namespace korva::ui

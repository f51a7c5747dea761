// Popup menus over the toolkit's menu, or the responder's choice.
#include "platform/ui/qt/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <map>

#include "platform/ui/qt/menu_builder.h"

namespace korva::ui {

int track_popup_menu(UiSession& session, const Menu& menu, QWidget& owner, Point at, const CommandStateFn& state) {
    const std::vector<int> commands = menu_commands(menu.items);
    // Leaving before the responder is asked keeps its queued answer for a menu that does show.
    if (commands.empty()) return 0;
    std::map<int, CommandState> states;
    std::vector<int> enabled;
    for (int id : commands) {
        CommandState s{true, false};
        if (state) s = state(id);
        states[id] = s;
        if (s.enabled) enabled.push_back(id);
    }
    if (session.responder) {
        // Stays 0, as for a dismissed menu, unless the responder puts a choice in.
        int chosen = 0;
        session.responder->next_popup(menu.title, enabled, chosen);
        return chosen;
    }
    QMenu popup(QString::fromStdString(menu.title), &owner);
    // The states were gathered before the menu is built, so each command is asked about once.
    fill_menu(popup, menu.items, [&states](int id, QAction* action) { apply_state(*action, states[id]); });
    QAction* chosen = popup.exec(owner.mapToGlobal(QPoint(at.x, at.y)));
    // exec waits until the menu closes and gives null when nothing was chosen; otherwise the
    // action's data carries the command id.
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace korva::ui

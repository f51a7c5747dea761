// Menus made from command ids: separators, submenus, and an action per command that shows a
// check mark only while its command is checked. The main frame's menus and popup menus are built
// the same way.
#pragma once

#include <QMenu>
#include <functional>
#include <vector>

#include "platform/ui/core/command_state.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::ui {

// Adds the items to the menu; made is told of each command's new action. An item whose command
// already has an action (existing gives it, else null) shows that one instead of a new one.
void fill_menu(QMenu& menu, const std::vector<MenuItem>& items, const std::function<void(int, QAction*)>& made,
               const std::function<QAction*(const MenuItem&)>& existing = {});
// Every command of the items, submenus included, in order.
std::vector<int> menu_commands(const std::vector<MenuItem>& items);
// Enables the action and shows a check mark only while the command is checked.
void apply_state(QAction& action, const CommandState& state);
// The menu text without its mnemonic marks, for tool tips.
QString plain_text(const std::string& text);

}  // namespace korva::ui

// Popup (context) menus: shown at a point of a window, they give back the command chosen, which
// the caller sends on where it belongs. Items as in the main menus (separators, submenus); the
// state function enables and checks each command before the menu shows. With a scripted
// responder the queued choice is taken instead of waiting.
#pragma once

#include <functional>

#include "platform/ui/core/command_state.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/ui_session.h"

class QWidget;

namespace korva::ui {

using CommandStateFn = std::function<CommandState(int)>;

// The command chosen, 0 when the menu was dismissed or has no command to choose (then nothing
// shows). at: in the owner's coordinates. Without a state function every command is enabled.
int track_popup_menu(UiSession& session, const Menu& menu, QWidget& owner, Point at, const CommandStateFn& state = {});

}  // namespace korva::ui

// Toolkit input as the programs' codes: mouse state flags, buttons and key codes, both ways
// (the test kit sends the toolkit's events for the programs' codes).
#pragma once

#include <Qt>

#include "platform/ui/core/input_codes.h"

namespace korva::ui {

unsigned mouse_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
Qt::MouseButtons qt_buttons(unsigned flags);
Qt::KeyboardModifiers qt_modifiers(unsigned flags);
MouseButton mouse_button(Qt::MouseButton button);
Qt::MouseButton qt_button(MouseButton button);
// 0 for a key without a code.
int key_code(int qt_key);
int qt_key(int key_code);

}  // namespace korva::ui

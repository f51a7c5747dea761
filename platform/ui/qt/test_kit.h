// Driving windows from tests: send a command id, click at a point of a view, grab a view, and let
// pending events (deferred deletes, queued updates) run. The mouse and key helpers send the
// toolkit's own events to any widget (a view, a dialog's control); points are the widget's own.
#pragma once

#include <string>

#include "platform/ui/core/dib.h"
#include "platform/ui/core/gdi_types.h"
#include "platform/ui/core/input_codes.h"

class QWidget;

namespace korva::ui {

class MainFrame;
class View;

bool send_command(MainFrame& frame, int id);
void click_at(View& view, int x, int y);
Dib grab_view(View& view);
void process_events();

// A press and release of the button (flags: kMkShift, kMkControl).
void click_at(QWidget& target, int x, int y, MouseButton button, unsigned flags = 0);
void press_at(QWidget& target, int x, int y, MouseButton button = MouseButton::kLeft, unsigned flags = 0);
void release_at(QWidget& target, int x, int y, MouseButton button = MouseButton::kLeft, unsigned flags = 0);
// A move with the buttons and modifiers of flags held (0: none).
void move_to(QWidget& target, int x, int y, unsigned flags = 0);
// Press at from, steps moves along the straight line to to, release there (to may lie outside
// the widget: the press keeps the mouse).
void drag(QWidget& target, Point from, Point to, int steps = 4, MouseButton button = MouseButton::kLeft);
// Press, release, double click, release: what the toolkit sends for a double click.
void double_click_at(QWidget& target, int x, int y, MouseButton button = MouseButton::kLeft);
// Wheel notches (kWheelDelta each, positive away from the user) at a point.
void wheel_at(QWidget& target, int x, int y, int notches, unsigned flags = 0);
// One wheel event of any turn: delta.y up and down, delta.x sideways (positive to the left), in
// the toolkit's eighths of a degree (kWheelDelta a notch; a fine wheel sends parts of one).
void wheel_turn_at(QWidget& target, int x, int y, Point delta, unsigned flags = 0);
// A key (kVk* code, letter or digit) pressed and released; held: the press, repeats auto-repeated
// presses, then the release.
void press_key(QWidget& target, int key, unsigned flags = 0);
void hold_key(QWidget& target, int key, int repeats, unsigned flags = 0);
// What a window shows, drawn by the toolkit (any widget: a frame, a dialog, a control).
Dib grab_window(QWidget& window);
// Runs the event loop until the widget's top window is on the screen and painted (false when
// that takes longer than timeout_ms), and the widget's pixels as the screen shows them (width x
// height from its top-left corner; a real window system's copy, not the toolkit's own drawing).
bool wait_until_shown(QWidget& widget, int timeout_ms);
Dib grab_screen(QWidget& widget, int width, int height);
// What a shell command writes (its standard output and error); empty when it cannot run.
std::string command_output(const std::string& command);

}  // namespace korva::ui

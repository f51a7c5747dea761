// Driving windows from tests: send a command id, click at a point of a view, grab a view, and let
// pending events (deferred deletes, queued updates) run.
#pragma once

#include "platform/ui/core/dib.h"

namespace korva::ui {

class MainFrame;
class View;

bool send_command(MainFrame& frame, int id);
void click_at(View& view, int x, int y);
Dib grab_view(View& view);
void process_events();

}  // namespace korva::ui

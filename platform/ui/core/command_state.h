// A command's state as the enable/check pass sets it, and the chain a command id travels: the
// active view, its document, the frame, the application; the first that handles it ends the walk.
#pragma once

#include <vector>

namespace korva::ui {

struct CommandState {
    bool enabled = false;  // stays false when nothing in the chain knows the command
    bool checked = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // True when the command was carried out.
    virtual bool on_command(int id) { (void)id; return false; }
    // True when this target knows the command and set its state.
    virtual bool on_update_command(int id, CommandState& state) {
        (void)id, (void)state;
        return false;
    }
};

// Targets in routing order; null entries are skipped.
bool route_command(const std::vector<CommandTarget*>& chain, int id);
CommandState route_update(const std::vector<CommandTarget*>& chain, int id);

}  // namespace korva::ui

// Command routing along a chain of targets.
#include "platform/ui/core/command_state.h"

namespace korva::ui {

// Walks the chain in order, so an earlier target hides later ones.
bool route_command(const std::vector<CommandTarget*>& chain, int id) {
    for (CommandTarget* target : chain)
        if (target && target->on_command(id)) return true;
    return false;
}

CommandState route_update(const std::vector<CommandTarget*>& chain, int id) {
    CommandState state;
    for (CommandTarget* target : chain) {
        if (!target) continue;
        // Fresh for each target: one that claims the command without touching the state leaves it
        // enabled, and changes by one that declines are dropped.
        CommandState probe{true, false};
        if (target->on_update_command(id, probe)) return probe;
    }
    return state;
}

}  // namespace korva::ui

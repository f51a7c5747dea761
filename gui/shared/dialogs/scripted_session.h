// For dialog tests: a window-layer session of one program whose modal windows take queued
// answers, and the control actions the answers are made of.
#pragma once

#include <utility>
#include <vector>

#include "gui/shared/dialogs/resource_sets.h"
#include "platform/ui/qt/scripted_responder.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::gui::testing {

inline korva::ui::ControlAction Click(int id) { return {id, korva::ui::ControlAction::Kind::Click, "", {}}; }
inline korva::ui::ControlAction Select(int id, std::vector<int> rows) {
    return {id, korva::ui::ControlAction::Kind::Select, "", std::move(rows)};
}

struct ScriptedSession {
    explicit ScriptedSession(Program program) {
        InstallResources(session, program);
        session.responder = &responder;
    }
    korva::ui::UiSession session;
    korva::ui::ScriptedResponder responder;
};

}  // namespace korva::gui::testing

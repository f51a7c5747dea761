// For dialog tests: a window-layer session of one program whose modal windows take queued
// answers, the control actions the answers are made of, and named dialogs to build in one.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/shared/dialogs/resource_sets.h"
#include "platform/ui/qt/modal_dialog.h"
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

// A named dialog to build in a session, for tables of dialogs.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<korva::ui::ModalDialog>(korva::ui::UiSession&)> make;
};

template <typename Dialog, typename... Args>
DialogCase Case(const char* name, Args... args) {
    return {name, [=](korva::ui::UiSession& session) { return std::make_unique<Dialog>(session, args...); }};
}

inline std::string CaseName(const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

}  // namespace korva::gui::testing

// The answers plotview's File Open asks for, given before the command: the file dialog's path,
// "Selection of variables" (every variable) and "Selection of active variables" (all of them).
#pragma once

#include <string>

#include "gui/shared/dialogs/resource_sets.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/scripted_responder.h"

namespace korva::gui::testing {

inline void AnswerFileOpen(korva::ui::ScriptedResponder& responder, const std::string& path) {
    using korva::ui::ControlAction;
    const VariablesDialogTexts& t = Resources(Program::Plotview).variables;
    responder.answer_file(path);
    responder.answer_dialog({kVariablesTemplate, {{t.button, ControlAction::Kind::Click, "", {}}}, korva::ui::kIdOk});
    responder.answer_dialog({kSeriesTemplate, {{series_ids::kAddAll, ControlAction::Kind::Click, "", {}}}, korva::ui::kIdOk});
}

}  // namespace korva::gui::testing

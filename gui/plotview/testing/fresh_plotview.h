// A fresh plotview for the benchmarks of File Open: no file read before, the dialogs answered
// from a script, the settings in the given folder.
#pragma once

#include <string>

#include "gui/plotview/vplots_app.h"
#include "gui/shared/loaded_file.h"
#include "platform/ui/qt/scripted_responder.h"

namespace korva::gui::testing {

struct FreshPlotview {
    explicit FreshPlotview(const std::string& folder) : app(session, {folder}) {
        ResetLoadedFileForTest();
        session.responder = &responder;
        app.InitInstance("");
    }
    korva::ui::ScriptedResponder responder;
    korva::ui::UiSession session;
    CVplotsApp app;
};

}  // namespace korva::gui::testing

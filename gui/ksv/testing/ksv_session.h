// A KSV run for tests: the application over a scripted session with its settings in a fresh
// directory, and the answers that open a data file with all of its series.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/testing/temp_dir.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/test_kit.h"

namespace korva::ksv::testing {

inline std::string FixturePath(const std::string& name) { return std::string(KORVA_KSV_TESTDATA) + "/" + name; }

inline ui::ControlAction Click(int id) { return {id, ui::ControlAction::Kind::Click, "", {}}; }
inline ui::ControlAction Select(int id, std::vector<int> rows) {
    return {id, ui::ControlAction::Kind::Select, "", std::move(rows)};
}
inline ui::ControlAction SetText(int id, std::string text) {
    return {id, ui::ControlAction::Kind::SetText, std::move(text), {}};
}

struct KsvSession {
    explicit KsvSession(std::vector<std::string> args = {}) {
        gui::ResetLoadedFileForTest();
        session.responder = &responder;
        app = std::make_unique<CKsvApp>(session, dir.path());
        started = app->InitInstance(args);
    }
    ~KsvSession() {
        app.reset();
        gui::ResetLoadedFileForTest();
    }

    // The answers of the file dialog, "Selection of variables" and the series chooser.
    void AnswerOpen(const std::string& path, bool withFileDialog = true) {
        if (withFileDialog) responder.answer_file(path);
        const auto& t = gui::Resources(gui::Program::Ksv).variables;
        responder.answer_dialog({gui::kVariablesTemplate, {Click(t.button)}, ui::kIdOk});
        responder.answer_dialog({gui::kSeriesTemplate, {Click(gui::series_ids::kAddAll)}, ui::kIdOk});
    }
    CKsvDoc* OpenFixture(const std::string& name = "series3.dat") {
        AnswerOpen(FixturePath(name));
        app->OnFileOpen();
        return Document();
    }
    CKsvDoc* Document() const {
        const auto docs = app->Frame().documents();
        return docs.empty() ? nullptr : dynamic_cast<CKsvDoc*>(docs.back());
    }

    gui::testing::TempDir dir;
    ui::UiSession session;
    ui::ScriptedResponder responder;
    std::unique_ptr<CKsvApp> app;
    bool started = false;
};

// R's reference values: label -> 120 values (NaN where R has NA).
inline std::map<std::string, std::vector<double>> ReadReference(const std::string& path) {
    std::map<std::string, std::vector<double>> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string label, word;
        words >> label;
        std::vector<double>& values = out[label];
        while (words >> word) values.push_back(word == "NA" ? std::numeric_limits<double>::quiet_NaN() : std::stod(word));
    }
    return out;
}

}  // namespace korva::ksv::testing

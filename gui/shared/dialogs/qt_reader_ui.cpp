/*
 * Answers the readers' questions with dialogs that share one session. OpenDataFile builds a
 * QtReaderUi and hands it to LoadDataSet together with the program's string ids. The program given
 * there also sets the box caption and is passed to the variables dialog.
 */
#include "gui/shared/dialogs/qt_reader_ui.h"

#include "gui/shared/dialogs/select_variables_dialog.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/file_dialogs.h"
#include "platform/ui/qt/progress_bar.h"

namespace korva::gui {

int QtReaderUi::ShowBox(const std::string& text, int flags) {
    return korva::ui::message_box(session_, text, program_ == Program::Ksv ? "KSV" : "plotview", flags);
}

std::optional<std::string> QtReaderUi::ChooseFile(const FileChoice& choice) {
    korva::ui::FileDialogRequest request;
    request.title = choice.title;
    request.filter = choice.filter;
    request.initial_dir = choice.initialDir;
    request.initial_file = choice.initialFile;
    request.default_extension = choice.defaultExtension;
    return korva::ui::file_open(session_, request);
}

bool QtReaderUi::SelectVariables(VariableSelection& selection) {
    CSelectVariablesDlg dialog(session_, program_);
    std::string idNames, varNames;
    // The names are joined without separators, so the width goes to the dialog along with them.
    // With a width of 8, a 10-character name adds its first 8 characters.
    for (const std::string& n : selection.idNames) idNames += n.substr(0, static_cast<size_t>(selection.idNameWidth));
    for (const std::string& n : selection.variableNames) varNames += n;
    dialog.SetIdVariables(static_cast<int>(selection.idNames.size()), selection.idNameWidth, idNames, selection.idIndex);
    dialog.SetVariables(static_cast<int>(selection.variableNames.size()), varNames);
    // Treatment 1 gives pairwise 0 and casewise 1; other values give pairwise 1 and casewise 0.
    dialog.pairwise = selection.treatment == 1 ? 0 : 1;
    dialog.casewise = 1 - dialog.pairwise;
    // The selection is written only after OK, so leaving the dialog otherwise keeps the caller's
    // values.
    if (dialog.do_modal() != korva::ui::kIdOk) return false;
    dialog.GetResult(selection.treatment, selection.idIndex, selection.selection);
    return true;
}

namespace {

// The window layer's bar with Cancel.
class QtReadProgress : public ReadProgress {
public:
    explicit QtReadProgress(korva::ui::UiSession& session) : bar_(session, "Open", "Reading the cases...") {}
    bool Advance(long long done, long long total) override { return bar_.advance(done, total); }

private:
    korva::ui::ProgressBar bar_;
};

}  // namespace

std::unique_ptr<ReadProgress> QtReaderUi::BeginReadProgress() { return std::make_unique<QtReadProgress>(session_); }

int OpenDataFile(korva::ui::UiSession& session, Program program, std::string& path, int& firstOpenDone,
                 LoadedDataSet& out) {
    QtReaderUi ui(session, program);
    // The ui is local to this call, so nothing may keep a reference to it after the load returns.
    return LoadDataSet(ui, path, firstOpenDone, out, ui.Ids());
}

}  // namespace korva::gui

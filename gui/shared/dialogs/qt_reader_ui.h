// The readers' questions asked through the window layer: boxes, the File Open dialog and
// "Selection of variables", in the resource set of one program.
#pragma once

#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/reader_ui.h"

namespace korva::gui {

class QtReaderUi : public ReaderUi {
public:
    QtReaderUi(korva::ui::UiSession& session, Program program) : session_(session), program_(program) {}
    const korva::ui::StringTable& Strings() const override { return session_.strings; }
    int ShowBox(const std::string& text, int flags) override;
    std::optional<std::string> ChooseFile(const FileChoice& choice) override;
    bool SelectVariables(VariableSelection& selection) override;
    std::unique_ptr<ReadProgress> BeginReadProgress() override;
    const ReaderStringIds& Ids() const { return Resources(program_).readerIds; }

private:
    korva::ui::UiSession& session_;
    Program program_;
};

// File Open of the program: the data set is loaded into a new loaded-file record.
int OpenDataFile(korva::ui::UiSession& session, Program program, std::string& path, int& firstOpenDone,
                 LoadedDataSet& out);

}  // namespace korva::gui

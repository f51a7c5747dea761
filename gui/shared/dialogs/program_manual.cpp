/*
 * Opens the manual through the desktop and reduces the outcome to a bool, with a message box for
 * one kind of failure.
 */
#include "gui/shared/dialogs/program_manual.h"

#include "gui/shared/reader_ui.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/shell_open.h"

namespace korva::gui {

bool OpenProgramManual(korva::ui::UiSession& session, const std::string& path, const std::string& caption) {
    const korva::ui::ShellOpenResult opened = korva::ui::shell_open_document(path);
    // Other failures show no box here, so the caller learns of them only through false.
    if (opened == korva::ui::ShellOpenResult::kNotADocument) {
        korva::ui::message_box(session, session.strings.format(string_ids::kManualNotInstalled, path), caption,
                               korva::ui::kMbOk | korva::ui::kMbIconInformation);
    }
    return opened == korva::ui::ShellOpenResult::kOpened;
}

}  // namespace korva::gui

/*
 * Tries a link's text as a URL first and as a document second.
 */
#include "gui/shared/dialogs/link_target.h"

#include "platform/ui/qt/shell_open.h"

namespace korva::gui {

int CLinkTarget::Open() const {
    using korva::ui::ShellOpenResult;
    if (text.empty()) return 0;
    ShellOpenResult result = korva::ui::shell_open_url(text);
    // Only kNotADocument leads to this second try; another failure of the first is final.
    if (result == ShellOpenResult::kNotADocument) result = korva::ui::shell_open_document(text);
    return result == ShellOpenResult::kOpened ? kShellOpened : kShellRefused;
}

}  // namespace korva::gui

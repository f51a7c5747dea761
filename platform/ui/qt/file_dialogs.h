// File Open and Save As with "text|pattern|...||" filters; the responder's path when one is set.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/qt/ui_session.h"

namespace korva::ui {

struct FileDialogRequest {
    std::string title;
    std::string filter;  // "text|pattern|...||"
    std::string initial_dir;
    std::string initial_file;
    std::string default_extension;  // added when the chosen name has none, e.g. "bmp"
};

// The chosen path, or nothing when cancelled.
std::optional<std::string> file_open(UiSession& session, const FileDialogRequest& request);
std::optional<std::string> file_save(UiSession& session, const FileDialogRequest& request);

// Qt's filter text for a "text|pattern|...||" filter.
std::string qt_filter_text(const std::string& filter);

}  // namespace korva::ui

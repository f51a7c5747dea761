// Opening a document with the desktop's program for its kind of file. Only a path naming an
// existing file is accepted; it reaches the desktop service as a file URL and never as a command
// line, so no text of the caller is ever run.
#pragma once

#include <string>

namespace korva::ui {

enum class ShellOpenResult { kOpened, kNotADocument, kRefused };

// kNotADocument when the path is empty or names no regular file; kRefused when the desktop
// service could not open it.
ShellOpenResult shell_open_document(const std::string& path);

}  // namespace korva::ui

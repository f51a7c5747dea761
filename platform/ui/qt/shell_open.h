// Opening a document with the desktop's program for its kind of file, and a web or mail address
// with the desktop's browser or mail program. Only a path naming an existing file, or a well-formed
// http, https or mailto URL, is accepted; it reaches the desktop service as a URL and never as a
// command line, so no text of the caller is ever run.
#pragma once

#include <string>

namespace korva::ui {

enum class ShellOpenResult { kOpened, kNotADocument, kRefused };

// kNotADocument when the path is empty or names no regular file; kRefused when the desktop
// service could not open it.
ShellOpenResult shell_open_document(const std::string& path);

// kNotADocument when the text is not a well-formed http, https or mailto URL (other schemes, such
// as file or javascript, are never opened this way); kRefused when the desktop service failed.
// Tests catch the URLs with the toolkit's URL handlers of these schemes.
ShellOpenResult shell_open_url(const std::string& url);

}  // namespace korva::ui

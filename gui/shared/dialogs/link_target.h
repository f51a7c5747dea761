// The target of a hyperlink (a web or mail address, or a file path) and its opening by the
// desktop: web and mail addresses as URLs, an existing file with its program, anything else
// refused. The result keeps the shell's convention: above 32 opened, 32 or less failed.
#pragma once

#include <string>

namespace korva::gui {

inline constexpr int kShellOpened = 42;
inline constexpr int kShellRefused = 2;

class CLinkTarget {
public:
    CLinkTarget() = default;
    explicit CLinkTarget(std::string target) : text(std::move(target)) {}

    // kShellOpened, kShellRefused, or 0 for an empty text (nothing is asked of the desktop).
    int Open() const;

    std::string text;
};

}  // namespace korva::gui

// Whether a file the readers take as text is text: lines ending in CR LF or LF, no bytes that no
// text file holds (NUL and the other control characters besides tab, form feed and the end-of-
// file mark), and no line longer than a limit. The first fault found names its line.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

#include "gui/shared/host_files.h"

namespace korva::gui {

enum class TextFaultKind { None, Binary, CrOnly, LongLine };

struct TextFault {
    TextFaultKind kind = TextFaultKind::None;
    size_t line = 0;  // from 1
    explicit operator bool() const { return kind != TextFaultKind::None; }
};

// The first fault of text; lines longer than maxLine (without their line end) are one.
TextFault FindTextFault(std::string_view text, size_t maxLine = std::numeric_limits<size_t>::max());
// The same of the text of lines, from what their split found: no second pass over the bytes.
TextFault FindTextFault(const TextLines& lines, size_t maxLine = std::numeric_limits<size_t>::max());

}  // namespace korva::gui

#include "gui/shared/text_check.h"

#include <algorithm>
#include <string>

namespace korva::gui {

TextFault FindTextFault(const TextLines& lines, size_t maxLine) {
    const std::string_view text = lines.text();
    const size_t bad = lines.first_non_text();
    // The lines before the one holding the bad byte are text; only their lengths can fail.
    const size_t badLine = bad < text.size() ? lines.line_at(bad + 1) - 1 : lines.size();
    for (size_t i = 0; i < badLine; ++i)
        if (lines.line(i).size() > maxLine) return {TextFaultKind::LongLine, i + 1};
    if (badLine == lines.size()) return {};
    // Within its line the bad byte counts only if it comes before the line grows too long.
    if (bad - lines.offset(badLine) > maxLine) return {TextFaultKind::LongLine, badLine + 1};
    return {text[bad] == '\r' ? TextFaultKind::CrOnly : TextFaultKind::Binary, badLine + 1};
}

TextFault FindTextFault(std::string_view text, size_t maxLine) {
    return FindTextFault(TextLines(std::string(text)), maxLine);
}

}  // namespace korva::gui

#include "gui/shared/text_check.h"

namespace korva::gui {

namespace {

// Tab, form feed and the end-of-file mark some editors leave stand in text files.
bool IsTextControl(unsigned char c) { return c == '\t' || c == '\f' || c == 0x1a; }

}  // namespace

TextFault FindTextFault(std::string_view text, size_t maxLine) {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') {
            const size_t length = i - lineStart;
            if (length > maxLine) return {TextFaultKind::LongLine, line};
            if (c == '\r') {
                if (i + 1 >= text.size() || text[i + 1] != '\n') return {TextFaultKind::CrOnly, line};
                ++i;
            }
            ++line;
            lineStart = i + 1;
        } else if ((c < 0x20 && !IsTextControl(c)) || c == 0x7f) {
            return {TextFaultKind::Binary, line};
        } else if (i - lineStart >= maxLine) {
            return {TextFaultKind::LongLine, line};  // without reading the rest of a huge line
        }
    }
    if (text.size() - lineStart > maxLine) return {TextFaultKind::LongLine, line};
    return {};
}

}  // namespace korva::gui

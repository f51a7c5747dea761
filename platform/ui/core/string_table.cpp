// String tables and the %1/%2 filling.
#include "platform/ui/core/string_table.h"

namespace korva::ui {

// A number not in the table gives a reference to one static empty string, so the returned
// reference stays valid after the call.
const std::string& StringTable::load(int id) const {
    static const std::string kNone;
    auto it = texts_.find(id);
    return it == texts_.end() ? kNone : it->second;
}

std::string StringTable::format(int id, std::string_view first, std::string_view second) const {
    return format_string2(load(id), first, second);
}

// Scans the pattern once, so a %1 inside an inserted text is not filled again. A '%' at the end or
// before another character is copied as it stands.
std::string format_string2(std::string_view pattern, std::string_view first,
                           std::string_view second) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '1' || next == '2') {
                out += next == '1' ? first : second;
                ++i;
                continue;
            }
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace korva::ui

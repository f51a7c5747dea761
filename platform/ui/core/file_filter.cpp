// Parsing of "text|pattern|...||" filters.
#include "platform/ui/core/file_filter.h"

namespace korva::ui {
namespace {

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last field is added too. Empty fields are kept:
    // "a|b||" gives "a", "b", "" and "".
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            parts.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

}  // namespace

std::vector<FileFilter> parse_file_filter(std::string_view filter) {
    const auto fields = split(filter, '|');
    std::vector<FileFilter> out;
    // Fields are taken in pairs, and a last text with no partner is left out.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty()) break;
        FileFilter f{fields[i], {}};
        for (auto& p : split(fields[i + 1], ';'))
            if (!p.empty()) f.patterns.push_back(p);
        // A pattern field such as ";" holds only empty pieces, so its text is dropped as well.
        if (!f.patterns.empty()) out.push_back(std::move(f));
    }
    return out;
}

}  // namespace korva::ui

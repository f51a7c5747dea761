// The line rule over a whole text; see text_lines.h.
#include "platform/fileformat/text_lines.h"

namespace korva::fileformat {

std::string widen_tabs(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == kTab) {
            const int column = static_cast<int>(out.size()) + 1;
            out.append(static_cast<std::size_t>(tab_end_column(column) - column + 1), ' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::size_t widened_length(std::string_view line) {
    std::size_t n = 0;
    for (char c : line) {
        n = c == kTab ? static_cast<std::size_t>(tab_end_column(static_cast<int>(n) + 1)) : n + 1;
    }
    return n;
}

SplitText split_text(std::string_view text) {
    SplitText out;
    LineEnds ends;
    const char* const end = text.data() + text.size();
    const char* p = ends.begin(text.data(), end);
    while (p < end) {
        const char* const start = p;
        if (*p == kEndMark) {
            out.end_mark = true;
            LinesAfterEndMark rest;
            rest.add(p + 1, end);
            out.lines_after_mark = rest.total();
            return out;
        }
        std::size_t column = 1;
        bool tab = false;
        while (p < end && !ends.ends_line(*p) && *p != kEndMark) {
            const auto c = static_cast<unsigned char>(*p);
            if (is_foreign_byte(c) && !out.has_foreign) {
                out.has_foreign = true;
                out.foreign = {c, out.lines.size() + 1, column};
            }
            if (c == static_cast<unsigned char>(kTab)) {
                tab = true;
                column = static_cast<std::size_t>(tab_end_column(static_cast<int>(column))) + 1;
            } else {
                ++column;
            }
            ++p;
        }
        out.lines.emplace_back(start, static_cast<std::size_t>(p - start));
        if (tab && out.first_tab_line == 0) out.first_tab_line = out.lines.size();
        if (p == end) {
            out.last_line_unended = true;
            break;
        }
        const char c = *p++;
        if (c == kEndMark) {
            out.end_mark = true;
            LinesAfterEndMark rest;
            rest.add(p, end);
            out.lines_after_mark = rest.total();
            return out;
        }
        if (c == LineEnds::kCarriageReturn && (p == end || *p != LineEnds::kLineFeed) &&
            out.first_lone_cr_line == 0)
            out.first_lone_cr_line = out.lines.size();
        p = ends.past(c, p, end);
    }
    return out;
}

}  // namespace korva::fileformat

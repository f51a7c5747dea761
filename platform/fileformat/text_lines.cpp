// The line rule over a whole text (the line splitter over one block); see text_lines.h.
#include "platform/fileformat/text_lines.h"

#include <algorithm>

#include "platform/fileformat/line_splitter.h"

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

namespace {

// Lines shorter than this are not counted on when room for the lines is made: the room the
// guess takes stays within the text's own size.
constexpr std::size_t kShortestGuessedLine = 16;

// How many lines the text holds if its lines are as long as its first one, with a sixteenth
// more: room made for them at once spares a file of a million lines the copies of a growing
// list. Only a guess: a text of other lines grows its list as any other.
std::size_t guessed_lines(std::string_view text) {
    const std::size_t first_end = text.find('\n');
    const std::size_t per_line = std::max(kShortestGuessedLine, first_end == std::string_view::npos ? text.size() : first_end + 1);
    const std::size_t lines = text.size() / per_line + 1;
    return lines + lines / 16;
}

}  // namespace

SplitText split_text(std::string_view text) {
    SplitText out;
    out.lines.reserve(guessed_lines(text));
    LineSplitter splitter;
    splitter.feed(text);
    splitter.finish();
    for (SplitLine line; splitter.next(line);) {
        out.lines.push_back(line.text);
        const LineFacts& f = line.facts;
        if (f.has_foreign && !out.has_foreign) {
            out.has_foreign = true;
            out.foreign = {f.foreign_byte, f.number, f.foreign_column};
        }
        if (f.lone_cr && out.first_lone_cr_line == 0) out.first_lone_cr_line = f.number;
        if (f.tab && out.first_tab_line == 0) out.first_tab_line = f.number;
        out.last_line_unended = f.unended;
    }
    out.end_mark = splitter.end_mark();
    out.lines_after_mark = splitter.lines_after_mark();
    return out;
}

}  // namespace korva::fileformat

// A text split in parts on threads; see split_in_parts.h.
#include "gui/shared/split_in_parts.h"

#include <algorithm>
#include <vector>

#include "gui/shared/fresh_memory.h"
#include "platform/line_ends.h"

namespace korva::gui {

namespace ff = korva::fileformat;

namespace {

// Where the parts begin, and after the last one the text's end: each after a line feed and not
// at a byte-order mark (which only the text's first byte may open).
std::vector<size_t> PartStarts(std::string_view text, int parts, size_t partBytes) {
    std::vector<size_t> starts{0};
    const std::vector<size_t> even = SplitCases(text.size(), parts, std::max<size_t>(partBytes, 1));
    for (size_t r = 1; r + 1 < even.size(); ++r) {
        size_t at = std::max(even[r], starts.back() + 1);
        while (at < text.size()) {
            const size_t lf = text.find('\n', at - 1);
            if (lf == std::string_view::npos || lf + 1 >= text.size()) {
                at = text.size();
                break;
            }
            at = lf + 1;
            if (!text.substr(at).starts_with(korva::LineEnds::kByteOrderMark)) break;
            ++at;
        }
        if (at >= text.size()) break;
        starts.push_back(at);
    }
    starts.push_back(text.size());
    return starts;
}

}  // namespace

ff::SplitText SplitInParts(std::string_view text, int parts, size_t partBytes) {
    const std::vector<size_t> starts = PartStarts(text, parts, partBytes);
    const size_t count = starts.size() - 1;
    if (count <= 1) return ff::split_text(text);
    std::vector<ff::SplitText> split(count);
    RunRanges(SplitCases(count, static_cast<int>(count), 1), [&](size_t, size_t begin, size_t end) {
        for (size_t p = begin; p < end; ++p) split[p] = ff::split_text(text.substr(starts[p], starts[p + 1] - starts[p]));
    });
    // A part before the last ended by an end mark leaves the count of the lines after it to
    // the parts after: the whole text is split in one pass instead (a mark is seldom there).
    for (size_t p = 0; p + 1 < count; ++p)
        if (split[p].end_mark) return ff::split_text(text);

    std::vector<size_t> firstLine(count, 0);  // each part's first line in the whole text, from 0
    for (size_t p = 1; p < count; ++p) firstLine[p] = firstLine[p - 1] + split[p - 1].lines.size();
    const size_t total = firstLine.back() + split.back().lines.size();
    std::vector<std::string_view> lines;
    ReserveSupplied(lines, total);
    lines.resize(total);
    RunRanges(SplitCases(count, static_cast<int>(count), 1), [&](size_t, size_t begin, size_t end) {
        for (size_t p = begin; p < end; ++p)
            std::copy(split[p].lines.begin(), split[p].lines.end(), lines.begin() + static_cast<std::ptrdiff_t>(firstLine[p]));
    });
    ff::SplitText out = std::move(split.front());
    out.lines = std::move(lines);
    // The first facts of the text are those of the first part that has them.
    for (size_t p = 1; p < count; ++p) {
        const ff::SplitText& s = split[p];
        if (s.has_foreign && !out.has_foreign) {
            out.has_foreign = true;
            out.foreign = s.foreign;
            out.foreign.line += firstLine[p];
        }
        if (s.first_lone_cr_line != 0 && out.first_lone_cr_line == 0) out.first_lone_cr_line = s.first_lone_cr_line + firstLine[p];
        if (s.first_tab_line != 0 && out.first_tab_line == 0) out.first_tab_line = s.first_tab_line + firstLine[p];
    }
    out.end_mark = split.back().end_mark;
    out.lines_after_mark = split.back().lines_after_mark;
    out.last_line_unended = split.back().last_line_unended;
    return out;
}

}  // namespace korva::gui

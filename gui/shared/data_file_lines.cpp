#include "gui/shared/data_file_lines.h"

#include <algorithm>
#include <deque>

#include "platform/fileformat/text_lines.h"

namespace korva::gui {

namespace ff = korva::fileformat;

struct FileLines::Storage {
    std::string text;
    std::deque<std::string> widened;  // a deque: its strings stay in place as it grows
};

namespace {

// A byte no text holds after the end-of-file mark: a file that holds one is no text (a picture
// whose header holds character 26), though its lines end at the mark.
TextFault ForeignAfterEndMark(std::string_view text, const std::vector<std::string_view>& lines) {
    const size_t afterLines = lines.empty() ? 0 : static_cast<size_t>(lines.back().data() + lines.back().size() - text.data());
    const size_t mark = text.find(ff::kEndMark, afterLines);
    if (mark == std::string_view::npos) return {};
    // The mark ends the last line read when it stands right after it, else it opens a line.
    size_t line = mark == afterLines && !lines.empty() ? lines.size() : lines.size() + 1;
    for (size_t i = mark + 1; i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
        else if (ff::is_foreign_byte(static_cast<unsigned char>(text[i]))) return {TextFaultKind::Binary, line};
    }
    return {};
}

}  // namespace

FileLines::FileLines(std::string text) {
    auto storage = std::make_shared<Storage>();
    storage->text = std::move(text);
    ff::SplitText split = ff::split_text(storage->text);
    lines_ = std::move(split.lines);
    if (split.first_tab_line != 0)
        for (size_t i = split.first_tab_line - 1; i < lines_.size(); ++i)
            if (lines_[i].find(ff::kTab) != std::string_view::npos)
                lines_[i] = storage->widened.emplace_back(ff::widen_tabs(lines_[i]));
    if (split.has_foreign) foreign_ = {TextFaultKind::Binary, split.foreign.line};
    if (split.end_mark && !split.has_foreign) foreign_ = ForeignAfterEndMark(storage->text, lines_);
    if (split.first_lone_cr_line != 0) loneCr_ = {TextFaultKind::CrOnly, split.first_lone_cr_line};
    linesAfterMark_ = split.lines_after_mark;
    for (const std::string_view line : lines_) longest_ = std::max(longest_, line.size());
    storage_ = std::move(storage);
}

TextFault FileLines::Fault(size_t maxLine) const {
    TextFault first;
    auto take = [&first](const TextFault& f) {
        if (f && (!first || f.line < first.line)) first = f;
    };
    take(foreign_);
    take(loneCr_);
    // A fault after the end-of-file mark stands past every line read.
    const size_t before = first ? std::min(first.line - 1, lines_.size()) : lines_.size();
    for (size_t i = 0; i < before; ++i)
        if (lines_[i].size() > maxLine) {
            take({TextFaultKind::LongLine, i + 1});
            break;
        }
    return first;
}

}  // namespace korva::gui

/*
 * Splits a file's text into line views, widens their tabs and reports the earliest fault. The text
 * is moved into shared storage before the split, because the views point into it. Faults found by
 * the split are kept until Fault weighs them against the caller's line limit.
 */
#include "gui/shared/data_file_lines.h"

#include <algorithm>
#include <deque>

#include "gui/shared/split_in_parts.h"
#include "platform/fileformat/text_lines.h"

namespace korva::gui {

namespace ff = korva::fileformat;

struct FileLines::Storage {
    FileText text;
    std::deque<std::string> widened;  // a deque: its strings stay in place as it grows
};

FileLines::FileLines(std::string text) : FileLines(FileText(std::move(text))) {}

FileLines::FileLines(FileText text) {
    auto storage = std::make_shared<Storage>();
    storage->text = std::move(text);
    ff::SplitText split = SplitInParts(storage->text.view());
    lines_ = std::move(split.lines);
    if (split.first_tab_line != 0)
        for (size_t i = split.first_tab_line - 1; i < lines_.size(); ++i)
            if (lines_[i].find(ff::kTab) != std::string_view::npos)
                lines_[i] = storage->widened.emplace_back(ff::widen_tabs(lines_[i]));
    if (split.has_foreign) foreign_ = {TextFaultKind::Binary, split.foreign.line};
    if (split.first_lone_cr_line != 0) loneCr_ = {TextFaultKind::CrOnly, split.first_lone_cr_line};
    linesAfterMark_ = split.lines_after_mark;
    for (const std::string_view line : lines_) longest_ = std::max(longest_, line.size());
    storage_ = std::move(storage);
}

bool FileLines::CutShort() const { return storage_ && storage_->text.CutShort(); }

bool FileLines::ChangedSinceOpened() const { return storage_ && storage_->text.ChangedSinceOpened(); }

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

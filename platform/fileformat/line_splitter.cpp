// The line rule block by block; see line_splitter.h. The scan stops only at control bytes: a run
// of text between them is counted and kept in one step.
#include "platform/fileformat/line_splitter.h"

#include <algorithm>

#include "platform/byte_scan.h"

namespace korva::fileformat {

namespace {

// Bytes up to this code are the ones a line is looked at for: line ends, tab, form feed, the
// end mark and the bytes no text holds.
constexpr unsigned char kLastControl = 31;

}  // namespace

const char* LineSplitter::pass_byte_order_mark(const char* p, const char* end) {
    const std::string_view mark = LineEnds::kByteOrderMark;
    const std::size_t had = mark_bytes_.size();
    std::size_t i = 0;
    while (p + i < end && had + i < mark.size() && p[i] == mark[had + i]) ++i;
    if (had + i < mark.size() && p + i == end) {
        mark_block_ = had == 0 ? p : nullptr;
        mark_bytes_.append(p, i);
        return end;
    }
    started_ = true;
    if (had + i == mark.size()) {
        ends_.begin(mark.data(), mark.data() + mark.size());
        mark_bytes_.clear();
        return p + i;
    }
    ends_.begin(p, p);
    // Not a mark: its bytes are text, this block's scanned with the rest of it.
    if (had > 0) start_with_held_mark();
    return p;
}

void LineSplitter::start_with_held_mark() {
    const char* const first = mark_bytes_.data();
    const char* const last = first + mark_bytes_.size();
    begin_line(first);
    take_run(first, last);
    carry(last);
    mark_bytes_.clear();
    // The line goes on in the block being fed, or ends where the last one did.
    start_ = kept_end_ = end_;
}

void LineSplitter::begin_line(const char* p) {
    in_line_ = true;
    carried_ = false;
    carried_text_.clear();
    facts_ = LineFacts();
    start_ = kept_end_ = p;
    keeping_ = keep_ > 0;
}

void LineSplitter::take_run(const char* a, const char* b) {
    const auto n = static_cast<std::size_t>(b - a);
    if (keeping_ && n >= keep_ - facts_.columns) {
        kept_end_ = a + (keep_ - facts_.columns);
        keeping_ = false;
        a = kept_end_;
    }
    if (!keeping_ && !facts_.text_past_kept)
        facts_.text_past_kept = std::any_of(a, b, [](char c) { return c != ' '; });
    facts_.columns += n;
}

void LineSplitter::take_control(unsigned char c) {
    if (c == static_cast<unsigned char>(kTab)) {
        facts_.tab = true;
        // tab_end_column, counted in the width of a line's columns.
        facts_.columns += kTabStop - facts_.columns % kTabStop;
    } else {
        if (is_foreign_byte(c) && !facts_.has_foreign) {
            facts_.has_foreign = true;
            facts_.foreign_byte = c;
            facts_.foreign_column = facts_.columns + 1;
        }
        if (!keeping_) facts_.text_past_kept = true;
        ++facts_.columns;
    }
    if (keeping_ && facts_.columns >= keep_) {
        keeping_ = false;
        kept_end_ = p_;
    }
}

void LineSplitter::carry(const char* line_end) {
    carried_text_.append(start_, keeping_ ? line_end : kept_end_);
    carried_ = true;
}

void LineSplitter::give(SplitLine& line, const char* line_end) {
    const char* const kept = keeping_ ? line_end : kept_end_;
    if (carried_) {
        carried_text_.append(start_, kept);
        line.text = carried_text_;
    } else {
        line.text = std::string_view(start_, static_cast<std::size_t>(kept - start_));
    }
    facts_.number = ++lines_;
    line.facts = facts_;
    in_line_ = false;
}

void LineSplitter::feed(std::string_view block) {
    // An empty block changes nothing but that the one before may be gone: its rest is used up.
    if (block.empty()) {
        mark_block_ = nullptr;
        return;
    }
    const char* p = block.data();
    const char* const end = p + block.size();
    if (!started_) {
        p = pass_byte_order_mark(p, end);
    } else {
        const char* const q = ends_.begin(p, end);
        if (cr_pending_) {
            facts_.lone_cr = q == p;
            cr_pending_ = false;
            held_ = true;
        }
        p = q;
    }
    if (in_line_) {
        start_ = p;
        if (!keeping_) kept_end_ = p;
    }
    p_ = p;
    end_ = end;
}

void LineSplitter::finish() {
    finished_ = true;
    if (!started_) {
        started_ = true;
        if (mark_block_ != nullptr && !mark_bytes_.empty()) {
            // Begun and ended in the last block: read there, in place.
            p_ = mark_block_;
            end_ = mark_block_ + mark_bytes_.size();
            mark_bytes_.clear();
        } else if (!mark_bytes_.empty()) {
            start_with_held_mark();
        }
    }
    if (cr_pending_) {
        facts_.lone_cr = true;
        cr_pending_ = false;
        held_ = true;
    }
}

bool LineSplitter::next(SplitLine& line) {
    if (held_) {
        held_ = false;
        line.text = carried_text_;
        line.facts = facts_;
        return true;
    }
    if (cr_pending_) return false;
    if (mark_) {
        after_.add(p_, end_);
        p_ = end_;
        return false;
    }
    if (!in_line_) {
        if (p_ == end_) return false;
        if (*p_ == kEndMark) {
            mark_ = true;
            after_.add(p_ + 1, end_);
            p_ = end_;
            return false;
        }
        begin_line(p_);
    }
    while (p_ < end_) {
        const char* const stop = find_code_at_most(p_, end_, kLastControl);
        take_run(p_, stop);
        p_ = stop;
        if (stop == end_) break;
        const char c = *p_++;
        if (ends_.ends_line(c)) {
            const char* const next_line = ends_.past(c, p_, end_);
            if (c == LineEnds::kCarriageReturn && p_ == end_ && !finished_) {
                // Whether an LF pairs with the CR, the next block tells.
                carry(stop);
                facts_.number = ++lines_;
                in_line_ = false;
                cr_pending_ = true;
                return false;
            }
            facts_.lone_cr = c == LineEnds::kCarriageReturn && next_line == p_;
            give(line, stop);
            p_ = next_line;
            return true;
        }
        if (c == kEndMark) {
            // The text before the mark is the last line.
            mark_ = true;
            give(line, stop);
            after_.add(p_, end_);
            p_ = end_;
            return true;
        }
        take_control(static_cast<unsigned char>(c));
    }
    if (!finished_) {
        carry(end_);
        start_ = kept_end_ = end_;
        return false;
    }
    facts_.unended = true;
    give(line, end_);
    return true;
}

}  // namespace korva::fileformat

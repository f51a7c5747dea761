// Where a line of a text file ends, for every reader of the system that splits a file into
// lines itself: CR LF, a CR alone and an LF alone each end one line, and the LF of a CR LF pair
// belongs to the CR's line end even when a block read falls between them. A UTF-8 byte-order
// mark that opens a file (some editors and spreadsheet exports write one) is no part of its
// first line. Records with binary fields end at CR only, since a byte 10 inside them is data,
// and their first bytes are data too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korva {

// The line-end state of one file being read block by block.
class LineEnds {
public:
    static constexpr char kLineFeed = 10;
    static constexpr char kCarriageReturn = 13;
    // The UTF-8 byte-order mark.
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    // The length of the byte-order mark that opens the text [p, end): 3, or 0 without one.
    static std::size_t byte_order_mark(const char* p, const char* end) {
        const std::string_view text(p, static_cast<std::size_t>(end - p));
        return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    }

    // From now on only CR ends a line, and a file's first bytes are data (records with binary
    // fields).
    void keep_line_feeds() { lf_is_data_ = true; }

    // Whether a byte 10 is data (keep_line_feeds was called).
    bool line_feeds_kept() const { return lf_is_data_; }

    // True when byte c ends a line.
    bool ends_line(char c) const {
        return c == kCarriageReturn || (c == kLineFeed && !lf_is_data_);
    }

    // A line has ended at byte c (a line end, or a byte the caller ends lines at as at a CR,
    // such as an end mark); [p, end) is the rest of the block. Returns where the next line
    // starts: past the LF that pairs with it. When the block ends right after it, its LF may
    // open the next block, which begin() then passes over.
    const char* past(char c, const char* p, const char* end) {
        if (c == kLineFeed && !lf_is_data_) return p;
        if (p == end) {
            pending_ = true;
            return p;
        }
        return *p == kLineFeed ? p + 1 : p;
    }

    // Where the text of a newly read block [p, end) starts: past the LF of a line end that
    // closed the last block, and, in the file's first block, past its byte-order mark.
    const char* begin(const char* p, const char* end) {
        if (at_start_) {
            at_start_ = false;
            if (!lf_is_data_) return p + byte_order_mark(p, end);
        }
        const bool pairs = pending_ && p < end && *p == kLineFeed;
        pending_ = false;
        return pairs ? p + 1 : p;
    }

    // The file is read again from its start.
    void restart() {
        pending_ = false;
        at_start_ = true;
    }
    // Reading goes on from another place than the start, or than where the last block ended.
    void resume() { pending_ = false; }
    // Reading goes on at the start of a line inside the file, not at its first byte.
    void resume_inside() {
        pending_ = false;
        at_start_ = false;
    }
    // Whether the next block read is the file's first.
    bool at_start() const { return at_start_; }
    // Whether the last line ended at a CR that closed its block (the next block's first byte
    // may be its LF).
    bool cr_pending() const { return pending_; }

private:
    bool lf_is_data_ = false;  // a byte 10 is data, not a line end
    bool pending_ = false;  // the last line ended at the last byte of a block, at a CR
    bool at_start_ = true;  // the next block read is the file's first
};

// The lines of a whole text held in memory, without their line ends (nor a byte-order mark
// before the first); a last line without one is a line too.
inline std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    LineEnds ends;
    const char* const end = text.data() + text.size();
    const char* p = ends.begin(text.data(), end);
    while (p < end) {
        const char* const start = p;
        while (p < end && !ends.ends_line(*p)) ++p;
        lines.emplace_back(start, p);
        if (p == end) break;
        const char c = *p++;
        p = ends.past(c, p, end);
    }
    return lines;
}

}  // namespace korva

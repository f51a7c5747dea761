// Where a line of a text file ends, for every reader of the system that splits a file into
// lines itself: CR LF, a CR alone and an LF alone each end one line, and the LF of a CR LF pair
// belongs to the CR's line end even when a block read falls between them. Records with binary
// fields end at CR only, since a byte 10 inside them is data.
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

    // From now on only CR ends a line (records with binary fields).
    void keep_line_feeds() { lf_is_data_ = true; }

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

    // Where the text of a newly read block [p, end) starts.
    const char* begin(const char* p, const char* end) {
        const bool pairs = pending_ && p < end && *p == kLineFeed;
        pending_ = false;
        return pairs ? p + 1 : p;
    }

    // The file is read again from its start (or from any other place).
    void restart() { pending_ = false; }

private:
    bool lf_is_data_ = false;  // a byte 10 is data, not a line end
    bool pending_ = false;  // the last line ended at the last byte of a block, at a CR
};

// The lines of a whole text held in memory, without their line ends; a last line without one is
// a line too.
inline std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    LineEnds ends;
    const char* p = text.data();
    const char* const end = p + text.size();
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

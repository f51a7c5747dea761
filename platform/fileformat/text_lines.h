// The line rule of the text files of the system (dictionaries, data files, and the engine's other
// text files), for every reader of them. Line ends are line_ends.h's (CR LF, LF, a CR alone; a
// byte-order mark that opens the file is no part of its first line). Character 26 ends the
// file, at the start of a line or inside one (the text before it is the last line); lines after
// it are not read, and the reader says how many. NUL and the other control bytes besides tab,
// form feed, CR, LF and character 26 are held by no text: the reader is told which byte and
// where. A tab widens to the next of columns 9, 17, 25, ... Each line is one record, read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_ends.h"

namespace korva::fileformat {

inline constexpr char kTab = 9;
inline constexpr char kFormFeed = 12;
inline constexpr char kEndMark = 26;  // character 26, the end-of-file mark
inline constexpr int kTabStop = 8;

// Whether byte c is one no text holds: NUL and the control bytes other than tab, LF, form
// feed, CR and the end mark.
inline bool is_foreign_byte(unsigned char c) {
    return c < 32 && c != kTab && c != LineEnds::kLineFeed && c != kFormFeed &&
           c != LineEnds::kCarriageReturn && c != kEndMark;
}

// The last column a tab standing in column `column` (from 1) fills: the next character goes to
// the column after it, one of 9, 17, 25, ...
inline int tab_end_column(int column) { return column - (column - 1) % kTabStop + kTabStop - 1; }

// line with its tabs widened to blanks.
std::string widen_tabs(std::string_view line);
// The columns line takes once its tabs are widened.
std::size_t widened_length(std::string_view line);

// Counts the lines after an end mark, block by block as a reader meets them: the rest of the
// mark's own line counts when it holds a byte other than CR and LF.
class LinesAfterEndMark {
public:
    void add(const char* p, const char* end) {
        for (; p < end; ++p) {
            if (*p == LineEnds::kLineFeed) {
                if (!mark_line_ || text_) ++lines_;
                mark_line_ = text_ = false;
            } else if (*p != LineEnds::kCarriageReturn) {
                text_ = true;
            }
        }
    }
    // The count, once the file's last byte has been added.
    std::int64_t total() const { return lines_ + (text_ ? 1 : 0); }

private:
    std::int64_t lines_ = 0;
    bool mark_line_ = true;  // still in the line the mark stood in
    bool text_ = false;      // the line being counted holds a byte other than CR
};

// The first byte of a text that no text holds.
struct ForeignByte {
    unsigned char byte = 0;
    std::size_t line = 0;    // from 1
    std::size_t column = 0;  // from 1, tabs before it widened
};

// A whole text split by the line rule.
struct SplitText {
    std::vector<std::string_view> lines;  // each without its line end; tabs as they stand
    bool has_foreign = false;
    ForeignByte foreign;                  // the first, when has_foreign
    std::size_t first_lone_cr_line = 0;   // the first line ended by a CR alone, from 1; 0 none
    std::size_t first_tab_line = 0;       // the first line holding a tab; 0 none
    bool end_mark = false;                // a character 26 ended the text
    std::int64_t lines_after_mark = 0;    // lines not read after it
    bool last_line_unended = false;       // the last line read has no line end
};
// Splits text (a whole file) into its lines. The lines view text.
SplitText split_text(std::string_view text);

}  // namespace korva::fileformat

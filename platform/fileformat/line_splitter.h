// The line rule of text_lines.h applied to a text given block by block, for readers that do not
// hold a whole file: each line with its facts (columns, tab, first foreign byte, lone CR, last
// line unended), the end mark and the lines after it. split_text is this splitter over one block.
// Lines are handed out in place; only a line that spans blocks is copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fileformat/text_lines.h"
#include "platform/line_ends.h"

namespace korva::fileformat {

// What one line holds besides its text.
struct LineFacts {
    std::size_t number = 0;          // from 1
    std::size_t columns = 0;         // the columns the whole line takes, tabs widened
    bool tab = false;                // it holds a tab
    bool has_foreign = false;        // it holds a byte no text holds
    unsigned char foreign_byte = 0;  // the first such byte
    std::size_t foreign_column = 0;  // its column, from 1, tabs before it widened
    bool lone_cr = false;            // a CR alone ended it
    bool unended = false;            // the text's last line, without a line end
    bool text_past_kept = false;     // a byte other than a blank or a tab stands past the columns kept
};

struct SplitLine {
    // The line's bytes as they stand (tabs not widened, no line end): those that begin in its
    // first kept columns, all of them unless the splitter keeps fewer.
    std::string_view text;
    LineFacts facts;
};

class LineSplitter {
public:
    static constexpr std::size_t kWholeLines = std::string_view::npos;

    // kept_columns bounds what a line's text holds, so that one endless line cannot fill the
    // memory of a reader that wants only its first columns; its facts count it whole.
    explicit LineSplitter(std::size_t kept_columns = kWholeLines) : keep_(kept_columns) {}

    // Lines begun from now on keep kept_columns columns.
    void keep_columns(std::size_t kept_columns) { keep_ = kept_columns; }

    // The next block of the text. The block must stay as it is until next() returns false
    // (the last one, after finish(), too); the lines of the one before must have been taken.
    void feed(std::string_view block);
    // The text has no more blocks.
    void finish();
    // The next line whose end is known into line, valid until the next call; false when the
    // blocks given are used up (feed the next, or finish) or the text has ended.
    bool next(SplitLine& line);

    // Whether character 26 ended the text, and the lines after it (complete once finished).
    bool end_mark() const { return mark_; }
    std::int64_t lines_after_mark() const { return after_.total(); }

private:
    // Passes over a byte-order mark opening the text, which may come in more than one block;
    // where the text starts in [p, end), or end while the mark is still undecided.
    const char* pass_byte_order_mark(const char* p, const char* end);
    // The bytes of a proper part of the mark begun earlier are the first line's first text.
    void start_with_held_mark();
    void begin_line(const char* p);
    // A run of bytes that are not control bytes, [a, b) of the current line.
    void take_run(const char* a, const char* b);
    // A control byte c of the line other than a line end or the end mark, just passed.
    void take_control(unsigned char c);
    // The line ends at line_end (in the block): its text into line.
    void give(SplitLine& line, const char* line_end);
    // The block is used up inside a line: what it kept of the line joins the copy.
    void carry(const char* line_end);

    std::size_t keep_;
    LineEnds ends_;
    const char* p_ = nullptr;  // the unread rest of the block: [p_, end_)
    const char* end_ = nullptr;
    const char* start_ = nullptr;     // the line's first byte in this block
    const char* kept_end_ = nullptr;  // where the bytes kept end, once keeping has stopped
    std::string carried_text_;        // the line's kept bytes from earlier blocks
    bool carried_ = false;            // the line began in an earlier block
    std::string mark_bytes_;          // a part of a byte-order mark, undecided
    const char* mark_block_ = nullptr;  // the block they lie in, when one alone holds them
    LineFacts facts_;                 // of the current line
    bool in_line_ = false;
    bool keeping_ = true;      // facts_.columns < keep_
    bool cr_pending_ = false;  // the line ended at a CR that ended its block
    bool held_ = false;        // that line is settled and waits in carried_text_
    bool started_ = false;     // the opening byte-order mark is decided
    bool finished_ = false;
    bool mark_ = false;
    LinesAfterEndMark after_;
    std::size_t lines_ = 0;
};

}  // namespace korva::fileformat

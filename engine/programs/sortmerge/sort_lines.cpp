// Block line reading and record writing for the sort and merge engines.
#include "engine/programs/sortmerge/sort_lines.h"

#include <algorithm>
#include <cstring>

#include "engine/files/file_manager.h"
#include "engine/programs/sortmerge/sort_keys.h"
#include "platform/byte_scan.h"
#include "platform/fileformat/text_lines.h"
#include "platform/line_ends.h"

namespace korva {

namespace {

// Lines are read and records written through a block buffer, so a line may span several reads. For
// each line, next copies text until a code of 26 or less, the block's end or a full line stops it,
// then acts on that byte, calling refill when the block runs out. The slot stays the caller's to
// detach.
constexpr char kTab = fileformat::kTab;
constexpr char kLineFeed = LineEnds::kLineFeed;
constexpr char kReturn = LineEnds::kCarriageReturn;
constexpr char kEndMark = fileformat::kEndMark;
constexpr char kLineEndBytes[2] = {kReturn, kLineFeed};

}  // namespace

SortLineReader::SortLineReader(int32_t slot, int32_t block_bytes)
    : slot_(slot), capacity_(block_bytes), block_(new char[size_t(block_bytes)]) {}

bool SortLineReader::refill() {
    // The end and a failure both stick: later calls do not read the slot again.
    if (ended_ || failed_) return false;
    const int32_t got = FREAD(slot_, block_.get(), capacity_);
    if (got < 0) failed_ = true;
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    // The start can move past a LF whose CR closed the previous block; if that was the only byte,
    // at_ equals end_ and next refills again.
    at_ = int32_t(line_ends_.begin(block_.get(), block_.get() + got) - block_.get());
    end_ = got;
    return true;
}

void SortLineReader::pass_over_rest(int32_t from) {
    fileformat::LinesAfterEndMark lines;
    lines.add(block_.get() + from, block_.get() + end_);
    for (int32_t got; (got = FREAD(slot_, block_.get(), capacity_)) > 0;)
        lines.add(block_.get(), block_.get() + got);
    warn_lines_after_end_mark(lines.total());
    at_ = end_ = 0;
    ended_ = true;
}

int32_t SortLineReader::next(char* line) {
    ++lines_;
    int32_t column = 0;
    for (;;) {
        if (at_ >= end_ && !refill()) {
            if (failed_) return kLineFailed;
            line_ends_.restart();
            // Text left without a line end is returned first; the following call finds column 0
            // and reports kLineEnd.
            return column == 0 ? kLineEnd : column;
        }
        if (at_ >= end_) continue;
        if (column == 0 && block_[size_t(at_)] == kEndMark) {
            pass_over_rest(at_ + 1);
            return kLineEnd;
        }
        const char* p = block_.get() + at_;
        const char* end = block_.get() + end_;
        // Everything above code 26 is text; of the bytes below only TAB, the line ends and 26
        // act.
        const char* stop =
            copy_until_code_at_most(p, end, line + column, line + kMaxSortLine, kEndMark);
        column += int32_t(stop - p);
        at_ += int32_t(stop - p);
        if (at_ >= end_) continue;
        const char c = block_[size_t(at_)];
        if (c == kEndMark) {
            pass_over_rest(at_ + 1);
            return column;
        }
        if (line_ends_.ends_line(c)) {
            const char* next = block_.get() + at_ + 1;
            at_ = int32_t(line_ends_.past(c, next, end) - block_.get());
            return column;
        }
        // Tested after the line ends, so 4098 characters followed by CR LF still pass and a 4099th
        // character fails.
        if (column >= kMaxSortLine) return kLineTooLong;
        ++at_;
        if (c == kTab) {
            // After "A" column is 1 and the stop 8: seven blanks are set, and the next character
            // lands in column 9.
            const int32_t stop_column = fileformat::tab_end_column(column + 1);
            if (stop_column > kMaxSortLine) return kLineTooLong;
            std::memset(line + column, ' ', size_t(stop_column - column));
            column = stop_column;
        } else {
            line[column++] = c;
        }
    }
}

SortRecordWriter::SortRecordWriter(int32_t slot, int32_t block_bytes)
    : slot_(slot), capacity_(block_bytes), block_(new char[size_t(block_bytes)]) {}

// The slot must still be attached here, so write_load ends the writer's scope before FDETACH.
SortRecordWriter::~SortRecordWriter() { flush(); }

void SortRecordWriter::put(const char* text, int32_t length) {
    if (used_ + length + 2 > capacity_) flush();
    // With a capacity of 4096, a record of 4095 bytes needs 4097 and bypasses the buffer; the
    // flush above has already written the earlier records, which keeps the order.
    if (length + 2 > capacity_) {
        FWRITE(slot_, text, length);
        FWRITE(slot_, kLineEndBytes, 2);
        return;
    }
    std::memcpy(block_.get() + used_, text, size_t(length));
    used_ += length;
    block_[size_t(used_++)] = kReturn;
    block_[size_t(used_++)] = kLineFeed;
}

void SortRecordWriter::flush() {
    if (used_ > 0) FWRITE(slot_, block_.get(), used_);
    used_ = 0;
}

}  // namespace korva

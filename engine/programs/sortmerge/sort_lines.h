// The engines' line input and record output over file-manager slots, in large blocks: the
// file manager's own text reader fetches 512 bytes a read and FWRITE writes what it is given
// at once, far too slow for files of millions of lines.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/line_ends.h"

namespace korva {

// Results of SortLineReader::next besides a length.
inline constexpr int32_t kLineEnd = -1;      // end of the file
inline constexpr int32_t kLineTooLong = -2;  // a line longer than kMaxSortLine
inline constexpr int32_t kLineFailed = -3;   // the read failed

// Reads lines as the engine's text reader does: CR LF, a CR or an LF alone ends a line
// (LineEnds); character 26 ends the file, inside a line too (the text before it is the last
// line), and the lines after it are counted in one warning; a tab moves to the next stop of 8
// columns. A last line without a line end is a line.
class SortLineReader {
public:
    SortLineReader(int32_t slot, int32_t block_bytes);
    // Reads the next line into line (room for kMaxSortLine characters): its length, or
    // kLineEnd, kLineTooLong or kLineFailed.
    int32_t next(char* line);
    int32_t slot() const { return slot_; }
    // The number of the line next read last, from 1: the one too long after kLineTooLong.
    int32_t line_number() const { return lines_; }

private:
    bool refill();
    // Passes over what follows an end mark at byte from of the block: counted, warned about.
    void pass_over_rest(int32_t from);

    int32_t slot_;
    int32_t capacity_;
    std::unique_ptr<char[]> block_;
    int32_t at_ = 0;
    int32_t end_ = 0;
    bool failed_ = false;
    bool ended_ = false;
    LineEnds line_ends_;  // where the lines end, across the block reads
    int32_t lines_ = 0;
};

// Writes records, each followed by CR LF, through a buffer of block_bytes.
class SortRecordWriter {
public:
    SortRecordWriter(int32_t slot, int32_t block_bytes);
    ~SortRecordWriter();
    SortRecordWriter(const SortRecordWriter&) = delete;
    SortRecordWriter& operator=(const SortRecordWriter&) = delete;
    void put(const char* text, int32_t length);
    // Writes out what the buffer holds (FWRITE stops the engine when a write fails).
    void flush();

private:
    int32_t slot_;
    int32_t capacity_;
    std::unique_ptr<char[]> block_;
    int32_t used_ = 0;
};

}  // namespace korva

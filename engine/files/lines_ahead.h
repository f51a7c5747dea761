// The lines of a text file found ahead of its reader on worker threads: the file is read in
// blocks that end at a line end (a line cut by a block goes whole into the next), each block's
// lines are found, and each line is handed to a work that makes its result bytes, on any
// thread; the reader takes the lines in file order. Only plain lines are found ahead: text
// without a control byte, ended by CR LF, LF or a CR alone, no longer than a bound. At the
// first other line (a tab, a byte no text holds, the end mark, a last line without a line end,
// a line past the bound) the reader is told where it starts and reads on by the byte rules
// itself, so that each line's facts and messages are those of one-thread reading.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ordered_work.h"
#include "platform/win32_file.h"

namespace korva {

// Highest byte code that ends a plain line's text, for the line reader alone and the lines
// found ahead alike: the line ends, the tab, the end mark and the other control bytes, which
// no text holds.
inline constexpr unsigned char kLastLineControl = 31;

// The work on one plain line: its text (no line end) into result bytes; false when the line's
// reader is to make them itself. Called on any thread, for lines in any order.
using LineWork = std::function<bool(std::string_view line, char* result)>;

struct LinesAheadSettings {
    int threads = 1;              // worker threads
    std::int32_t longest = 0;     // longest plain line, in bytes
    std::int32_t result_bytes = 0;  // of each line's result; 0 with no work
    LineWork work;                // may be empty
};

// A line of the file, as the reader takes it.
struct AheadLine {
    std::string_view text;          // valid until the next call of next()
    const char* result = nullptr;   // its result bytes, when the work made them
    std::int64_t offset = 0;        // where it starts in the file
};

class LinesAhead {
public:
    enum class Next { kLine, kEnd, kByRules };
    // Reads handle from where it stands, which is the start of a line (the file's first byte
    // when at_start: a byte-order mark there is passed over).
    LinesAhead(HANDLE handle, std::int64_t offset, bool at_start, LinesAheadSettings settings);
    ~LinesAhead();
    // The next line (kLine); the end of the file after the last line (kEnd); or a line that
    // is not plain, at line.offset, or a read that failed there (kByRules): the reader reads
    // on from there itself. After kEnd or kByRules nothing more is given.
    Next next(AheadLine& line);
    // The next line, left to be taken, when it is a plain one; false when next() would not
    // give a line. Inline: the program's thread asks it for every case.
    bool peek(AheadLine& line) {
        if (next_line_ >= lines_.count && !settle()) return false;
        const std::size_t k = next_line_;
        line.text = std::string_view(lines_.bytes + lines_.starts[k], lines_.lengths[k]);
        line.offset = lines_.offset + lines_.starts[k];
        line.result = lines_.made != nullptr && lines_.made[k] != 0
                          ? lines_.results + k * lines_.result_bytes
                          : nullptr;
        // A worker wrote the results: they are fetched from its cache well before their turn.
        __builtin_prefetch(lines_.results + (k + kResultsAhead) * lines_.result_bytes);
        return true;
    }
    // Takes the line peek() gave.
    void pop() { ++next_line_; }

    // The block sizes, from the first: small so that a few cases cost a few lines' reading,
    // growing so that a large file costs few reads.
    static constexpr std::int32_t kFirstBlock = 512;
    // Lines ahead of the one taken whose results are fetched before their turn.
    static constexpr std::size_t kResultsAhead = 16;
    static constexpr std::int32_t kLargestBlock = 1 << 17;

private:
    class Block;
    // Reads blocks and gives them to the workers until enough are out.
    void read_ahead();
    // Reads the next block; false when nothing more is to be read.
    bool read_block();
    // Makes current_ the block holding the next line; false when the lines have ended (the
    // block that ends them is current_, or none is when no block was to be had).
    bool settle();

    HANDLE handle_;
    std::int64_t offset_;          // file offset of carry_'s first byte
    bool at_start_;
    const std::shared_ptr<const LinesAheadSettings> settings_;
    std::string carry_;            // the bytes after the last block's last line end
    std::int32_t block_bytes_ = kFirstBlock;
    std::size_t most_out_ = 1;     // blocks out at once, growing to twice the threads
    bool read_all_ = false;        // the last block has been read (or reading stopped)
    std::unique_ptr<Block> current_;
    // The lines of current_ as peek() reads them (none while there is no current_).
    struct Lines {
        const char* bytes = nullptr;
        const std::uint32_t* starts = nullptr;
        const std::uint32_t* lengths = nullptr;
        const std::uint8_t* made = nullptr;  // nullptr when no work makes results
        const char* results = nullptr;
        std::size_t result_bytes = 0;
        std::size_t count = 0;
        std::int64_t offset = 0;
    } lines_;
    std::string spare_;            // the bytes of the block taken last, for the next one
    std::size_t next_line_ = 0;
    OrderedWork work_;
};

}  // namespace korva

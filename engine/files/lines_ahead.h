// The lines of a text file found ahead of its reader on worker threads: the file is read in
// blocks that end at a line end (a line cut by a block goes whole into the next), each block's
// lines are found, and each line is handed to a work that makes its result bytes, on any
// thread; the reader takes the lines in file order. The blocks are read on the workers too,
// one after another in file order; a block no worker has begun when the reader needs it, or
// while it waits for one a worker does, is read and searched on the reader's thread
// (OrderedWork::take), in its turn. Only plain lines
// are found ahead: text without a control byte, ended by CR LF, LF or a CR alone, no longer
// than a bound. At the first other line (a tab, a byte no text holds, the end mark, a last
// line without a line end, a line past the bound) the reader is told where it starts and
// reads on by the byte rules itself, so that each line's facts and messages are those of
// one-thread reading.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/files/cache_lines_apart.h"
#include "platform/ordered_work.h"
#include "platform/win32_file.h"

namespace korva {

// Highest byte code that ends a plain line's text, for the line reader alone and the lines
// found ahead alike: the line ends, the tab, the end mark and the other control bytes, which
// no text holds.
inline constexpr unsigned char kLastLineControl = 31;

// The work on one plain line: its text (no line end) into result bytes; false when the line's
// reader is to make them itself. Called on any thread, for lines in any order. The bytes after
// the text may be read as far as kReadableAfterLine of them (its line end, then whatever follows),
// so that a field at the line's end is read as one word without a copy.
using LineWork = std::function<bool(std::string_view line, char* result)>;
inline constexpr std::size_t kReadableAfterLine = 8;

// Read by every read thread on every line, as are the reader and each block's memory, while
// the pass's thread writes its own memory for every case: each on cache lines of its own.
struct alignas(kCacheLine) LinesAheadSettings {
    int threads = 1;              // threads finding the lines, the reader's among them (1:
                                  // the reader's alone, a block at a time in its turn)
    std::int32_t longest = 0;     // longest plain line, in bytes
    std::int32_t result_bytes = 0;  // of each line's result; 0 with no work
    LineWork work;                // may be empty
    // The results are a pass's own, taken by take_made_lines alone: a line read_line gives
    // has none (ahead_result), so the reader converts it itself.
    bool results_to_pass = false;
};

// Lines after one another whose results the work made, as the reader takes them at once.
struct MadeLines {
    const char* results = nullptr;  // the first line's; each next one stride bytes on
    std::size_t stride = 0;
    std::size_t count = 0;          // 0: none taken
    std::string_view last;          // the text of the last line taken
};

// A line of the file, as the reader takes it.
struct AheadLine {
    std::string_view text;          // valid until the next call of next()
    const char* result = nullptr;   // its result bytes, when the work made them
    std::int64_t offset = 0;        // where it starts in the file
};

class alignas(kCacheLine) LinesAhead {
public:
    enum class Next { kLine, kEnd, kByRules };
    // Reads handle from where it stands, which is the start of a line (the file's first byte
    // when at_start: a byte-order mark there is passed over).
    LinesAhead(HANDLE handle, std::int64_t offset, bool at_start, LinesAheadSettings settings);
    // Waits for the reads and works being done: the handle is not read after it.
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
        const std::uint32_t made = lines_.made != nullptr ? lines_.made[k] : kNotMade;
        line.result = made != kNotMade ? lines_.results + made * lines_.result_bytes : nullptr;
        // A worker wrote the results: they are fetched from its cache well before their turn.
        if (made != kNotMade)
            __builtin_prefetch(lines_.results + (made + kResultsAhead) * lines_.result_bytes);
        return true;
    }
    // Takes the line peek() gave.
    void pop() { ++next_line_; }
    // The next lines, at most most of them, as long as they are plain lines whose results the
    // work made, taken at once; none (count 0), nothing taken, when the next line is not such
    // a one. The results and the text stay valid until the next call of next(), peek() or
    // take_made().
    MadeLines take_made(std::size_t most);

    // The block sizes, from the first: small so that a few cases cost a few lines' reading,
    // growing so that a large file costs few reads.
    static constexpr std::int32_t kFirstBlock = 512;
    // Lines ahead of the one taken whose results are fetched before their turn.
    static constexpr std::size_t kResultsAhead = 16;
    // A block a wake-up of a worker: a quarter of a megabyte keeps a block's bytes and results
    // within a processor's own cache and the wake-ups of a large file few.
    static constexpr std::int32_t kLargestBlock = 1 << 18;

private:
    // A line's entry in made when the work did not make its result.
    static constexpr std::uint32_t kNotMade = 0xFFFFFFFFu;

    class Block;
    // What a block reads into and finds, kept for the blocks to come: each is taken again by
    // the thread that filled it last where it can be, so that its lines are in that thread's
    // cache when the file's bytes and the results are written over them.
    struct alignas(kCacheLine) BlockMemory {
        std::string bytes;  // the file's bytes, written over, not cleared
        std::vector<std::uint32_t> starts, lengths, made;
        std::string results;
        std::thread::id filler;  // the thread that filled it last
    };
    // The file's reading, shared by the blocks: each block reads its bytes in its turn, the
    // turns going in the order the blocks were given, on whichever thread runs it.
    class Source {
    public:
        Source(HANDLE handle, std::int64_t offset, bool at_start, std::int32_t longest);
        // Reads block's bytes once every block given before it has read its own.
        void fill(Block& block);
        // Memory for a block, on the thread that fills it: one that thread filled before
        // when there is one; never waits for one.
        std::unique_ptr<BlockMemory> spare();
        // The memory of a block taken, for a block to come.
        void give_back(std::unique_ptr<BlockMemory> memory);
        // The last block has been read (or the reading stopped).
        bool ended() const { return read_all_.load(std::memory_order_acquire); }
        std::int64_t offset() const;

    private:
        File* const file_;              // the handle's file, found on the reader's thread
        const std::int32_t longest_;
        mutable std::mutex mutex_;      // over everything below but the spares
        std::condition_variable turn_;
        std::uint64_t next_turn_ = 0;   // of the block to read next
        std::int64_t offset_;           // file offset of carry_'s first byte
        bool at_start_;
        std::string carry_;             // the bytes after the last block's last line end
        std::int32_t block_bytes_ = kFirstBlock;
        std::atomic<bool> read_all_{false};
        std::mutex spares_mutex_;
        std::vector<std::unique_ptr<BlockMemory>> spares_;
        // Per thread that filled memory, how much it holds, spares and blocks out alike.
        std::vector<std::pair<std::thread::id, int>> held_;
    };

    // Gives blocks to the workers until enough are out.
    void read_ahead();
    // Makes current_ the block holding the next line; false when the lines have ended (the
    // block that ends them is current_, or none is when no block was to be had).
    bool settle();

    const std::shared_ptr<const LinesAheadSettings> settings_;
    Source source_;
    std::uint64_t given_ = 0;      // blocks given
    std::size_t most_out_ = 1;     // blocks out at once, growing to twice the threads
    std::unique_ptr<Block> current_;
    // The lines of current_ as peek() reads them (none while there is no current_).
    struct Lines {
        const char* bytes = nullptr;
        const std::uint32_t* starts = nullptr;
        const std::uint32_t* lengths = nullptr;
        const std::uint32_t* made = nullptr;  // per line its result's index or kNotMade;
                                              // nullptr when no work makes results
        const char* results = nullptr;
        std::size_t result_bytes = 0;
        std::size_t count = 0;
        std::int64_t offset = 0;
    } lines_;
    std::size_t next_line_ = 0;
    OrderedWork work_;             // last: its workers stop before the rest goes
};

}  // namespace korva

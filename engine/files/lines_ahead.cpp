// Lines found ahead on worker threads; see lines_ahead.h. The blocks read the file in the
// order they were given, one at a time, so the file's reads are those of one thread; the
// workers then find lines in the bytes read and make their results.
#include "engine/files/lines_ahead.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/files/file_manager.h"
#include "platform/byte_scan.h"
#include "platform/line_ends.h"
#include "platform/platform.h"

namespace korva {

namespace {
// Bytes of the shortest line that blocks of data records usually hold, for the room a block's
// lines are given at once.
constexpr std::size_t kUsualShortestLine = 48;
// Block memories a thread fills before it takes another thread's rather than a new one: as
// many as it has blocks out while the reader takes one, so that it reads into its own.
constexpr int kHeldByThread = 3;
}  // namespace

class LinesAhead::Block : public OrderedJob {
public:
    Source* source = nullptr;
    std::uint64_t turn = 0;  // its place among the blocks given
    std::shared_ptr<const LinesAheadSettings> settings;
    // Read by run(), in the block's turn.
    std::int64_t offset = 0;  // of bytes[0], a line's start
    // Its bytes, whose first size are whole lines (the file's last bytes when last), and
    // what run() found: the plain lines, each line's result index (kNotMade when the work did
    // not make it), the results of the lines made one after another.
    std::unique_ptr<BlockMemory> memory;
    std::size_t size = 0;
    bool last = false;        // the file ends after bytes
    bool stop_at_end = false;  // the line after bytes is read by the byte rules
    // Found by run(): where the first line that is not plain starts.
    bool by_rules = false;
    std::size_t by_rules_at = 0;

    void run() override {
        memory = source->spare();
        source->fill(*this);
        std::vector<std::uint32_t>& starts = memory->starts;
        std::vector<std::uint32_t>& lengths = memory->lengths;
        starts.clear();
        lengths.clear();
        const char* const base = memory->bytes.data();
        const char* const end = base + size;
        const auto longest = static_cast<std::ptrdiff_t>(settings->longest);
        // Room for the lines of a block of data records at once, not grown line by line.
        starts.reserve(size / kUsualShortestLine + 1);
        lengths.reserve(starts.capacity());
        for (const char* p = base; p < end;) {
            const char* const e = find_code_at_most(p, end, kLastLineControl);
            if (e == end || (*e != LineEnds::kCarriageReturn && *e != LineEnds::kLineFeed) ||
                e - p > longest) {
                by_rules = true;
                by_rules_at = static_cast<std::size_t>(p - base);
                break;
            }
            starts.push_back(static_cast<std::uint32_t>(p - base));
            lengths.push_back(static_cast<std::uint32_t>(e - p));
            p = e + 1;
            if (*e == LineEnds::kCarriageReturn && p < end && *p == LineEnds::kLineFeed) ++p;
        }
        if (!by_rules && stop_at_end) {
            by_rules = true;
            by_rules_at = size;
        }
        if (!settings->work) return;
        // Room only for the results made: a block of short lines the work leaves costs none.
        const auto each = static_cast<std::size_t>(settings->result_bytes);
        std::vector<std::uint32_t>& made = memory->made;
        std::string& results = memory->results;
        made.resize(starts.size());
        // The results' room is zeroed whole (by its resize) before the results are written
        // into it: that claims its cache lines, which the reader last read, without fetching
        // each back from the reader's cache for a result's partial write; and a result's bytes
        // the work leaves are zeros, as in new memory.
        results.clear();
        std::size_t used = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            // Room for the lines left once the first is made.
            if (results.size() < used + each) results.resize(used + (starts.size() - k) * each);
            const bool done =
                settings->work(std::string_view(base + starts[k], lengths[k]), results.data() + used);
            made[k] = done ? static_cast<std::uint32_t>(used / each) : kNotMade;
            if (done) used += each;
        }
    }
};

LinesAhead::Source::Source(HANDLE handle, std::int64_t offset, bool at_start,
                           std::int32_t longest)
    : file_(PLATFORM.handles.find(handle)), longest_(longest), offset_(offset),
      at_start_(at_start) {}

std::int64_t LinesAhead::Source::offset() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return offset_;
}

std::unique_ptr<LinesAhead::BlockMemory> LinesAhead::Source::spare() {
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(spares_mutex_);
    auto held_by = [&](std::thread::id filler) -> int& {
        for (auto& [id, count] : held_)
            if (id == filler) return count;
        return held_.emplace_back(filler, 0).second;
    };
    std::unique_ptr<BlockMemory> memory;
    for (auto m = spares_.rbegin(); m != spares_.rend(); ++m) {
        if ((*m)->filler == self) {
            memory = std::move(*m);
            spares_.erase(std::next(m).base());
            return memory;
        }
    }
    if (held_by(self) < kHeldByThread || spares_.empty()) {
        memory = std::make_unique<BlockMemory>();
    } else {
        // The one given back first: the longest out of its filler's cache.
        memory = std::move(spares_.front());
        spares_.erase(spares_.begin());
        --held_by(memory->filler);
    }
    memory->filler = self;
    ++held_by(self);
    return memory;
}

void LinesAhead::Source::give_back(std::unique_ptr<BlockMemory> memory) {
    std::lock_guard<std::mutex> lock(spares_mutex_);
    spares_.push_back(std::move(memory));
}

void LinesAhead::Source::fill(Block& block) {
    std::unique_lock<std::mutex> lock(mutex_);
    turn_.wait(lock, [&] { return next_turn_ == block.turn; });
    // The next block's turn comes however this one's ends.
    struct NextTurn {
        Source& source;
        ~NextTurn() {
            ++source.next_turn_;
            source.turn_.notify_all();
        }
    } next_turn{*this};
    block.offset = offset_;
    if (ended()) return;  // given after the last: holds nothing
    // The bytes of a block taken already, so that a block costs no new memory; they are
    // written over, not cleared.
    std::string& bytes = block.memory->bytes;
    std::size_t size = carry_.size();
    if (bytes.size() < size + static_cast<std::size_t>(block_bytes_))
        bytes.resize(size + static_cast<std::size_t>(block_bytes_));
    std::memcpy(bytes.data(), carry_.data(), size);
    carry_.clear();
    const auto reach = static_cast<std::size_t>(longest_) + 2;
    while (true) {
        const auto want = static_cast<std::size_t>(block_bytes_);
        if (bytes.size() < size + want) bytes.resize(size + want);
        std::size_t got = 0;
        bool end = false, failed = false;
        while (got < want) {
            const std::int64_t n = file_ == nullptr ? -1 : file_->read(bytes.data() + size + got, want - got);
            if (n <= 0) {
                (n == 0 ? end : failed) = true;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        size += got;
        block_bytes_ = std::min(2 * block_bytes_, kLargestBlock);
        if (at_start_) {
            at_start_ = false;
            const std::size_t mark = LineEnds::byte_order_mark(bytes.data(), bytes.data() + size);
            std::memmove(bytes.data(), bytes.data() + mark, size - mark);
            size -= mark;
            offset_ += static_cast<std::int64_t>(mark);
            block.offset = offset_;
        }
        if (end) {
            block.last = true;
            read_all_.store(true, std::memory_order_release);
            break;
        }
        // The block ends after its last line end; a CR closing it may pair with an LF in the
        // next, so it ends no line here.
        std::size_t cut = 0;
        for (std::size_t i = size; i-- > 0;) {
            const char c = bytes[i];
            if (c == LineEnds::kLineFeed || (c == LineEnds::kCarriageReturn && i + 1 < size)) {
                cut = i + 1;
                break;
            }
        }
        if (cut == 0 && !failed && size <= reach) continue;  // a line longer than the block: read on
        // After a failed read, or past a line longer than any plain one, the reader reads on
        // by itself from the block's last line end.
        if (failed || size - cut > reach) {
            block.stop_at_end = true;
            read_all_.store(true, std::memory_order_release);
        } else {
            carry_.assign(bytes.data() + cut, size - cut);
        }
        size = cut;
        break;
    }
    offset_ += static_cast<std::int64_t>(size);
    if (bytes.size() < size + kReadableAfterLine) bytes.resize(size + kReadableAfterLine);
    block.size = size;
}

LinesAhead::LinesAhead(HANDLE handle, std::int64_t offset, bool at_start,
                       LinesAheadSettings settings)
    : settings_(std::make_shared<const LinesAheadSettings>(std::move(settings))),
      source_(handle, offset, at_start, settings_->longest),
      work_(std::max(settings_->threads - 1, 0)) {}

LinesAhead::~LinesAhead() = default;

void LinesAhead::read_ahead() {
    while (work_.out() < most_out_ && !source_.ended()) {
        auto block = std::make_unique<Block>();
        block->source = &source_;
        block->turn = given_++;
        block->settings = settings_;
        work_.give(std::move(block));
    }
}

bool LinesAhead::settle() {
    while (true) {
        if (!current_) {
            read_ahead();
            std::unique_ptr<OrderedJob> job = work_.take();
            if (!job) return false;
            current_.reset(static_cast<Block*>(job.release()));
            next_line_ = 0;
            const Block& b = *current_;
            const BlockMemory& m = *b.memory;
            lines_ = {m.bytes.data(),
                      m.starts.data(),
                      m.lengths.data(),
                      settings_->work ? m.made.data() : nullptr,
                      m.results.data(),
                      static_cast<std::size_t>(settings_->result_bytes),
                      m.starts.size(),
                      b.offset};
            most_out_ = std::min<std::size_t>(most_out_ + 1,
                                              static_cast<std::size_t>(settings_->threads) + 2);
            read_ahead();
        }
        const Block& b = *current_;
        if (next_line_ < lines_.count) return true;
        if (b.by_rules || b.last) return false;
        source_.give_back(std::move(current_->memory));
        current_.reset();
        lines_ = {};
    }
}

MadeLines LinesAhead::take_made(std::size_t most) {
    if (most == 0 || (next_line_ >= lines_.count && !settle()) || lines_.made == nullptr)
        return {};
    const std::size_t first = next_line_;
    const std::size_t end = std::min(lines_.count, first + std::min(most, lines_.count));
    std::size_t k = first;
    while (k < end && lines_.made[k] != kNotMade) ++k;
    if (k == first) return {};
    next_line_ = k;
    // The results of lines made one after another lie one after another.
    return {lines_.results + lines_.made[first] * lines_.result_bytes, lines_.result_bytes,
            k - first,
            std::string_view(lines_.bytes + lines_.starts[k - 1], lines_.lengths[k - 1])};
}

LinesAhead::Next LinesAhead::next(AheadLine& line) {
    if (peek(line)) {
        pop();
        return Next::kLine;
    }
    if (!current_) {
        line.offset = source_.offset();
        return Next::kByRules;
    }
    if (current_->by_rules) {
        line.offset = current_->offset + static_cast<std::int64_t>(current_->by_rules_at);
        return Next::kByRules;
    }
    return Next::kEnd;
}

}  // namespace korva

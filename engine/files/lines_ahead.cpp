// Lines found ahead on worker threads; see lines_ahead.h. The blocks are read on the reader's
// thread, in file order, so the file's reads are those of one thread; the workers only find
// lines in bytes already read and make their results.
#include "engine/files/lines_ahead.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/files/file_manager.h"
#include "platform/byte_scan.h"
#include "platform/line_ends.h"

namespace korva {

class LinesAhead::Block : public OrderedJob {
public:
    std::shared_ptr<const LinesAheadSettings> settings;
    std::int64_t offset = 0;  // of bytes[0], a line's start
    std::string bytes;        // its first size bytes: whole lines; the file's last bytes when last
    std::size_t size = 0;
    bool last = false;        // the file ends after bytes
    bool stop_at_end = false;  // the line after bytes is read by the byte rules
    // Found by run(): the plain lines, each line's result and whether the work made it, and
    // where the first line that is not plain starts.
    std::vector<std::uint32_t> starts, lengths;
    std::string results;
    std::vector<std::uint8_t> made;
    bool by_rules = false;
    std::size_t by_rules_at = 0;

    void run() override {
        const char* const base = bytes.data();
        const char* const end = base + size;
        const auto longest = static_cast<std::ptrdiff_t>(settings->longest);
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
        const auto each = static_cast<std::size_t>(settings->result_bytes);
        results.resize(starts.size() * each);
        made.resize(starts.size());
        for (std::size_t k = 0; k < starts.size(); ++k)
            made[k] = settings->work(std::string_view(base + starts[k], lengths[k]),
                                     results.data() + k * each);
    }
};

LinesAhead::LinesAhead(HANDLE handle, std::int64_t offset, bool at_start,
                       LinesAheadSettings settings)
    : handle_(handle),
      offset_(offset),
      at_start_(at_start),
      settings_(std::make_shared<const LinesAheadSettings>(std::move(settings))),
      work_(std::max(settings_->threads - 1, 0)) {}

LinesAhead::~LinesAhead() = default;

bool LinesAhead::read_block() {
    if (read_all_) return false;
    // The bytes of a block taken already, so that a block costs no new memory; they are
    // written over, not cleared.
    std::string bytes = std::move(spare_);
    const std::size_t held = carry_.size();
    if (bytes.size() < held + static_cast<std::size_t>(block_bytes_))
        bytes.resize(held + static_cast<std::size_t>(block_bytes_));
    std::memcpy(bytes.data(), carry_.data(), held);
    carry_.clear();
    std::size_t got = 0;
    bool end = false, failed = false;
    while (got < static_cast<std::size_t>(block_bytes_)) {
        const std::int32_t n = FSYSRD(handle_, bytes.data() + held + got,
                                      block_bytes_ - static_cast<std::int32_t>(got));
        if (n <= 0) {
            (n == 0 ? end : failed) = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    std::size_t size = held + got;
    block_bytes_ = std::min(2 * block_bytes_, kLargestBlock);
    if (at_start_) {
        at_start_ = false;
        const std::size_t mark = LineEnds::byte_order_mark(bytes.data(), bytes.data() + size);
        std::memmove(bytes.data(), bytes.data() + mark, size - mark);
        size -= mark;
        offset_ += static_cast<std::int64_t>(mark);
    }
    auto block = std::make_unique<Block>();
    block->settings = settings_;
    block->offset = offset_;
    if (end) {
        block->last = true;
        read_all_ = true;
    } else {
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
        const auto reach = static_cast<std::size_t>(settings_->longest) + 2;
        if (cut == 0 && !failed && size <= reach) {
            carry_.assign(bytes.data(), size);  // a line longer than the block: read on
            spare_ = std::move(bytes);
            return true;
        }
        // After a failed read, or past a line longer than any plain one, the reader reads on
        // by itself from the block's last line end.
        if (failed || size - cut > reach) {
            block->stop_at_end = true;
            read_all_ = true;
        } else {
            carry_.assign(bytes.data() + cut, size - cut);
        }
        size = cut;
        offset_ += static_cast<std::int64_t>(cut);
    }
    block->bytes = std::move(bytes);
    block->size = size;
    work_.give(std::move(block));
    return true;
}

void LinesAhead::read_ahead() {
    while (work_.out() < most_out_ && read_block()) {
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
            lines_ = {b.bytes.data(),
                      b.starts.data(),
                      b.lengths.data(),
                      b.made.empty() ? nullptr : b.made.data(),
                      b.results.data(),
                      static_cast<std::size_t>(settings_->result_bytes),
                      b.starts.size(),
                      b.offset};
            most_out_ = std::min<std::size_t>(most_out_ + 1,
                                              static_cast<std::size_t>(settings_->threads) + 2);
            read_ahead();
        }
        const Block& b = *current_;
        if (next_line_ < b.starts.size()) return true;
        if (b.by_rules || b.last) return false;
        spare_ = std::move(current_->bytes);
        current_.reset();
        lines_ = {};
    }
}

LinesAhead::Next LinesAhead::next(AheadLine& line) {
    if (peek(line)) {
        pop();
        return Next::kLine;
    }
    if (!current_) {
        line.offset = offset_;
        return Next::kByRules;
    }
    if (current_->by_rules) {
        line.offset = current_->offset + static_cast<std::int64_t>(current_->by_rules_at);
        return Next::kByRules;
    }
    return Next::kEnd;
}

}  // namespace korva

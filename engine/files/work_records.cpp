// Blocks of a run's work records on a work unit; see work_records.h.
#include "engine/files/work_records.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/files/fatal_stop.h"
#include "engine/files/file_manager.h"
#include "engine/files/logical_units.h"
#include "engine/files/scratch_units.h"
#include "platform/platform.h"

namespace korva {

namespace {

constexpr int kMsgWorkFileNotWritten = 318;  // item: the unit
// Bytes of a block: few writes and reads, little memory.
constexpr std::size_t kBlockBytes = std::size_t(1) << 18;

}  // namespace

// Both max calls guard the sizes: a record length of 0 is taken as 1, so the division is defined,
// and a record longer than kBlockBytes still gets a block of one. With 7-byte records a block
// holds 262144 / 7 = 37449 of them, or 262143 bytes.
WorkRecords::WorkRecords(std::int32_t unit, std::size_t record_bytes)
    : unit_(unit),
      record_bytes_(std::max<std::size_t>(record_bytes, 1)),
      block_records_(std::max<std::size_t>(kBlockBytes / record_bytes_, 1)) {
    UOPEN(unit_, 'W', 'U');
    block_.resize(block_records_ * record_bytes_);
}

WorkRecords::~WorkRecords() { UCLOSE(unit_, 'D'); }

bool WorkRecords::write_block() {
    if (failed_) return false;
    // With nothing gathered no unit record is written, so a second rewind in a row adds nothing to
    // the file.
    if (in_block_ == 0) return true;
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(block_.data()),
                                 in_block_ * record_bytes_);
    if (const int error = unit_try_write(unit_, bytes)) {
        failed_ = true;
        const std::string file = PLATFORM.units.name(unit_);
        print_report(kMsgWorkFileNotWritten, {unit_});
        report_file_failure(file, error);
        return false;
    }
    in_block_ = 0;
    return true;
}

char* WorkRecords::add_room() {
    if (in_block_ == block_records_ && !write_block()) return nullptr;
    // Catches a failure met by rewind on a part-filled block, which the test above lets through.
    if (failed_) return nullptr;
    ++count_;
    return block_.data() + in_block_++ * record_bytes_;
}

bool WorkRecords::add(const void* record) {
    char* room = add_room();
    if (room == nullptr) return false;
    std::memcpy(room, record, record_bytes_);
    return true;
}

bool WorkRecords::rewind() {
    if (!write_block()) return false;
    unit_rewind(unit_);
    // With read_ empty, next finds no whole record in hand and loads the first block.
    read_.clear();
    read_at_ = 0;
    return true;
}

const char* WorkRecords::next() {
    if (read_at_ + record_bytes_ > read_.size()) {
        if (!unit_read(unit_, read_) || read_.size() < record_bytes_) return nullptr;
        read_at_ = 0;
    }
    const char* record = read_.data() + read_at_;
    read_at_ += record_bytes_;
    return record;
}

// Lets next load a block if one is needed, then steps back over the record it took. After one next
// on a full block of 7-byte records, 262143 - 7 = 262136 bytes are left, returned as 37448
// records.
std::span<const char> WorkRecords::next_records() {
    if (next() == nullptr) return {};
    read_at_ -= record_bytes_;
    const std::size_t whole = (read_.size() - read_at_) / record_bytes_ * record_bytes_;
    const std::span<const char> records(read_.data() + read_at_, whole);
    read_at_ += whole;
    return records;
}

// Leaves read_ and read_at_ alone, so records that next has loaded but not yet returned are not
// seen here.
std::span<const char> WorkRecords::next_block(std::string& block) {
    if (!unit_read(unit_, block) || block.size() < record_bytes_) return {};
    return std::span<const char>(block.data(), block.size() / record_bytes_ * record_bytes_);
}

}  // namespace korva

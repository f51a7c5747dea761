// A run's own work file of fixed-length records on a work unit (UOPEN 'W', form 'U'): written
// and read in blocks of many records, one unit record a block, so that the file grows with
// the cases and memory holds one block whatever their number. The unit is closed with delete
// when the object goes, on every way out of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korva {

class WorkRecords {
public:
    // Opens unit for writing records of record_bytes (at least 1) each.
    WorkRecords(std::int32_t unit, std::size_t record_bytes);
    ~WorkRecords();
    WorkRecords(const WorkRecords&) = delete;
    WorkRecords& operator=(const WorkRecords&) = delete;

    std::size_t record_bytes() const { return record_bytes_; }
    // Records added.
    std::int64_t count() const { return count_; }
    // Adds a record of record_bytes; false once a block could not be written: message 318 and
    // the file's line were printed, and every later add or rewind is false too.
    bool add(const void* record);
    // Room for the next record, to be filled before the next call: the record is added.
    // Null after a failed write, as add is false.
    char* add_room();
    // Writes the block in hand and goes back to the first record, for reading; false as add.
    bool rewind();
    // The next record after rewind, valid until the next call; null after the last. A block
    // the unit cannot read ends the step, as unit_read does (FLM line and fatal stop).
    const char* next();
    // The records after rewind that the block in hand still holds, read as next would read
    // them, so that a pass may walk a whole block at once; empty after the last.
    std::span<const char> next_records();
    // As next_records after rewind, the block read into block, which the caller keeps: the
    // records of several blocks may then be held at once. Not mixed with next. Empty after the
    // last block; a block the unit cannot read ends the step as next does.
    std::span<const char> next_block(std::string& block);
    // Whether every block was written.
    bool written() const { return !failed_; }

private:
    bool write_block();

    std::int32_t unit_;
    std::size_t record_bytes_;
    std::size_t block_records_;  // records a block holds
    std::vector<char> block_;    // the block being written
    std::size_t in_block_ = 0;   // its records
    std::int64_t count_ = 0;
    bool failed_ = false;
    std::string read_;           // the block being read
    std::size_t read_at_ = 0;    // its next record's offset
};

}  // namespace korva

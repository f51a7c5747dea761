// The read window of a direct unit: a read forward of the last one and near it (the records of
// a pass read in order, or some of each group in order) fetches the records after the last one
// read, that record among them, in one read, and later reads of them come from memory. Any
// other read fetches its record alone and keeps the window. A record written through the unit
// is written into the window too, so that it never gives bytes the file no longer holds; the
// file's position the caller sees stays past the record read last (settle puts the file there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/file_system.h"

namespace korva {

// Bytes of records a forward read fetches at once (whole records, at least one).
constexpr std::size_t kReadWindow = 64 * 1024;

class DirectReadWindow {
public:
    // Record `record` (from 1) of `length` bytes into out (no longer than a record); false
    // when the file does not hold the whole record or a call fails.
    bool read(File& file, int record, int length, std::span<std::uint8_t> out);
    // Record `record` now holds bytes (a whole record): a copy in the window takes them.
    void written(int record, std::span<const std::uint8_t> bytes);
    // Forgets what the window holds (the file changed under it).
    void drop();
    // Puts the file past the record read last when a window left it further on; false when
    // the seek fails.
    bool settle(File& file);

private:
    bool holds(int record, std::size_t length) const;
    // Fetches count records from first on; record (one of them) must be whole in the file.
    bool fetch(File& file, int first, std::size_t length, int count, int record);

    std::string window_;  // whole records first_ .. first_ + count_ - 1
    std::string alone_;   // the record read last on its own
    int first_ = 0;
    int count_ = 0;
    std::size_t length_ = 0;  // bytes of each record in window_
    int last_ = 0;            // the record read last; 0 before the first read
    bool ahead_ = false;      // the file stands past a window, not past record last_
};

}  // namespace korva

// Direct records read forward through one read of the records that follow.
#include "platform/direct_read_window.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace korva {

namespace {

// Reads record `record` of record_bytes and, as far as one read gives them, the records after
// it into into (as many as it has room for); the bytes read, or 0 when the file does not hold
// the whole record or a call fails. Only a record the file gave in part is read on.
std::size_t read_at(File& file, int record, std::size_t record_bytes, std::string& into) {
    const auto offset = static_cast<std::int64_t>(record - 1) * static_cast<std::int64_t>(record_bytes);
    if (file.seek(offset, SeekOrigin::Begin) < 0) return 0;
    std::size_t got = 0;
    for (std::size_t want = into.size(); got < record_bytes; want = record_bytes) {
        const std::int64_t n = file.read(into.data() + got, want - got);
        if (n < 0) PLATFORM.last_error = file.last_error();
        if (n <= 0) return 0;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

bool DirectReadWindow::read(File& file, int record, int length, std::span<std::uint8_t> out) {
    const auto bytes = static_cast<std::size_t>(length);
    const int span = std::max(1, static_cast<int>(kReadWindow / bytes));
    // A read backward, or far ahead, fetches its record alone, and the window stays for the
    // reads that come back to it (values of one block read in any order).
    const bool forward = record > last_ && record - last_ <= span;
    last_ = record;
    const char* from = nullptr;
    if (holds(record, bytes)) {
        ahead_ = true;
        from = window_.data() + static_cast<std::size_t>(record - first_) * length_;
    } else if (forward) {
        if (!fetch(file, record, bytes, span)) return false;
        from = window_.data();
    } else {
        ahead_ = false;
        alone_.resize(bytes);
        if (read_at(file, record, bytes, alone_) == 0) return false;
        from = alone_.data();
    }
    if (!out.empty()) std::memcpy(out.data(), from, out.size());
    return true;
}

void DirectReadWindow::written(int record, std::span<const std::uint8_t> bytes) {
    ahead_ = false;  // the file stands past the record written
    if (holds(record, bytes.size()) && !bytes.empty())
        std::memcpy(window_.data() + static_cast<std::size_t>(record - first_) * length_,
                    bytes.data(), bytes.size());
}

void DirectReadWindow::drop() { count_ = 0; }

bool DirectReadWindow::settle(File& file) {
    if (!ahead_) return true;
    ahead_ = false;
    return file.seek(static_cast<std::int64_t>(last_) * static_cast<std::int64_t>(length_),
                     SeekOrigin::Begin) >= 0;
}

bool DirectReadWindow::holds(int record, std::size_t length) const {
    return length == length_ && record >= first_ && record - first_ < count_;
}

bool DirectReadWindow::fetch(File& file, int record, std::size_t length, int count) {
    drop();
    ahead_ = false;
    window_.resize(length * static_cast<std::size_t>(count));
    const std::size_t got = read_at(file, record, length, window_);
    if (got == 0) return false;
    first_ = record;
    count_ = static_cast<int>(got / length);
    length_ = length;
    ahead_ = got > length;
    return true;
}

}  // namespace korva

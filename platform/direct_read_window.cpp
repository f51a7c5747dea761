// Direct records read forward through one read of the records that follow.
#include "platform/direct_read_window.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace korva {

namespace {

// Reads the records from `first` on (record_bytes each) into into, as many as it has room for
// and one read gives, and at least the first `needed` bytes; the bytes read, or 0 when the file
// does not hold those or a call fails. Only bytes the file gave in part are read on.
std::size_t read_at(File& file, int first, std::size_t record_bytes, std::size_t needed,
                    std::string& into) {
    const auto offset =
        static_cast<std::int64_t>(first - 1) * static_cast<std::int64_t>(record_bytes);
    if (file.seek(offset, SeekOrigin::Begin) < 0) return 0;
    std::size_t got = 0;
    for (std::size_t want = into.size(); got < needed; want = needed) {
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
    // reads that come back to it. A read forward fetches the records after the last one read:
    // the values of one block read in any order are then all in the window.
    const int after = last_ + 1;
    const bool forward = record >= after && record - after < span;
    last_ = record;
    const char* from = nullptr;
    if (holds(record, bytes)) {
        ahead_ = true;
        from = window_.data() + static_cast<std::size_t>(record - first_) * length_;
    } else if (forward) {
        if (!fetch(file, after, bytes, span, record)) return false;
        from = window_.data() + static_cast<std::size_t>(record - first_) * length_;
    } else {
        ahead_ = false;
        alone_.resize(bytes);
        if (read_at(file, record, bytes, bytes, alone_) == 0) return false;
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

bool DirectReadWindow::fetch(File& file, int first, std::size_t length, int count, int record) {
    drop();
    ahead_ = false;
    window_.resize(length * static_cast<std::size_t>(count));
    const std::size_t needed = length * static_cast<std::size_t>(record - first + 1);
    const std::size_t got = read_at(file, first, length, needed, window_);
    if (got == 0) return false;
    first_ = first;
    count_ = static_cast<int>(got / length);
    length_ = length;
    ahead_ = got > needed;
    return true;
}

}  // namespace korva

// Numbered units over the files of the path adapter. Formatted reads are buffered per unit,
// direct reads forward through a read window; writes go to the file at once, so nothing is
// lost when the process stops, except on a unit asked to gather its writes: those go out in
// blocks, and before anything else the unit does but the next record written in order.
#include "platform/record_units.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/direct_read_window.h"
#include "platform/gathered_file.h"
#include "platform/line_ends.h"
#include "platform/named_files.h"
#include "platform/platform.h"
#include "platform/process_stop.h"
#include "platform/stop_signals.h"

namespace korva {

namespace {

// Bytes a formatted or unformatted read fetches at a time.
constexpr std::size_t kReadChunk = 4096;
// Longest formatted record kept in memory; the rest of a longer line is read past. No
// caller's format reaches beyond it, and a file without line ends cannot fill memory.
constexpr std::size_t kMaxRecord = 1 << 20;

void put_u32(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get_u32(const std::uint8_t* in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return v;
}

}  // namespace

struct RecordUnits::Connection {
    std::string name;            // the name as connected
    std::unique_ptr<File> file;  // the open file
    UnitSpec spec;               // how it was connected
    std::string pending;         // bytes read ahead and not yet returned
    std::size_t next = 0;        // first unreturned byte of pending
    LineEnds line_ends;          // where formatted records end, across the reads ahead
    std::string record;          // reused output buffer of one record
    DirectReadWindow window;     // direct records read ahead

    // Sends the gathered bytes; false (the file's error kept) when the file took fewer.
    bool write_gathered() { return file->flush() == 0; }
    // As write_gathered, for an operation without an error branch: gathered records were
    // taken by writes without one, so their failure is a failed write of the unit.
    void send_gathered(int unit) {
        if (!write_gathered()) io_failure(IoOperation::Write, unit, file->last_error());
    }

    // The file position the caller sees: the OS position less the bytes read ahead.
    bool drop_read_ahead() {
        std::size_t unread = pending.size() - next;
        pending.clear();
        next = 0;
        line_ends.resume();
        return unread == 0 ||
               file->seek(-static_cast<std::int64_t>(unread), SeekOrigin::Current) >= 0;
    }
    // Makes sure at least one unread byte is pending; 1 yes, 0 end of file, -1 error.
    // The LF of a record that ended at a CR closing the last read starts no record of its own.
    int fill() {
        while (next >= pending.size()) {
            pending.resize(kReadChunk);
            std::int64_t got = file->read(pending.data(), kReadChunk);
            pending.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
            if (got < 0) PLATFORM.last_error = file->last_error();
            if (got <= 0) {
                next = 0;
                return got == 0 ? 0 : -1;
            }
            const char* data = pending.data();
            next = static_cast<std::size_t>(line_ends.begin(data, data + got) - data);
        }
        return 1;
    }
    // Reads exactly n bytes into out through the read-ahead; Ok, End (nothing left) or Error.
    // Past what is read ahead, a long stretch of an unformatted record is read straight into
    // out: a record of many blocks costs a read or two, not one a block.
    IoResult take(std::uint8_t* out, std::size_t n) {
        for (std::size_t done = 0; done < n;) {
            if (next >= pending.size() && n - done >= kReadChunk &&
                spec.form != UnitForm::Formatted) {
                std::int64_t got = file->read(out + done, n - done);
                if (got < 0) PLATFORM.last_error = file->last_error();
                if (got <= 0) return got == 0 && done == 0 ? IoResult::End : IoResult::Error;
                done += static_cast<std::size_t>(got);
                continue;
            }
            int more = fill();
            if (more <= 0) return more == 0 && done == 0 ? IoResult::End : IoResult::Error;
            std::size_t step = std::min(n - done, pending.size() - next);
            std::memcpy(out + done, pending.data() + next, step);
            next += step;
            done += step;
        }
        return IoResult::Ok;
    }
};

RecordUnits::RecordUnits() = default;
RecordUnits::~RecordUnits() = default;

RecordUnits::Connection* RecordUnits::find(int unit) const {
    if (unit < 1 || unit > kMaxRecordUnit) return nullptr;
    return units_[static_cast<std::size_t>(unit)].get();
}

RecordUnits::Connection& RecordUnits::require(int unit, IoOperation operation) const {
    honour_stop_signal();
    Connection* c = find(unit);
    if (!c) io_failure(operation, unit, EBADF);
    return *c;
}

// A gathering unit's held bytes go out before any operation but a write; an operation at the
// unit's position finds it past the direct record read last.
RecordUnits::Connection& RecordUnits::require_flushed(int unit, IoOperation operation) const {
    Connection& c = require(unit, operation);
    c.send_gathered(unit);
    if (!c.window.settle(*c.file)) io_failure(operation, unit, c.file->last_error());
    return c;
}

void RecordUnits::gather_writes(int unit) {
    Connection* c = find(unit);
    if (c && c->spec.action != UnitAction::Read) c->file = korva::gather_writes(std::move(c->file));
}

int RecordUnits::connect(int unit, std::string_view name, const UnitSpec& spec) {
    last_connect_ = std::string(name.substr(0, name.find('\0')));
    if (unit < 1 || unit > kMaxRecordUnit) return EINVAL;
    if (connected(unit)) return EBUSY;
    PLATFORM.outputs.release_unit(unit);
    FileAccess access = spec.action == UnitAction::Read    ? FileAccess::Read
                        : spec.action == UnitAction::Write ? FileAccess::Write
                                                           : FileAccess::ReadWrite;
    FileDisposition disposition = spec.status == UnitStatus::Old ? FileDisposition::OpenExisting
                                  : spec.status == UnitStatus::Replace
                                      ? FileDisposition::CreateAlways
                                      : FileDisposition::OpenAlways;
    if (spec.status == UnitStatus::New) {
        int probe = 0;
        if (open_named(name, FileAccess::Read, FileDisposition::OpenExisting, probe)) return EEXIST;
    }
    int error = 0;
    auto c = std::make_unique<Connection>();
    c->file = open_named(name, access, disposition, error);
    if (!c->file) return error ? error : EIO;
    if (spec.append && c->file->seek(0, SeekOrigin::End) < 0) return c->file->last_error();
    c->name = std::string(name.substr(0, name.find('\0')));
    c->spec = spec;
    // Unformatted and binary records are data from their first byte.
    if (spec.form != UnitForm::Formatted) c->line_ends.keep_line_feeds();
    units_[static_cast<std::size_t>(unit)] = std::move(c);
    return 0;
}

void RecordUnits::open(int unit, std::string_view name, const UnitSpec& spec) {
    if (int error = connect(unit, name, spec)) io_failure(IoOperation::Open, unit, error);
}

void RecordUnits::hold(int unit) {
    if (unit >= 1 && unit <= kMaxRecordUnit) held_[static_cast<std::size_t>(unit)] = true;
}

void RecordUnits::release(int unit) {
    if (unit >= 1 && unit <= kMaxRecordUnit) held_[static_cast<std::size_t>(unit)] = false;
}

bool RecordUnits::connected(int unit) const {
    return find(unit) != nullptr ||
           (unit >= 1 && unit <= kMaxRecordUnit && held_[static_cast<std::size_t>(unit)]);
}

int RecordUnits::record_length(int unit) const {
    Connection* c = find(unit);
    return c && c->spec.access == UnitAccess::Direct ? c->spec.record_length : 0;
}

std::string RecordUnits::name(int unit) const {
    Connection* c = find(unit);
    return c ? c->name : std::string();
}

std::string RecordUnits::full_name(int unit) const {
    Connection* c = find(unit);
    return c ? full_name_of(c->name) : std::string();
}

int RecordUnits::unit_holding(const FileIdentity& identity) const {
    for (int unit = 1; unit <= kMaxRecordUnit; ++unit) {
        Connection* c = find(unit);
        if (c && identity.known && c->file->identity() == identity) return unit;
    }
    return 0;
}

int RecordUnits::close(int unit, bool delete_file) {
    Connection* c = find(unit);
    if (!c) return EBADF;
    c->send_gathered(unit);
    int error = c->file->close();
    std::string name = c->name;
    units_[static_cast<std::size_t>(unit)].reset();
    if (delete_file) {
        int removed = remove_named(name);
        if (!error) error = removed;
    } else {
        // A kept file may be read or written again by the unit later in the step.
        PLATFORM.outputs.keep_for_unit(name, unit);
    }
    return error;
}

void RecordUnits::close_all() {
    for (auto& c : units_) {
        if (c) {
            c->write_gathered();
            c->file->close();
        }
        c.reset();
    }
    held_ = {};
}

void RecordUnits::put(Connection& c, int unit, const void* bytes, std::size_t n, int record) {
    if (int error = try_put(c, bytes, n, record)) io_failure(IoOperation::Write, unit, error);
}

int RecordUnits::try_put(Connection& c, const void* bytes, std::size_t n, int record) {
    if (!c.drop_read_ahead() || (record == 0 && !c.window.settle(*c.file)))
        return c.file->last_error();
    std::int64_t written = c.file->write(bytes, n);
    if (written < 0 || static_cast<std::size_t>(written) != n)
        return written < 0 ? c.file->last_error() : ENOSPC;
    // Only a direct record is known to the read window; any other write may land under it.
    if (record > 0)
        c.window.written(record, std::span(static_cast<const std::uint8_t*>(bytes), n));
    else
        c.window.drop();
    return 0;
}

void RecordUnits::write_record(int unit, std::string_view text) {
    Connection& c = require(unit, IoOperation::Write);
    c.record.assign(text);
    c.record += "\r\n";
    put(c, unit, c.record.data(), c.record.size());
}

// A record ends where LineEnds ends a line of text: CR LF, a CR or an LF alone.
IoResult RecordUnits::read_record(int unit, std::string& line) {
    Connection& c = require_flushed(unit, IoOperation::Read);
    line.clear();
    bool any = false;
    for (;;) {
        int more = c.fill();
        if (more < 0) return IoResult::Error;
        if (more == 0) return any ? IoResult::Ok : IoResult::End;
        any = true;
        const char* start = c.pending.data() + c.next;
        const char* end = c.pending.data() + c.pending.size();
        const char* stop =
            std::find_if(start, end, [&](char b) { return c.line_ends.ends_line(b); });
        const std::size_t n = static_cast<std::size_t>(stop - start);
        line.append(start, std::min(n, kMaxRecord - std::min(kMaxRecord, line.size())));
        c.next += n;
        if (stop != end) {
            c.next = static_cast<std::size_t>(c.line_ends.past(*stop, stop + 1, end) -
                                              c.pending.data());
            return IoResult::Ok;
        }
    }
}

void RecordUnits::write_unformatted(int unit, std::span<const std::uint8_t> bytes) {
    if (int error = try_write_unformatted(unit, bytes)) io_failure(IoOperation::Write, unit, error);
}

int RecordUnits::try_write_unformatted(int unit, std::span<const std::uint8_t> bytes) {
    Connection& c = require(unit, IoOperation::Write);
    // Each record is framed by its length before and after, as 4 little-endian bytes.
    c.record.resize(bytes.size() + 8);
    auto* out = reinterpret_cast<std::uint8_t*>(c.record.data());
    put_u32(out, static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(out + 4, bytes.data(), bytes.size());
    put_u32(out + 4 + bytes.size(), static_cast<std::uint32_t>(bytes.size()));
    return try_put(c, c.record.data(), c.record.size());
}

IoResult RecordUnits::read_unformatted(int unit, std::string& bytes) {
    Connection& c = require_flushed(unit, IoOperation::Read);
    std::uint8_t frame[4];
    IoResult head = c.take(frame, 4);
    if (head != IoResult::Ok) return head;
    std::uint32_t n = get_u32(frame);
    bytes.resize(n);
    if (n && c.take(reinterpret_cast<std::uint8_t*>(bytes.data()), n) != IoResult::Ok)
        return IoResult::Error;
    if (c.take(frame, 4) != IoResult::Ok || get_u32(frame) != n) return IoResult::Error;
    return IoResult::Ok;
}

void RecordUnits::rewind(int unit) {
    Connection& c = require_flushed(unit, IoOperation::Read);
    c.pending.clear();
    c.next = 0;
    c.line_ends.restart();
    if (c.file->seek(0, SeekOrigin::Begin) < 0)
        io_failure(IoOperation::Read, unit, c.file->last_error());
}

void RecordUnits::end_file(int unit) {
    Connection& c = require_flushed(unit, IoOperation::Write);
    if (!c.drop_read_ahead()) io_failure(IoOperation::Write, unit, c.file->last_error());
    c.window.drop();
    if (int error = c.file->truncate()) io_failure(IoOperation::Write, unit, error);
}

void RecordUnits::backspace(int unit) {
    Connection& c = require_flushed(unit, IoOperation::Read);
    if (c.spec.form != UnitForm::Unformatted || c.spec.access != UnitAccess::Sequential)
        io_failure(IoOperation::Read, unit, EINVAL);
    if (!c.drop_read_ahead()) io_failure(IoOperation::Read, unit, c.file->last_error());
    std::int64_t here = c.file->seek(0, SeekOrigin::Current);
    if (here < 0) io_failure(IoOperation::Read, unit, c.file->last_error());
    if (here == 0) return;
    // The length that closes the previous record tells how far back it starts.
    std::uint8_t frame[4];
    if (here < 8 || c.file->seek(here - 4, SeekOrigin::Begin) < 0 || c.file->read(frame, 4) != 4)
        io_failure(IoOperation::Read, unit, EIO);
    std::int64_t start = here - 8 - static_cast<std::int64_t>(get_u32(frame));
    if (start < 0 || c.file->seek(start, SeekOrigin::Begin) < 0)
        io_failure(IoOperation::Read, unit, EIO);
}

void RecordUnits::write_direct(int unit, int record, std::span<const std::uint8_t> bytes) {
    // Records written in order stay gathered: the seek to the next one is to where they end.
    Connection& c = require(unit, IoOperation::Write);
    int& length = c.spec.record_length;
    if (length == 0) length = static_cast<int>(bytes.size());
    if (record < 1 || length == 0 || bytes.size() > static_cast<std::size_t>(length))
        io_failure(IoOperation::Write, unit, EINVAL);
    c.record.assign(static_cast<std::size_t>(length), '\0');
    if (!bytes.empty()) std::memcpy(c.record.data(), bytes.data(), bytes.size());
    c.drop_read_ahead();
    if (c.file->seek(static_cast<std::int64_t>(record - 1) * length, SeekOrigin::Begin) < 0)
        io_failure(IoOperation::Write, unit, c.file->last_error());
    put(c, unit, c.record.data(), c.record.size(), record);
}

IoResult RecordUnits::read_direct(int unit, int record, std::span<std::uint8_t> bytes) {
    // The record is sought on its own: the window may leave the file where it stands.
    Connection& c = require(unit, IoOperation::Read);
    c.send_gathered(unit);
    int length = c.spec.record_length;
    if (record < 1 || length == 0 || bytes.size() > static_cast<std::size_t>(length))
        return IoResult::Error;
    c.drop_read_ahead();
    return c.window.read(*c.file, record, length, bytes) ? IoResult::Ok : IoResult::Error;
}

void RecordUnits::write_bytes(int unit, std::span<const std::uint8_t> bytes) {
    Connection& c = require(unit, IoOperation::Write);
    put(c, unit, bytes.data(), bytes.size());
}

std::int64_t RecordUnits::read_bytes(int unit, std::span<std::uint8_t> bytes) {
    Connection& c = require_flushed(unit, IoOperation::Read);
    std::size_t done = 0;
    while (done < bytes.size()) {
        int more = c.fill();
        if (more < 0) return -1;
        if (more == 0) break;
        std::size_t step = std::min(bytes.size() - done, c.pending.size() - c.next);
        std::memcpy(bytes.data() + done, c.pending.data() + c.next, step);
        c.next += step;
        done += step;
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace korva

// The record I/O facility with numbered units 1-99: connect a file to a unit (action, status,
// access, form), inquire, close with keep or delete, and read and write records: formatted
// text lines (written with CR LF), unformatted sequential records, fixed-length direct records
// and binary byte streams. Operations without an error branch hand their failure to the
// platform record's I/O error handler, which ends the process.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace korva {

// Highest unit number of the facility (the engine's unit numbers run 1-99).
constexpr int kMaxRecordUnit = 99;

enum class UnitAction { Read, Write, ReadWrite };
enum class UnitStatus {
    Old,      // the file must exist
    New,      // the file must not exist
    Unknown,  // created when absent, kept otherwise
    Replace,  // created, or emptied when it exists
};
enum class UnitAccess { Sequential, Direct };
enum class UnitForm { Formatted, Unformatted, Binary };

struct UnitSpec {
    UnitAction action = UnitAction::Read;
    UnitStatus status = UnitStatus::Old;
    UnitAccess access = UnitAccess::Sequential;
    UnitForm form = UnitForm::Formatted;
    bool append = false;    // start at the end of the file
    int record_length = 0;  // direct access: bytes per record; 0 = set by the first write
};

enum class IoResult { Ok, End, Error };
enum class IoOperation { Open, Read, Write, Close };

class RecordUnits {
public:
    RecordUnits();
    ~RecordUnits();
    RecordUnits(const RecordUnits&) = delete;
    RecordUnits& operator=(const RecordUnits&) = delete;

    // Connects name to unit; 0, or an errno value (EBUSY: unit connected, EINVAL: bad unit).
    int connect(int unit, std::string_view name, const UnitSpec& spec);
    // As connect, without an error branch: a failure ends the process.
    void open(int unit, std::string_view name, const UnitSpec& spec);
    // Marks a unit in use by a file held elsewhere (the engine's stream units), so that the
    // units share one number space: a held unit counts as connected and cannot be connected.
    void hold(int unit);
    void release(int unit);
    // True when the unit is connected or held.
    bool connected(int unit) const;
    // Record length of a direct unit (0 before its first write, or for other accesses).
    int record_length(int unit) const;
    // The name the unit was connected with; empty when not connected.
    std::string name(int unit) const;
    // The name of the latest connect, whether or not it succeeded (the report of a failed open).
    const std::string& last_connected_name() const { return last_connect_; }
    // The absolute host name of the unit's file; empty when not connected.
    std::string full_name(int unit) const;
    // The lowest unit connected to the host file identity names; 0 for none.
    int unit_holding(const FileIdentity& identity) const;
    // Closes the unit, deleting its file when asked; 0 or an errno value. Not connected: EBADF.
    int close(int unit, bool delete_file);
    // Closes every connected unit and keeps the files (the process is ending).
    void close_all();
    // An output unit whose records one writer sends in bulk (a sequential unit, or a direct
    // one written in record order): its writes are held in blocks and go out before any other
    // operation on the unit (a direct write of the record after those held is none) and when
    // it closes. A failed write of a block is reported by the operation that sends it.
    void gather_writes(int unit);

    // Formatted: writes text and CR LF as one record.
    void write_record(int unit, std::string_view text);
    // Formatted: the next line without its line end (a CR before the LF is dropped).
    IoResult read_record(int unit, std::string& line);
    // Unformatted sequential: one record of bytes per write.
    void write_unformatted(int unit, std::span<const std::uint8_t> bytes);
    // As write_unformatted, with an error branch: 0, or the errno value of a write the file
    // did not take whole (the unit then holds what it took).
    int try_write_unformatted(int unit, std::span<const std::uint8_t> bytes);
    IoResult read_unformatted(int unit, std::string& bytes);
    // Sequential positioning, as the record statements of the same names: rewind goes back to
    // the first record; end_file cuts the file after the records before the current position
    // (a later read finds the end there); backspace steps back over the record just read or
    // written (unformatted only; at the first record it does nothing). Rewind and end_file
    // serve formatted and unformatted units alike.
    void rewind(int unit);
    void end_file(int unit);
    void backspace(int unit);
    // Direct: record k (from 1); a shorter record is padded with zero bytes. Reading a record
    // beyond those written gives Error. A read forward of the last one and near it fetches the
    // records that follow with it (direct_read_window.h).
    void write_direct(int unit, int record, std::span<const std::uint8_t> bytes);
    IoResult read_direct(int unit, int record, std::span<std::uint8_t> bytes);
    // Binary: bytes as they stand; read_bytes gives the count read (0 at end of file).
    void write_bytes(int unit, std::span<const std::uint8_t> bytes);
    std::int64_t read_bytes(int unit, std::span<std::uint8_t> bytes);

private:
    struct Connection;
    Connection* find(int unit) const;
    Connection& require(int unit, IoOperation operation) const;
    Connection& require_flushed(int unit, IoOperation operation) const;
    // Writes n bytes at the unit's position; record: the direct record they are, or 0.
    void put(Connection& c, int unit, const void* bytes, std::size_t n, int record = 0);
    // As put, the failure's errno value returned (0 when the file took every byte).
    int try_put(Connection& c, const void* bytes, std::size_t n, int record = 0);
    std::array<std::unique_ptr<Connection>, kMaxRecordUnit + 1> units_;
    std::array<bool, kMaxRecordUnit + 1> held_{};
    std::string last_connect_;
};

}  // namespace korva

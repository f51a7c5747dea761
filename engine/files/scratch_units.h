// Records of the work units a program keeps for one run (units opened with form 'U' by UOPEN):
// write and read whole records, end the file, rewind, step back one record and read to the
// end. UOPEN and UCLOSE (logical_units.h) open and delete the units.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korva {

// Writes one unformatted record on an open 'U' unit.
void unit_write(std::int32_t unit, std::span<const std::uint8_t> record);
// As unit_write, with an error branch: 0, or the errno value of a write the file did not take
// whole (a full device).
int unit_try_write(std::int32_t unit, std::span<const std::uint8_t> record);
// Reads the next record into record OUT; false at the end of the file. A damaged record ends
// the process (FLM line and fatal stop), as every failure of the record facility does.
bool unit_read(std::int32_t unit, std::string& record);
// What unit_try_read found.
enum class UnitRead { Record, End, Failed };
// Reads the next record like unit_read, but a read the facility cannot complete (an I/O error,
// a damaged record) is answered with Failed instead of ending the process.
UnitRead unit_try_read(std::int32_t unit, std::string& record);
// Ends the file at the current position: the records after it are gone.
void unit_end_file(std::int32_t unit);
// Back to the first record.
void unit_rewind(std::int32_t unit);
// Takes back the record just written, or puts back the record just read.
void unit_backspace(std::int32_t unit);
// Reads past every record left; the count of records passed. A write then appends.
std::int32_t unit_read_to_end(std::int32_t unit);

// A unit that is not open with form 'U' (or is outside 1-99) is a programming error of the
// caller: message 243 with the unit, fatal, as UCLOSE reports it.

}  // namespace korva

// The work files of a VIZODU run: opened by unit number (an ISR name's unit is the number in its
// characters 4-5 plus 2), one unformatted record per write, closed kept or deleted; and the
// check that every work unit has a file of its own before the run opens any.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korva::vizodu {

// What SRCWKR found.
enum class WorkRead : int32_t { Record = 0, End = 4, Failed = 8 };

// The units the run opens by number: the three ISR files, the split file and the case vectors.
inline constexpr int32_t kWorkUnits[] = {3, 4, 5, 7, 10};

// Unit of an 8-character ISR name: characters 4-5 plus 2.
int32_t work_unit(std::string_view name);
// SRCWKO: opens the ISR name's unit; for reading (for_read) the first record's 32-bit value
// goes into value (false when that record is missing or unreadable), else value is written as
// the first record. unit OUT.
bool SRCWKO(std::string_view name, int32_t& unit, int32_t& value, bool for_read);
// SRCWKW: writes the bytes as one record.
void SRCWKW(int32_t unit, std::span<const uint8_t> bytes);
// SRCWKR: reads the next record into buffer. A record of another length than the buffer's is
// Failed, as is a read the platform cannot complete; End only at the end of the file.
WorkRead SRCWKR(int32_t unit, std::span<uint8_t> buffer);
// The same with a record text of the caller's, kept between reads of a long file.
WorkRead SRCWKR(int32_t unit, std::span<uint8_t> buffer, std::string& record);
// SRCWKC: closes the unit, deleting its file when remove is true.
void SRCWKC(int32_t unit, bool remove);
// Opens and deletes the ISR files at the end of a run (each written with 100 and deleted), so
// none is left whether or not the run opened it.
void remove_isr_files();
// The first work unit that has no file, or whose file came through a symbolic name or is bound
// to a name other than its own FTnn; 0 when all are usable.
int32_t unusable_work_unit();

}  // namespace korva::vizodu

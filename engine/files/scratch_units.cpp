// Scratch-unit records over the platform's record facility; the unit must be one UOPEN
// connected with form 'U', which the unit state records.
#include "engine/files/scratch_units.h"

#include <cerrno>

#include "engine/files/fatal_stop.h"
#include "engine/files/logical_units.h"
#include "platform/platform.h"
#include "platform/process_stop.h"

namespace korva {

namespace {

constexpr int kMsgUnitNotOpen = 243;  // item: the unit

// The unit as the facility knows it, after checking that UOPEN made it a 'U' unit.
int record_unit(std::int32_t unit) {
    bool open = unit >= 1 && unit <= kMaxUnit &&
                UNITHD.ihandle[static_cast<std::size_t>(unit)] == 0 &&
                UNITHD.form[static_cast<std::size_t>(unit)] == 'U';
    if (!open) fatal_report(kMsgUnitNotOpen, {unit});
    return unit;
}

}  // namespace

void unit_write(std::int32_t unit, std::span<const std::uint8_t> record) {
    PLATFORM.units.write_unformatted(record_unit(unit), record);
}

int unit_try_write(std::int32_t unit, std::span<const std::uint8_t> record) {
    return PLATFORM.units.try_write_unformatted(record_unit(unit), record);
}

bool unit_read(std::int32_t unit, std::string& record) {
    IoResult got = PLATFORM.units.read_unformatted(record_unit(unit), record);
    if (got == IoResult::Error) io_failure(IoOperation::Read, unit, EIO);
    return got == IoResult::Ok;
}

UnitRead unit_try_read(std::int32_t unit, std::string& record) {
    switch (PLATFORM.units.read_unformatted(record_unit(unit), record)) {
        case IoResult::Ok: return UnitRead::Record;
        case IoResult::End: return UnitRead::End;
        case IoResult::Error: break;
    }
    return UnitRead::Failed;
}

void unit_end_file(std::int32_t unit) { PLATFORM.units.end_file(record_unit(unit)); }

void unit_rewind(std::int32_t unit) { PLATFORM.units.rewind(record_unit(unit)); }

void unit_backspace(std::int32_t unit) { PLATFORM.units.backspace(record_unit(unit)); }

std::int32_t unit_read_to_end(std::int32_t unit) {
    std::string record;
    std::int32_t count = 0;
    while (unit_read(unit, record)) ++count;
    return count;
}

}  // namespace korva

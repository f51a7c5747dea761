// VIZODU's work-file records over the scratch-unit operations, and the ownership check of its
// work units against the unit table.
#include "engine/programs/vizodu/vizodu_work_files.h"

#include <string>

#include "engine/core/unit_table.h"
#include "engine/files/little_endian.h"
#include "engine/files/logical_units.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

// Keeps numbered work files of unformatted records; an ISR file starts with a 4-byte value that
// SRCWKO writes or reads as it opens the unit. The unit it hands back then goes to SRCWKW or
// SRCWKR for the records after that value, and to SRCWKC at the end. unusable_work_unit only looks
// at UNITAB and opens nothing. An ISR name needs digits in characters 4-5: ISR02 gives 0 * 10 + 2
// + 2 = 4.
int32_t work_unit(std::string_view name) {
    return (name[3] - '0') * 10 + (name[4] - '0') + 2;
}

bool SRCWKO(std::string_view name, int32_t& unit, int32_t& value, bool for_read) {
    unit = work_unit(name);
    if (!for_read) {
        UOPEN(unit, 'W', 'U');
        uint8_t head[4];
        store_i32(head, value);
        SRCWKW(unit, head);
        return true;
    }
    UOPEN(unit, 'R', 'U');
    uint8_t head[4];
    // The unit is set and stays open on false too, so the caller closes it either way.
    if (SRCWKR(unit, head) != WorkRead::Record) return false;
    value = load_i32(head);
    return true;
}

void SRCWKW(int32_t unit, std::span<const uint8_t> bytes) { unit_write(unit, bytes); }

WorkRead SRCWKR(int32_t unit, std::span<uint8_t> buffer) {
    std::string record;
    return SRCWKR(unit, buffer, record);
}

WorkRead SRCWKR(int32_t unit, std::span<uint8_t> buffer, std::string& record) {
    switch (unit_try_read(unit, record)) {
        case UnitRead::End: return WorkRead::End;
        case UnitRead::Failed: return WorkRead::Failed;
        case UnitRead::Record: break;
    }
    // The copy writes as many bytes as the record holds, so equal lengths keep it inside buffer.
    if (record.size() != buffer.size()) return WorkRead::Failed;
    std::copy(record.begin(), record.end(), buffer.begin());
    return WorkRead::Record;
}

void SRCWKC(int32_t unit, bool remove) { UCLOSE(unit, remove ? 'D' : 'K'); }

void remove_isr_files() {
    for (const std::string_view name : {kCasesName, kGroupsName, kSecondGroupsName}) {
        int32_t unit = 0;
        int32_t value = 100;
        SRCWKO(name, unit, value, false);
        SRCWKC(unit, true);
    }
}

int32_t unusable_work_unit() {
    for (const int32_t unit : kWorkUnits) {
        const size_t u = size_t(unit - 1);
        if (UNITAB.upath[u].view().trimmed_size() == 0 || UNITAB.ubynam[u]) return unit;
        // Two digits with a leading zero: unit 3 gives FT03, unit 10 gives FT10.
        const std::string own = std::string("FT") + char('0' + unit / 10) + char('0' + unit % 10);
        for (size_t slot = 0; slot < size_t(kNameSlots); ++slot) {
            if (UNITAB.ddunum[slot] != unit) continue;
            const TextView name = UNITAB.ddname[slot].view();
            if (name.sub(1, name.trimmed_size()).str() != own) return unit;
        }
    }
    return 0;
}

}  // namespace korva::vizodu

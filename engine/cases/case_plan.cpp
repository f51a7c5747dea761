// Making the case reader's plan; see case_plan.h.
#include "engine/cases/case_plan.h"

#include <algorithm>
#include <cstdint>

namespace korva {

namespace {

// Offsets beyond 16 bits (a case of many long records) are left to the field reader.
bool window_fits(int32_t location, int32_t target) {
    return location - 1 <= UINT16_MAX && target - 1 <= UINT16_MAX;
}

// The plan of one entry: a window entry when its field is a character number of 1-8 columns
// read into a 4-byte real and 8 bytes around it lie inside the case buffer (the case reader
// checks the same bounds on the field); a digit entry when that field has one column.
PlannedEntry plan_entry(const EntryColumns& c, int32_t k, int32_t buffer_length) {
    PlannedEntry e{};
    e.kind = PlannedEntry::kOther;
    if (EntryColumns::at16(c.var, k) <= 0) {
        e.kind = PlannedEntry::kNotRead;
        return e;
    }
    const int32_t sl = EntryColumns::at16(c.loc, k), sw = EntryColumns::at16(c.wid, k);
    const int32_t sd = EntryColumns::at16(c.dec, k), tl = EntryColumns::at16(c.wloc, k);
    const bool shape = c.typ[k - 1] == 'C' && c.wtyp[k - 1] == 'F' &&
                       EntryColumns::at16(c.wwid, k) == 4 && sw >= 1 && sw <= 8 && sd >= 0 &&
                       sd <= field_conversion_detail::kMaxDecimals && tl >= 1;
    if (!shape || sl < 1 || sl - 1 > buffer_length - sw) return e;
    if (window_fits(sl, tl) && sw == 1) {
        e.window = static_cast<uint16_t>(sl - 1);
        e.target = static_cast<uint16_t>(tl - 1);
        e.decimals = static_cast<uint8_t>(sd);
        e.kind = PlannedEntry::kDigit;
        return e;
    }
    const int32_t before = sl - 1, after = buffer_length - before - sw;
    fileformat::FieldWindow window;
    if (!fileformat::place_window(before, sw, after, window)) return e;
    if (!window_fits(window.at + 1, tl)) return e;
    e.window = static_cast<uint16_t>(window.at);
    e.target = static_cast<uint16_t>(tl - 1);
    e.shift = window.shift;
    e.pad = window.pad;
    e.decimals = static_cast<uint8_t>(sd);
    e.kind = PlannedEntry::kWindow;
    return e;
}

}  // namespace

void CasePlan::make(const EntryColumns& c, int32_t n, int32_t buffer_length) {
    int32_t needed = 0;
    for (int32_t k = 1; k <= n; ++k) {
        const PlannedEntry e = plan_entry(c, k, buffer_length);
        if (e.kind == PlannedEntry::kWindow || e.kind == PlannedEntry::kDigit)
            needed = std::max(needed, e.target + 4);
        std::memcpy(bytes_ + kHeaderBytes + sizeof(PlannedEntry) * (k - 1), &e, sizeof e);
    }
    store_i32(bytes_, n);
    store_i32(bytes_ + 4, needed);
}

}  // namespace korva

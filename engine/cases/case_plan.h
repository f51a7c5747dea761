// The case reader's plan of a pass: what is settled about each requested entry once, when the
// data file opens, instead of on every case - whether its field is read through the digit
// window straight into a 4-byte real, and from and to where. It is kept in the workspace right
// after the case buffer, in the same block, so it goes when the buffer goes (a workspace
// without room for it gets the buffer alone, and the fields are read one by one). The working
// layout is fixed before the first read of a pass (SETATR comes before SETDIC), so a plan
// made at the open holds for the whole pass.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/data/entry_columns.h"
#include "engine/files/field_conversion.h"
#include "engine/files/fixed_text.h"

namespace korva {

// One requested entry. A field of one column is a digit entry: its byte is read alone, and
// anything but a digit there is left to the field reader, as the window would leave it.
struct PlannedEntry {
    enum Kind : uint8_t { kNotRead, kWindow, kDigit, kOther };
    uint16_t window;   // offset in the case buffer of the 8 bytes read for the field (of its
                       // one byte for a digit entry)
    uint16_t target;   // offset of the 4-byte real in the working record
    uint8_t shift;     // bits the window is moved up so the field fills its top bytes
    uint8_t pad;       // bytes of the window below the field
    uint8_t decimals;  // implied decimals, 0-9
    Kind kind;
};
static_assert(sizeof(PlannedEntry) == 8);

// A plan in its workspace bytes: the entry count, the working-record length the window
// entries need, then the entries.
class CasePlan {
public:
    static constexpr int32_t kHeaderBytes = 8;
    static int32_t bytes_for(int32_t n) {
        return kHeaderBytes + static_cast<int32_t>(sizeof(PlannedEntry)) * n;
    }
    explicit CasePlan(unsigned char* bytes) : bytes_(bytes) {}
    int32_t count() const { return load_i32(bytes_); }
    int32_t record_needed() const { return load_i32(bytes_ + 4); }
    PlannedEntry entry(int32_t k) const {
        PlannedEntry e;
        std::memcpy(&e, bytes_ + kHeaderBytes + sizeof(PlannedEntry) * (k - 1), sizeof e);
        return e;
    }
    // Settles entries 1..n of columns c for a case buffer of buffer_length bytes.
    void make(const EntryColumns& c, int32_t n, int32_t buffer_length);

    // Converts entries 1..count() of the case in `buffer` into `record` (at least
    // record_needed() bytes): a window or digit entry holding a plain integer here, any other entry
    // to be read by other(k). False as soon as other(k) passes the case over.
    template <class Other>
    bool convert(const char* buffer, char* record, Other other) const {
        const int32_t n = count();
        for (int32_t k = 1; k <= n; ++k) {
            const PlannedEntry e = entry(k);
            if (e.kind == PlannedEntry::kNotRead) continue;
            if (e.kind == PlannedEntry::kDigit) {
                const unsigned digit = static_cast<unsigned char>(buffer[e.window]) - unsigned{'0'};
                if (digit <= 9) {
                    store_scaled_real(record + e.target, static_cast<int32_t>(digit), e.decimals);
                    continue;
                }
            } else if (e.kind == PlannedEntry::kWindow) {
                uint32_t value = 0;
                bool negative = false;
                if (fileformat::scan_placed_window(buffer, e.window, e.shift,
                                                   fileformat::window_keep(e.pad), value,
                                                   negative)) {
                    const auto v = static_cast<int32_t>(negative ? 0u - value : value);
                    store_scaled_real(record + e.target, v, e.decimals);
                    continue;
                }
            }
            if (!other(k)) return false;
        }
        return true;
    }

private:
    unsigned char* bytes_;
};

}  // namespace korva

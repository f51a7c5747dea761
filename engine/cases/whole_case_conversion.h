// The conversion of a case that the plan reads whole, as the lines found ahead convert them:
// the plan's entries laid out once for that road (the window's mask and blank fill settled,
// the window fields taken two at a time), so that a line costs the field reading alone. It
// gives what CasePlan::convert gives on a case none of whose fields is left to the field
// reader, byte for byte, and refuses every other case.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cases/case_plan.h"
#include "engine/files/cache_lines_apart.h"
#include "platform/fileformat/numeric_field.h"

namespace korva {

class WholeCaseConversion {
public:
    // The entries of plan, every one of them a window or a digit entry (as the lines found
    // ahead need them): else converts() is false.
    explicit WholeCaseConversion(const CasePlan& plan);
    bool converts() const { return converts_; }
    // The plan's fields of the case at buffer into record (the plan's record_needed() bytes):
    // false, the record then partly written, when a field does not hold a plain integer. The
    // buffer is read only where CasePlan::convert reads it.
    bool convert(const char* buffer, char* record) const;

private:
    struct Digit {
        uint32_t at;      // the field's byte
        uint32_t target;  // the 4-byte real's offset in the record
        int32_t decimals;
    };
    struct Window {
        uint64_t keep;  // the window's bytes that hold the field, once moved
        uint64_t fill;  // blanks in the others
        uint32_t at;    // the 8 bytes read
        uint32_t target;
        int32_t decimals;
        uint8_t shift;
        // The field's window in the case at buffer: its columns in the top bytes, blanks below.
        uint64_t of(const char* buffer) const {
            return ((fileformat::load_window(buffer + at) << shift) & keep) | fill;
        }
    };
    [[gnu::always_inline]] inline bool convert_pair(const Window& a, const Window& b,
                                                    const char* buffer, char* record) const;

    // Read by every read thread on every line: on cache lines of their own, so that no memory
    // the pass's thread writes for every case lies beside them.
    ApartVector<Digit> digits_;
    ApartVector<Window> windows_;
    bool converts_ = true;
};

}  // namespace korva

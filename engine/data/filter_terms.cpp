// Filter values of a raw case.
#include "engine/data/filter_terms.h"

#include <cstring>

#include "engine/data/raw_case_field.h"
#include "engine/files/little_endian.h"

namespace korva {

// Converts the raw field behind each stored term of FLTCOM and keeps the four resulting bytes both
// in values and in the descriptor, giving up at the first field that fails, with the terms before
// it already written.
bool filter_term_values(const Dataset& D, const EntryColumns& c, TextView buffer,
                        std::array<float, kFilterTerms>& values, const CaseLines& lines) {
    for (int t = 1; t <= FLTCOM.term_count() && t <= kFilterTerms; ++t) {
        const int32_t k = FLTCOM.var_index(t);
        const char type = static_cast<char>(c.typ[k - 1]);
        char out[4];
        int32_t status = 0;
        load_case_field(buffer, EntryColumns::at16(c.loc, k), EntryColumns::at16(c.wid, k),
                        EntryColumns::at16(c.dec, k), type, TextRef(out, 4), 1, TextView(), status,
                        lines);
        if (status != 0) return false;
        // Copied as bytes, since they may be a text and not a float.
        std::memcpy(&values[static_cast<size_t>(t - 1)], out, 4);
        D.set(static_cast<DsdescWord>(FVALS + t - 1), load_i32(out));
    }
    return true;
}

}  // namespace korva

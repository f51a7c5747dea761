// Loads from the raw case with the short-record rule.
#include "engine/data/raw_case_field.h"

#include "engine/files/field_conversion.h"

namespace korva {

void load_case_field(TextView buffer, int32_t location, int32_t width, int32_t decimals,
                     char type, TextRef value, int32_t at, TextView fill, int32_t& status,
                     const CaseLines& lines) {
    const bool alpha = type == 'A';
    if (past_case_records(buffer, location, width)) {
        status = alpha ? 0 : -1;
        if (alpha) value.sub(at, 4).fill(' ');
        return;
    }
    // A number over padding fails as a conversion does: the fill, when given, takes its place.
    if (!alpha && lines.takes_padding(location, width)) {
        status = fill.size() > 0 ? 0 : -1;
        if (fill.size() > 0) value.sub(at, 4).assign(fill.sub(1, 4));
        return;
    }
    CNVFLD(buffer, location, width, decimals, type, value, at, 4, 0, alpha ? 'A' : 'F', fill,
           status);
}

}  // namespace korva

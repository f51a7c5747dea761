// CNVFLD, the engine's one conversion between record fields of the types C (character digits
// with implied decimals), D (character digits with a decimal point), F (binary real), I (binary
// integer) and A (characters), with its scanners CHRINT, CHRDBL, TXTREA and the binary reader
// BININT, and convert_field, the form of CNVFLD that the case reader runs on every field.
// Works in fixed tables and local buffers: nothing is allocated per field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/files/fixed_text.h"
#include "engine/files/little_endian.h"
#include "platform/fileformat/numeric_field.h"

namespace korva {

inline constexpr int32_t kBadIntScan = 1500000000;  // what a failed integer scan returns
inline constexpr double kBadRealScan = 1.5e9;       // what a failed real scan returns

// Converts the source field src(sl..sl+sw-1) with sd decimals and type st into the target
// field dst(tl..tl+tw-1) with td decimals and type tt; status (OUT) 0 done, -1 failed. On a
// failure with a fill (a text whose first 4 bytes are not all NUL) the target gets fill(1:tw)
// and the status is 0; without one the target is unchanged. A field that does not lie wholly
// inside its record fails, and a target outside its record is never written. src and dst may
// be the same record.
void CNVFLD(TextView src, int sl, int sw, int sd, char st, TextRef dst, int tl, int tw, int td,
            char tt, TextView fill, int32_t& status);

// Strict integer scan of text(1:width): blanks, an optional sign (not in the last column),
// blanks, digits to the last column. Failure: status -1 and 1500000000.
int32_t CHRINT(TextView text, int width, int32_t& status);

// CHRINT accumulated in double precision, for wide fields. Failure: status -1 and 1.5e9.
double CHRDBL(TextView text, int width, int32_t& status);

// Real-number scan of text(1:width): sign, digits with one optional point, an optional
// exponent (E, e, D or d and an integer); trailing blanks ignored. Failure: status -1, 1.5e9.
double TXTREA(TextView text, int width, int32_t& status);

// The little-endian two's complement integer of the field's own width (1 to 4 bytes),
// sign-extended; 0 for any other width.
int32_t BININT(TextView field);

// The numeric field rule is the file format's (platform/fileformat/numeric_field.h); the scans
// of the fast path are its own, named here as the engine's readers use them.
namespace field_conversion_detail {

using fileformat::kMaxDecimals;
using fileformat::kPow10Real;
using fileformat::scan_field;
using fileformat::scan_window;

// CNVFLD's writing of the integer k carrying sd (0-9) decimals into the target field out;
// false when the target cannot take it.
bool write_digits(int64_t k, int sd, TextRef out, int td, char tt);

}  // namespace field_conversion_detail

using fileformat::scaled_real_integer;

// The strict integer held by the "C" source src(sl..sl+sw-1) of 1 to 9 columns, read as
// CNVFLD reads it; false when the field is not one or does not lie wholly inside src.
inline bool scan_digits(TextView src, int sl, int sw, int32_t& k) {
    return fileformat::scan_integer_field(
        std::string_view(src.data(), static_cast<std::size_t>(std::max(src.size(), 0))), sl, sw, k);
}

// CNVFLD's 4-byte real target of the integer k carrying sd (0-9) decimals, stored at out.
inline void store_scaled_real(char* out, int32_t k, int sd) {
    // Without decimals the division is by 1 (k is exact in a double): spared.
    const double x = static_cast<double>(k);
    store_f32(out, static_cast<float>(sd == 0 ? x : x / field_conversion_detail::kPow10Real[sd]));
}

// CNVFLD with no fill, for a reader converting field after field: a "C" source narrower than
// 10 columns with 0-9 decimals that holds a strict integer is converted here directly (into a
// 4-byte real without a call); every other field goes to CNVFLD. The same target bytes and
// status as CNVFLD in every case.
inline void convert_field(TextView src, int sl, int sw, int sd, char st, TextRef dst, int tl,
                          int tw, int td, char tt, int32_t& status) {
    namespace detail = field_conversion_detail;
    // CNVFLD copies a "C" field into a "C" field of its own layout unchecked: not a digit case.
    const bool digits = st == 'C' && sd >= 0 && sd <= detail::kMaxDecimals &&
                        !(tt == 'C' && tw == sw && td == sd);
    // The target wholly inside its record, as CNVFLD requires (written not to overflow).
    int32_t k = 0;
    if (digits && tw >= 1 && tl >= 1 && tl - 1 <= dst.size() - tw && scan_digits(src, sl, sw, k)) {
        char* out = dst.data() + tl - 1;
        if (tt == 'F' && tw == 4) {
            store_scaled_real(out, k, sd);
            status = 0;
        } else {
            status = detail::write_digits(k, sd, TextRef(out, tw), td, tt) ? 0 : -1;
        }
        return;
    }
    // Not a strict integer: CNVFLD scans it again and tries the real-number scan.
    CNVFLD(src, sl, sw, sd, st, dst, tl, tw, td, tt, TextView(), status);
}

}  // namespace korva

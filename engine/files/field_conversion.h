// CNVFLD, the engine's one conversion between record fields of the types C (character digits
// with implied decimals), D (character digits with a decimal point), F (binary real), I (binary
// integer) and A (characters), with its scanners CHRINT, CHRDBL, TXTREA and the binary reader
// BININT, and convert_field, the form of CNVFLD that the case reader runs on every field.
// Works in fixed tables and local buffers: nothing is allocated per field.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/files/fixed_text.h"
#include "engine/files/little_endian.h"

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

namespace field_conversion_detail {

inline constexpr int kMaxDecimals = 9;  // the power tables reach 10^9
inline constexpr double kPow10Real[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                        1e5, 1e6, 1e7, 1e8, 1e9};

// The strict integer scan of CHRINT and CHRDBL over c[0..width-1] (width >= 1): blanks, an
// optional sign (not in the last column), blanks, then digits through the last column, each
// handed to `add` in order.
template <class Add>
inline bool scan_strict(const char* c, int width, bool& negative, Add add) {
    negative = false;
    const int last = width - 1;
    int i = 0;
    while (i < last && c[i] == kBlank) ++i;
    if (i < last && (c[i] == '+' || c[i] == '-')) {
        negative = c[i] == '-';
        ++i;
        while (i < last && c[i] == kBlank) ++i;
    }
    for (; i <= last; ++i) {
        const unsigned d = static_cast<unsigned char>(c[i]) - unsigned{'0'};
        if (d > 9) return false;
        add(d);
    }
    return true;
}

// scan_strict over a field of w (1-8) columns held in the top w bytes of x, an 8-byte window
// of the record read least significant byte first, whose other bytes are blanks: the same
// result in a fixed number of steps, with no branch that depends on the columns' contents
// beyond the sign. The digits are combined by three multiplications: pairs, fours, all eight.
inline bool scan_window(uint64_t x, uint32_t& value, bool& negative) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHigh = 0x80 * kOnes;
    constexpr uint64_t kLow7 = 0x7f * kOnes;
    // Per byte: a digit becomes 0-9; the high bit of `other` marks every byte that is not one.
    const uint64_t y = x ^ ('0' * kOnes);
    const uint64_t other = (y | ((y & kLow7) + 0x76 * kOnes)) & kHigh;
    if (other >> 63) return false;  // the last column must be a digit
    // The bytes up to the last non-digit are the prefix: blanks, and at most one sign.
    uint64_t prefix = 0;
    if (other != 0) prefix = (uint64_t{1} << ((64 - std::countl_zero(other)) & ~7)) - 1;
    negative = false;
    // Only blanks before the digits is the usual field; else one sign may stand among them.
    const uint64_t z = x ^ (' ' * kOnes);
    const uint64_t marked = (z & prefix) == 0 ? 0 : (((z & kLow7) + kLow7) | z) & kHigh & prefix;
    if (marked != 0) {
        if ((marked & (marked - 1)) != 0) return false;  // more than one non-blank
        const auto c = static_cast<unsigned char>(x >> (std::countr_zero(marked) - 7));
        if (c != '+' && c != '-') return false;
        negative = c == '-';
    }
    uint64_t v = y & ~prefix;
    v = ((v * (10 * 256 + 1)) >> 8) & 0x00ff00ff00ff00ff;
    v = ((v * (100 * 65536 + 1)) >> 16) & 0x0000ffff0000ffff;
    value = static_cast<uint32_t>((v * (10000 * (uint64_t{1} << 32) + 1)) >> 32);
    return true;
}

// The strict scan of the field c[0..w-1] that starts `before` bytes into its record and ends
// `after` bytes before the record's end: through an 8-byte window when one fits in the record.
inline bool scan_field(const char* c, int w, int before, int after, uint32_t& value,
                       bool& negative) {
    if (w <= 8 && (before + w >= 8 || after + w >= 8)) {
        const int pad = 8 - w;
        const uint64_t x = before + w >= 8 ? load_u64(c + w - 8) : load_u64(c) << (8 * pad);
        const uint64_t keep = ~uint64_t{0} << (8 * pad);
        return scan_window((x & keep) | (0x2020202020202020 & ~keep), value, negative);
    }
    value = 0;
    return scan_strict(c, w, negative, [&](unsigned d) { value = value * 10u + d; });
}

// CNVFLD's writing of the integer k carrying sd (0-9) decimals into the target field out;
// false when the target cannot take it.
bool write_digits(int64_t k, int sd, TextRef out, int td, char tt);

inline constexpr double kLargestScaled = 2.147e9;  // a scaled real above this is refused, not wrapped

}  // namespace field_conversion_detail

// CNVFLD's integer of a real already scaled to the target's decimals: rounded, halves away
// from zero; false beyond the largest scaled value, and for NaN.
inline bool scaled_real_integer(double v, int64_t& k) {
    if (!(std::fabs(v) <= field_conversion_detail::kLargestScaled)) return false;
    // As std::round, without its library call: the part of v below its integer part is exact.
    const auto whole = static_cast<int64_t>(v);
    const double rest = v - static_cast<double>(whole);
    k = whole + (rest >= 0.5) - (rest <= -0.5);
    return true;
}

// The strict integer held by the "C" source src(sl..sl+sw-1) of 1 to 9 columns, read as
// CNVFLD reads it; false when the field is not one or does not lie wholly inside src.
inline bool scan_digits(TextView src, int sl, int sw, int32_t& k) {
    namespace detail = field_conversion_detail;
    if (sw < 1 || sw > 9 || sl < 1 || sl - 1 > src.size() - sw) return false;
    uint32_t value = 0;  // at most 9 digits: no wrap
    bool negative = false;
    if (!detail::scan_field(src.data() + sl - 1, sw, sl - 1, src.size() - (sl - 1) - sw, value,
                            negative))
        return false;
    k = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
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

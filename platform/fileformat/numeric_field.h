// The numeric field rule of dictionaries and data files, for every reader of them: a field of
// character digits carries the dictionary's implied decimals; blanks before the number and one
// sign are allowed; blanks after it, a written point or an exponent make it a number written in
// full, taken at face value; anything else (a blank field, a blank between digits, a letter) is
// bad data. A field that takes a column past the end of its line is cut, and bad data whatever
// it holds. Missing-data codes are integers in units of the last decimal. Plain C++: the
// engine, KORVAC_DLL and the windowed programs call it alike.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korva::fileformat {

inline constexpr char kFieldBlank = ' ';
inline constexpr int kMaxDecimals = 9;  // the power tables reach 10^9
inline constexpr double kPow10Real[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                        1e5, 1e6, 1e7, 1e8, 1e9};
inline constexpr int64_t kPow10[kMaxDecimals + 1] = {1,      10,      100,      1000,      10000,
                                                     100000, 1000000, 10000000, 100000000, 1000000000};
// A field of fewer columns than this is read as a 32-bit integer by the strict scan; a wider one
// is accumulated in double precision.
inline constexpr int kNarrowField = 10;
// A scaled real above this is refused, not wrapped into 32 bits.
inline constexpr double kLargestScaled = 2.147e9;
// Missing-data codes take 7 columns of a variable card: -999999 to 9999999 units.
inline constexpr int kCodeColumns = 7;
inline constexpr int32_t kLowestCode = -999999;
inline constexpr int32_t kHighestCode = 9999999;
// Whether units (a code in units of the last decimal) lie in the range the code's columns hold.
inline bool code_fits_columns(double units) { return units >= kLowestCode && units <= kHighestCode; }

// Why a field is not a number. Every refusal is bad data to the reader; the reason lets a
// caller tell the user which.
enum class NumberRefusal : uint8_t {
    kNone = 0,
    kBlank,        // every column blank
    kNotANumber,   // a blank between digits, a letter, a second point or sign, a sign alone
    kCut,          // a column of the field lies past the end of its line
    kBadDecimals,  // decimals outside 0-9
    kTooLarge,     // the value does not fit where it is asked for
};

// The refusal's name without its k ("NotANumber"), for tests and tables.
std::string_view number_refusal_name(NumberRefusal r);

struct NumberRead {
    double value = 0.0;
    NumberRefusal refusal = NumberRefusal::kNone;
    bool ok() const { return refusal == NumberRefusal::kNone; }
};

// The 8 bytes at p as one word, the first byte least significant, whatever the host's order.
inline uint64_t load_window(const char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t x;
        std::memcpy(&x, p, sizeof x);  // one load
        return x;
    } else {
        uint64_t x = 0;
        for (int i = 7; i >= 0; --i) x = x << 8 | static_cast<unsigned char>(p[i]);
        return x;
    }
}

// The strict integer scan over c[0..width-1] (width >= 1): blanks, an optional sign (not in
// the last column), blanks, then digits through the last column, each handed to `add` in order.
template <class Add>
inline bool scan_strict(const char* c, int width, bool& negative, Add add) {
    negative = false;
    const int last = width - 1;
    int i = 0;
    while (i < last && c[i] == kFieldBlank) ++i;
    if (i < last && (c[i] == '+' || c[i] == '-')) {
        negative = c[i] == '-';
        ++i;
        while (i < last && c[i] == kFieldBlank) ++i;
    }
    for (; i <= last; ++i) {
        const unsigned d = static_cast<unsigned char>(c[i]) - unsigned{'0'};
        if (d > 9) return false;
        add(d);
    }
    return true;
}

// scan_strict over a field of w (1-8) columns held in the top w bytes of x, an 8-byte window
// read least significant byte first, whose other bytes are blanks: the same result in a fixed
// number of steps, with no branch that depends on the columns' contents beyond the sign. The
// digits are combined by three multiplications: pairs, fours, all eight.
inline bool scan_window(uint64_t x, uint32_t& value, bool& negative) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHigh = 0x80 * kOnes;
    constexpr uint64_t kLow7 = 0x7f * kOnes;
    // Per byte: a digit becomes 0-9; the high bit of `other` marks every byte that is not one.
    const uint64_t y = x ^ ('0' * kOnes);
    const uint64_t other = (y | ((y & kLow7) + 0x76 * kOnes)) & kHigh;
    if (other >> 63) return false;  // the last column must be a digit
    // The bytes up to the last non-digit are the prefix: blanks, and at most one sign.
    // Without a jump (fields of fewer digits than columns come in any order): the high bits of
    // the non-digits moved down to every byte below them, then widened to whole bytes.
    uint64_t below = other;
    below |= below >> 8;
    below |= below >> 16;
    below |= below >> 32;
    const uint64_t prefix = ((below >> 7) & kOnes) * 0xff;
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

// Where the 8-byte window of a field of 1-8 columns lies in its text: the bytes from `at`, moved
// up by `shift` bits so that the field fills their top bytes, the `pad` bytes below it made
// blanks. Every reader that settles a field's window once for a file places it here.
struct FieldWindow {
    int32_t at = 0;     // offset of the window's first byte in the text
    uint8_t shift = 0;  // bits the window is moved up
    uint8_t pad = 0;    // bytes of the window below the field
};
// The window of a field of w columns that starts `before` bytes into its text and ends `after`
// bytes before the text's end: the 8 bytes ending with the field when they reach back inside
// the text, else the 8 starting with it; false when neither lies inside, or w is not 1-8.
inline bool place_window(int32_t before, int32_t w, int32_t after, FieldWindow& out) {
    if (w < 1 || w > 8) return false;
    const auto pad = static_cast<uint8_t>(8 - w);
    if (before + w >= 8) {
        out = FieldWindow{before + w - 8, 0, pad};
    } else if (after + w >= 8) {
        out = FieldWindow{before, static_cast<uint8_t>(8 * pad), pad};
    } else {
        return false;
    }
    return true;
}
// The bytes of a window that hold its field.
inline uint64_t window_keep(unsigned pad) { return ~uint64_t{0} << (8 * pad); }
// The window of a field placed in text, keep being window_keep(pad): the field in its top
// bytes, blanks below it.
inline uint64_t placed_window(const char* text, int32_t at, unsigned shift, uint64_t keep) {
    const uint64_t x = load_window(text + at) << shift;
    return (x & keep) | (0x2020202020202020 & ~keep);
}
// scan_window over the window of a field placed in text.
inline bool scan_placed_window(const char* text, int32_t at, unsigned shift, uint64_t keep,
                               uint32_t& value, bool& negative) {
    return scan_window(placed_window(text, at, shift, keep), value, negative);
}

#if defined(__SSE2__)
namespace window_pair_detail {
// Two windows side by side in one vector register, with their byte masks.
struct PairMasks {
    __m128i y;               // the bytes less '0': a digit's value where digit_bytes says one
    __m128i digit;           // 0xff at each digit
    unsigned digit_bytes;    // bit i: byte i (window 0 in bits 0-7) is a digit
    unsigned blanks;         // bit i: byte i is a blank
};
inline PairMasks masks_of(__m128i x) {
    const __m128i y = _mm_xor_si128(x, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(y, _mm_set1_epi8(9)), y);
    return {y, digit, static_cast<unsigned>(_mm_movemask_epi8(digit)),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(' '))))};
}
// Each window's last column a digit, and its other bytes a run from its first byte (the last
// digit keeps the run of window 0 from carrying into window 1).
inline bool digits_end_both(unsigned digit_bytes) {
    const unsigned others = ~digit_bytes & 0xffffu;
    return (digit_bytes & 0x8080u) == 0x8080u && (others & (others + 0x0101u)) == 0;
}
// The digits of both windows combined by multiply-adds of pairs, fours and eights.
inline void combine_digits(const PairMasks& m, uint32_t& v0, uint32_t& v1) {
    const __m128i digits = _mm_and_si128(m.y, m.digit);
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_set1_epi32(0x0001000a);  // words 10, 1: the earlier digit weighs more
    const __m128i pairs0 = _mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tens);
    const __m128i pairs1 = _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tens);
    const __m128i fours = _mm_madd_epi16(_mm_packs_epi32(pairs0, pairs1), _mm_set1_epi32(0x00010064));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    v0 = static_cast<uint32_t>(_mm_cvtsi128_si32(eights));
    v1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
}
}  // namespace window_pair_detail
#endif

// scan_window over two windows at once for the usual fields, blanks then digits through the
// last column: true with both values when both are such; false when either is not (a sign, a
// fault), which scan_window then tells apart. With SSE2 both windows are checked side by side by
// byte masks, and the digits are combined by multiply-adds of pairs, fours and eights.
inline bool scan_unsigned_window_pair(uint64_t x0, uint64_t x1, uint32_t& v0, uint32_t& v1) {
#if defined(__SSE2__)
    namespace detail = window_pair_detail;
    const detail::PairMasks m =
        detail::masks_of(_mm_set_epi64x(static_cast<long long>(x1), static_cast<long long>(x0)));
    // Every byte before the digits a blank.
    if (!detail::digits_end_both(m.digit_bytes) || (~m.digit_bytes & ~m.blanks & 0xffffu) != 0)
        return false;
    detail::combine_digits(m, v0, v1);
    return true;
#else
    bool n0 = false, n1 = false;
    return scan_window(x0, v0, n0) && scan_window(x1, v1, n1) && !n0 && !n1;
#endif
}

// scan_window over two windows at once, signs applied: true with both integers when scan_window
// reads both, false when it refuses either. With SSE2 as scan_unsigned_window_pair, the bytes
// before the digits being blanks and at most one sign a window.
inline bool scan_window_pair(uint64_t x0, uint64_t x1, int32_t& k0, int32_t& k1) {
#if defined(__SSE2__)
    namespace detail = window_pair_detail;
    const __m128i x = _mm_set_epi64x(static_cast<long long>(x1), static_cast<long long>(x0));
    const detail::PairMasks m = detail::masks_of(x);
    if (!detail::digits_end_both(m.digit_bytes)) return false;
    unsigned minus = 0;
    if (const unsigned marked = ~m.digit_bytes & ~m.blanks & 0xffffu; marked != 0) {
        minus = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('-'))));
        const auto plus =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('+'))));
        const unsigned m0 = marked & 0xffu, m1 = marked & 0xff00u;
        if ((marked & ~(minus | plus)) != 0 || (m0 & (m0 - 1)) != 0 || (m1 & (m1 - 1)) != 0)
            return false;
    }
    uint32_t v0 = 0, v1 = 0;
    detail::combine_digits(m, v0, v1);
    k0 = static_cast<int32_t>((minus & 0xffu) != 0 ? 0u - v0 : v0);
    k1 = static_cast<int32_t>((minus & 0xff00u) != 0 ? 0u - v1 : v1);
    return true;
#else
    uint32_t v0 = 0, v1 = 0;
    bool n0 = false, n1 = false;
    if (!scan_window(x0, v0, n0) || !scan_window(x1, v1, n1)) return false;
    k0 = static_cast<int32_t>(n0 ? 0u - v0 : v0);
    k1 = static_cast<int32_t>(n1 ? 0u - v1 : v1);
    return true;
#endif
}

// The strict scan of the field c[0..w-1] that starts `before` bytes into its text and ends
// `after` bytes before the text's end: through an 8-byte window when one fits in the text.
inline bool scan_field(const char* c, int w, int before, int after, uint32_t& value,
                       bool& negative) {
    if (FieldWindow window; place_window(before, w, after, window))
        return scan_placed_window(c - before, window.at, window.shift, window_keep(window.pad),
                                  value, negative);
    value = 0;
    return scan_strict(c, w, negative, [&](unsigned d) { value = value * 10u + d; });
}

// The strict integer of columns location..location+width-1 (1 to 9 of them, from 1) of text;
// false when they do not lie wholly inside it or do not hold one.
inline bool scan_integer_field(std::string_view text, int location, int width, int32_t& k) {
    const int size = static_cast<int>(text.size());
    if (width < 1 || width >= kNarrowField || location < 1 || location - 1 > size - width)
        return false;
    uint32_t value = 0;  // at most 9 digits: no wrap
    bool negative = false;
    if (!scan_field(text.data() + location - 1, width, location - 1, size - (location - 1) - width,
                    value, negative))
        return false;
    k = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
}

// The integer of a real already scaled to its decimals: rounded, halves away from zero; false
// beyond the largest scaled value, and for NaN.
inline bool scaled_real_integer(double v, int64_t& k) {
    if (!(std::fabs(v) <= kLargestScaled)) return false;
    // As std::round, without its library call: the part of v below its integer part is exact.
    const auto whole = static_cast<int64_t>(v);
    const double rest = v - static_cast<double>(whole);
    k = whole + (rest >= 0.5) - (rest <= -0.5);
    return true;
}

// 10^n for any n, exact from the table where it reaches.
inline double pow10_real(int64_t n) {
    return (n >= 0 && n <= kMaxDecimals) ? kPow10Real[n] : std::pow(10.0, static_cast<double>(n));
}

// The strict integer scan of the whole field, accumulated in double precision (wide fields).
bool scan_strict_real(std::string_view field, double& v);
// The number written in full in field: trailing blanks ignored, blanks before it, a sign
// directly before its digits, digits with at most one point (with a digit beside it), an
// optional exponent (E, e, D or d and a strict integer). Taken at face value.
bool scan_written_number(std::string_view field, double& v);

// Whether v, a field's value with `decimals`, is a number of at most kLargestScaled units of its
// last decimal in magnitude (2147000000 with no decimals, 21470000.00 with 2), as the engine's
// fields convert: a larger one, in digits or with an exponent (9e9, 1E36), is bad data.
inline bool units_in_range(double v, int decimals) {
    const double units = decimals >= 0 && decimals <= kMaxDecimals ? v * kPow10Real[decimals] : v;
    return std::fabs(units) <= kLargestScaled;
}
// The numeric field rule on the field's own columns: its value with `decimals` implied; a value
// beyond units_in_range is refused (kTooLarge).
NumberRead read_number(std::string_view field, int decimals);

// The value read from a field, kept exact: an integer carrying its implied decimals, or a
// number written in full at face value.
struct FieldNumber {
    bool is_integer = false;
    int64_t integer = 0;  // when is_integer: the digits, in units of the last decimal
    int decimals = 0;
    double value = 0.0;   // otherwise
    double as_real() const {
        return is_integer ? static_cast<double>(integer) / kPow10Real[decimals] : value;
    }
};
// read_number that keeps a field of fewer than 10 columns as its exact integer. Inline: the
// engine runs it on every field of every case.
inline NumberRefusal read_field_number(std::string_view field, int decimals, FieldNumber& out) {
    out = FieldNumber{};
    if (field.empty()) return NumberRefusal::kNotANumber;
    const bool decimals_ok = decimals >= 0 && decimals <= kMaxDecimals;
    const int width = static_cast<int>(field.size());
    if (width < kNarrowField) {
        uint32_t value = 0;  // at most 9 digits: no wrap
        bool negative = false;
        if (scan_strict(field.data(), width, negative, [&](unsigned d) { value = value * 10u + d; })) {
            if (!decimals_ok) return NumberRefusal::kBadDecimals;
            out.is_integer = true;
            out.integer = static_cast<int32_t>(negative ? 0u - value : value);
            out.decimals = decimals;
            return NumberRefusal::kNone;
        }
    } else if (double d = 0; scan_strict_real(field, d)) {
        if (!decimals_ok) return NumberRefusal::kBadDecimals;
        out.value = d / kPow10Real[decimals];
        return NumberRefusal::kNone;
    }
    if (scan_written_number(field, out.value)) return NumberRefusal::kNone;
    const bool blank = field.find_first_not_of(kFieldBlank) == std::string_view::npos;
    return blank ? NumberRefusal::kBlank : NumberRefusal::kNotANumber;
}

// Whether columns location..location+width-1 take one past line_length, the characters the
// field's line holds: such a field is cut.
inline bool field_is_cut(int location, int width, int line_length) {
    return location + width - 1 > line_length;
}
// The numeric field rule on columns location..location+width-1 of a line: cut when any column
// lies past the line's end.
NumberRead read_number_in_line(std::string_view line, int location, int width, int decimals);

// A missing-data code (an integer in units of the last decimal) as the value it stands for.
inline double code_value(int32_t code, int decimals) {
    return decimals >= 0 && decimals <= kMaxDecimals ? code / kPow10Real[decimals]
                                                     : static_cast<double>(code);
}
// The code of value with `decimals`: false, code unchanged, unless the value is a whole number
// of units of its last decimal that the code's 7 columns hold (-999999 to 9999999): a code
// that would read back as another number is never made.
bool code_of_value(double value, int decimals, int32_t& code);
// The code of a single-precision value (a code kept as a 4-byte real): false, code unchanged,
// unless the nearest whole number of units reads back as this very value in single precision
// (9.9f at 1 decimal is 99; 9.25f at 1 decimal is refused, as 9.3f is another value).
bool code_of_value(float value, int decimals, int32_t& code);

// The integer of card columns column..column+width-1 (from 1; columns past the card are
// blanks): right- or left-justified, a written point rounded, halves away from zero; false
// for a blank field or one that is not a number, or one outside 32 bits.
bool read_card_integer(std::string_view card, int column, int width, int32_t& value);
// A right-justified integer field of a card: blanks, an optional sign directly before the
// digits, digits through the field's last column; a blank field reads 0. False otherwise, with
// value the unsigned digits read before the fault (0 when none).
bool read_right_integer(std::string_view card, int column, int width, int32_t& value);

}  // namespace korva::fileformat

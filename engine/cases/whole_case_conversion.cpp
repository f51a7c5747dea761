// The whole-case conversion; see whole_case_conversion.h. Two window fields are checked and
// combined in one vector register where the processor has SSE2 (every x86-64 one): a pair of
// plain unsigned numbers, the usual fields of survey data, is read there; any other pair goes to
// the scalar window scan, which decides every field as CasePlan::convert does.
#include "engine/cases/whole_case_conversion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/files/field_conversion.h"
#include "platform/fileformat/numeric_field.h"

namespace korva {

namespace {

constexpr uint64_t kBlankWindow = 0x2020202020202020;

// The window scan's integer, its sign applied; false when the window holds no strict integer.
bool scan_integer(uint64_t x, int32_t& k) {
    uint32_t value = 0;
    bool negative = false;
    if (!fileformat::scan_window(x, value, negative)) return false;
    k = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
}

}  // namespace

WholeCaseConversion::WholeCaseConversion(const CasePlan& plan) {
    for (int32_t k = 1; k <= plan.count(); ++k) {
        const PlannedEntry e = plan.entry(k);
        switch (e.kind) {
            case PlannedEntry::kNotRead:
                break;
            case PlannedEntry::kDigit:
                digits_.push_back({e.window, e.target, e.decimals});
                break;
            case PlannedEntry::kWindow: {
                const uint64_t keep = fileformat::window_keep(e.pad);
                windows_.push_back(
                    {keep, kBlankWindow & ~keep, e.window, e.target, e.decimals, e.shift});
                break;
            }
            default:
                converts_ = false;
                break;
        }
    }
}

bool WholeCaseConversion::convert(const char* buffer, char* record) const {
    if (!converts_) return false;
    for (const Digit& d : digits_) {
        const unsigned digit = static_cast<unsigned char>(buffer[d.at]) - unsigned{'0'};
        if (digit > 9) return false;
        store_scaled_real(record + d.target, static_cast<int32_t>(digit), d.decimals);
    }
    const size_t n = windows_.size();
    size_t i = 0;
    for (; i + 1 < n; i += 2)
        if (!convert_pair(windows_[i], windows_[i + 1], buffer, record)) return false;
    if (i < n) {
        const Window& w = windows_[i];
        int32_t k = 0;
        if (!scan_integer(((fileformat::load_window(buffer + w.at) << w.shift) & w.keep) | w.fill,
                          k))
            return false;
        store_scaled_real(record + w.target, k, w.decimals);
    }
    return true;
}

bool WholeCaseConversion::convert_pair(const Window& a, const Window& b, const char* buffer,
                                       char* record) const {
    const uint64_t xa = ((fileformat::load_window(buffer + a.at) << a.shift) & a.keep) | a.fill;
    const uint64_t xb = ((fileformat::load_window(buffer + b.at) << b.shift) & b.keep) | b.fill;
#if defined(__SSE2__)
    // Window a in the low 8 bytes, b in the high; byte 0 of each its first column.
    const __m128i x = _mm_set_epi64x(static_cast<int64_t>(xb), static_cast<int64_t>(xa));
    const __m128i y = _mm_xor_si128(x, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(y, _mm_set1_epi8(9)), y);
    const auto digits = static_cast<unsigned>(_mm_movemask_epi8(digit));
    const __m128i blank = _mm_cmpeq_epi8(x, _mm_set1_epi8(' '));
    const auto blanks = static_cast<unsigned>(_mm_movemask_epi8(blank));
    const unsigned others = ~digits & 0xffffu;
    // Each window's last column a digit, and every other byte a blank standing before all its
    // digits (others a run from each window's first byte, which the last digit keeps from
    // carrying into the next window): two plain unsigned numbers.
    if ((digits & 0x8080u) == 0x8080u && (others & (others + 0x0101u)) == 0 &&
        (others & ~blanks) == 0) {
        const __m128i v = _mm_and_si128(y, digit);
        const __m128i zero = _mm_setzero_si128();
        // Columns in pairs, the pairs in fours, the fours into the window's number: the first
        // column of each group is the higher.
        const __m128i tens = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
        const __m128i pairs_a = _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), tens);
        const __m128i pairs_b = _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), tens);
        const __m128i hundreds = _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100);
        const __m128i fours = _mm_madd_epi16(_mm_packs_epi32(pairs_a, pairs_b), hundreds);
        const __m128i ten_thousands = _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000);
        const __m128i numbers = _mm_madd_epi16(_mm_packs_epi32(fours, fours), ten_thousands);
        if (a.decimals == 0 && b.decimals == 0) {
            // An integer's nearest single-precision value, as through double precision.
            const __m128 reals = _mm_cvtepi32_ps(numbers);
            store_f32(record + a.target, _mm_cvtss_f32(reals));
            store_f32(record + b.target, _mm_cvtss_f32(_mm_shuffle_ps(reals, reals, 1)));
        } else {
            store_scaled_real(record + a.target, _mm_cvtsi128_si32(numbers), a.decimals);
            store_scaled_real(record + b.target, _mm_cvtsi128_si32(_mm_srli_si128(numbers, 4)),
                              b.decimals);
        }
        return true;
    }
#endif
    int32_t ka = 0, kb = 0;
    if (!scan_integer(xa, ka) || !scan_integer(xb, kb)) return false;
    store_scaled_real(record + a.target, ka, a.decimals);
    store_scaled_real(record + b.target, kb, b.decimals);
    return true;
}

}  // namespace korva

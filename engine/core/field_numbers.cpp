// Binary stores and in-place normalisation of record fields; see field_numbers.h.
#include "engine/core/field_numbers.h"

#include "engine/core/message_numbers.h"
#include "engine/core/number_text.h"
#include "engine/core/service_report.h"
#include "engine/core/text_chars.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"

namespace korva {

int32_t CNVRC = 0;

namespace {

constexpr int kCnvnumArea = 12;  // CNVNUM's work area, from the first significant digit
constexpr int kAccepted = 0, kAllAmpersand = 1, kAllMinus = 2, kNoDigits = 3, kRefused = 4;
constexpr int kBadChar = 4, kNoFit = 5, kInnerBlank = 6;

int result(int code, int reason) {
    CNVRC = reason;
    return code;
}

int refuse_char(char c) { return result(kRefused, c == kBlank ? kInnerBlank : kBadChar); }

// Every character of f from p on must be `want` and becomes '0'.
int all_become_zero(TextRef f, int p, char want, int code) {
    for (; p <= f.size(); ++p) {
        if (f(p) != want) return refuse_char(f(p));
        f.set(p, '0');
    }
    return result(code, code);
}

// Zeros stay and blanks become '0' from p on; returns the first other position.
int zero_blanks(TextRef f, int p, bool& saw_zero) {
    for (; p <= f.size() && (f(p) == '0' || f(p) == kBlank); ++p) {
        saw_zero = saw_zero || f(p) == '0';
        f.set(p, '0');
    }
    return p;
}

// The number f(first..last), digits with at most one point: rescaled to `decimals` places
// and written back right-aligned.
int rescale_number(TextRef f, int first, int last, bool negative, int16_t decimals) {
    const int w = f.size();
    char area[kCnvnumArea];
    int n = 0;
    bool point = false;
    for (int p = first; p <= last; ++p) {
        const char c = f(p);
        if (c == '.' && !point) {
            point = true;
        } else if (!ISDIG(c)) {
            return refuse_char(c);
        }
        if (n == kCnvnumArea) return result(kRefused, kNoFit);  // longer than the work area
        area[n++] = c;
    }
    int32_t k = 0;
    int32_t status = 0;
    char target[4];
    CNVFLD(TextView(area, n), 1, n, 0, 'C', TextRef(target), 1, 4, decimals, 'I', TextView(),
           status);
    if (status != 0) return result(kRefused, kBadChar);
    k = load_i32(target);
    FixedText<kCnvnumArea> digits;
    const int count = I2DIG(k, digits, kCnvnumArea);
    if (w < count + (negative ? 1 : 0)) return result(kRefused, kNoFit);
    f.fill('0');
    f.sub(w - count + 1, count).assign(digits.view().sub(1, count));
    if (negative) f.set(1, '-');
    return result(kAccepted, 0);
}

}  // namespace

void STOFLD(int32_t value, TextRef record, int position, int width) {
    if (width != 4 && width != 2 && width != 1) {
        report_message(ReportForm::FatalFormat, msg::kStoreWidthInvalid);
        return;
    }
    char bytes[4];
    store_i32(bytes, value);
    for (int i = 0; i < width; ++i) record.set(position + i, bytes[i]);
}

int CNVNUM(TextRef record, int position, int width, int16_t decimals) {
    const TextRef f = record.sub(position, width);
    if (width < 1 || f.size() != width) return result(kRefused, kBadChar);
    if (f(1) == '&') return all_become_zero(f, 1, '&', kAllAmpersand);
    if (width == 1) {
        if (f(1) == '-') return all_become_zero(f, 1, '-', kAllMinus);
        if (f(1) == '+' || f(1) == '.') return result(kRefused, kBadChar);
    }
    bool saw_zero = false;
    int p = zero_blanks(f, 1, saw_zero);
    if (p > width) return saw_zero ? result(kAccepted, 0) : result(kNoDigits, kNoDigits);
    bool negative = false;
    if (f(p) == '+' || f(p) == '-') {
        negative = f(p) == '-';
        f.set(p, '0');
        ++p;
        if (negative && f(p) == '-') return all_become_zero(f, p, '-', kAllMinus);
        // A sign before zeros is the number 0 (a field of zeros, no sign); a lone sign is
        // no number.
        bool zero_after_sign = false;
        p = zero_blanks(f, p, zero_after_sign);
        if (p > width) return zero_after_sign ? result(kAccepted, 0) : result(kNoDigits, kNoDigits);
    }
    const int first = p;
    for (; p <= width && ISDIG(f(p)); ++p) {
    }
    if (p > width) {
        if (negative) f.set(1, '-');
        return result(kAccepted, 0);
    }
    if (f(p) == '.') {
        // Blanks after a point are zeros of its decimals.
        for (int q = width; q > first && f(q) == kBlank; --q) f.set(q, '0');
        return rescale_number(f, first, width, negative, decimals);
    }
    // Digits followed by blanks only: a number written in full, as a data file's reader takes
    // it (`12 ` is 12, not 1.2 under one decimal).
    int end = p;
    while (end <= width && f(end) == kBlank) ++end;
    if (f(p) == kBlank && end > width) return rescale_number(f, first, p - 1, negative, decimals);
    return refuse_char(f(p));
}

}  // namespace korva

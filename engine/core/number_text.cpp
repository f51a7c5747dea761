// Number and text conversions of fixed-length texts; see number_text.h.
#include "engine/core/number_text.h"

#include <cmath>

#include "engine/core/message_numbers.h"
#include "engine/core/service_report.h"
#include "engine/core/text_chars.h"
#include "engine/core/text_search.h"

namespace korva {

namespace {

constexpr int kNumscnArea = 20;  // NUMSCN's work area: 19 characters and the NUL

// The subtraction is done on unsigned values, so INT32_MIN gives 2147483648 where a plain -n would
// overflow.
uint32_t magnitude(int32_t n) {
    return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

// Writes the `count` low decimal digits of v, zero-filled, into out(from..from+count-1).
void put_digits(uint32_t v, TextRef out, int from, int count) {
    // Digits are produced lowest first, hence the walk from the right; those above `count` are
    // dropped, so 123456789 with count 8 leaves 23456789.
    for (int p = from + count - 1; p >= from; --p) {
        out.set(p, static_cast<char>('0' + v % 10));
        v /= 10;
    }
}

// Skips blanks from p; then reads an optional sign. Returns -1 or 1.
int read_sign(TextView text, int& p) {
    while (p <= text.size() && text(p) == kBlank) ++p;
    const char c = text(p);
    if (p <= text.size() && (c == '+' || c == '-')) {
        ++p;
        return c == '-' ? -1 : 1;
    }
    // Without a sign p stays on the first non-blank character, so the caller's digit scan starts
    // there.
    return 1;
}

// Accumulates the digits from p, advancing p past them.
uint32_t read_digits(TextView text, int& p) {
    // The sum is unsigned so that long numbers wrap modulo 2^32 instead of overflowing:
    // "4294967297" gives 1.
    uint32_t v = 0;
    for (; p <= text.size() && ISDIG(text(p)); ++p)
        v = v * 10u + static_cast<uint32_t>(text(p) - '0');
    // If p is not on a digit the result is 0 and p has not moved; PRSINT depends on p to tell
    // where the digits stopped.
    return v;
}

}  // namespace

float CHREAL(TextView text) {
    int p = 1;
    const float sign = static_cast<float>(read_sign(text, p));
    // Digits on both sides of the point gather in one sum while divisor grows tenfold for each
    // decimal: "-3.25" gives 325 and 100, then -325 / 100.
    float sum = 0.0f;
    float divisor = 1.0f;
    for (; p <= text.size() && ISDIG(text(p)); ++p)
        sum = sum * 10.0f + static_cast<float>(text(p) - '0');
    if (p <= text.size() && text(p) == '.') {
        for (++p; p <= text.size() && ISDIG(text(p)); ++p) {
            sum = sum * 10.0f + static_cast<float>(text(p) - '0');
            divisor *= 10.0f;
        }
    }
    float value = sign * sum / divisor;
    if (p <= text.size() && (text(p) == 'e' || text(p) == 'E')) {
        ++p;
        int exp_sign = 1;
        if (p <= text.size() && (text(p) == '+' || text(p) == '-')) {
            exp_sign = text(p) == '-' ? -1 : 1;
            ++p;
        }
        // An exponent letter without digits reads as 0, a factor of 1, so "1.5e" stays 1.5.
        const auto x = static_cast<int32_t>(read_digits(text, p));
        value *= std::pow(10.0f, static_cast<float>(exp_sign) * static_cast<float>(x));
    }
    return value;
}

int32_t TXTINT(TextView text) {
    int p = 1;
    const int sign = read_sign(text, p);
    const uint32_t v = read_digits(text, p);
    // Negating before the cast keeps the arithmetic unsigned; the digits 2147483648 come out as
    // INT32_MIN with or without a minus.
    return static_cast<int32_t>(sign < 0 ? 0u - v : v);
}

FixedText<8> I2CH8(int32_t n) {
    FixedText<8> out;
    put_digits(magnitude(n), out, 1, 8);
    // The sign replaces the leading digit, so a negative number shows only its last seven:
    // -12345678 gives "-2345678".
    if (n < 0) out.set(1, '-');
    return out;
}

FixedText<4> I2CH4(int32_t n) {
    FixedText<4> out;
    // The range is lopsided because the sign uses one of the four columns, which leaves three
    // digits for a negative number.
    if (n < -999 || n > 9999) {
        report_message(ReportForm::ErrorFormat, msg::kNumberTooWide);
        out.ref().fill('*');
        return out;
    }
    put_digits(magnitude(n), out, 1, 4);
    if (n < 0) out.set(1, '-');
    return out;
}

void ITOC(int32_t n, TextRef result) {
    FixedText<12> digits;
    // The longest number, "-2147483648", has 11 characters, so this limit never cuts one short.
    const int count = I2DIG(n, digits, 11);
    if (count > result.size()) {
        result.fill('*');
        return;
    }
    // The blanks go in first, so that whatever follows the NUL is blank: 0 in four columns gives
    // "0", the NUL and two blanks.
    result.fill(kBlank);
    result.sub(1, count).assign(digits.view().sub(1, count));
    result.set(count + 1, kNul);
}

int I2DIG(int32_t n, TextRef text, int limit) {
    limit = std::min(limit, text.size());
    if (limit <= 0) return 0;
    uint32_t v = magnitude(n);
    int count = 0;
    // The body runs at least once, so 0 still gets its one digit. When the limit stops the loop
    // the low digits are the ones kept: 12345 with limit 3 leaves "345".
    do {
        text.set(++count, static_cast<char>('0' + v % 10));
        v /= 10;
    } while (v != 0 && count < limit);
    // The text is still reversed here, so a sign appended last ends up first. It is dropped
    // without notice when the digits have used up the limit: -12 with limit 2 gives "12".
    if (n < 0 && count < limit) text.set(++count, '-');
    for (int i = 1, j = count; i < j; ++i, --j) {
        const char c = text(i);
        text.set(i, text(j));
        text.set(j, c);
    }
    return count;
}

FixedText<4> CHWORD(TextView text, int k) {
    FixedText<4> out;
    out.set(1, text(k));
    return out;
}

int32_t PRSINT(TextView text, int position, int width, int32_t& status) {
    status = 0;
    const TextView f = text.sub(position, width);
    // From here p counts columns of the field, not of text; 0 means that the field is blank.
    int p = FNDNE(f, 1, width);
    if (p == 0) {
        status = 1;
        return 0;
    }
    int sign = 1;
    if (f(p) == '+' || f(p) == '-') {
        sign = f(p) == '-' ? -1 : 1;
        if (++p > width) {
            status = 3;
            return 0;
        }
    }
    // Every column to the field's end must be a digit; a field cut short by its text ends in
    // blanks, which are not.
    const uint32_t v = read_digits(f, p);
    // p stopped before the end, so a column is not a digit. Trailing blanks count too: "12  "
    // returns 12 with status 3.
    if (p <= width) {
        status = 3;
        return static_cast<int32_t>(v);
    }
    return static_cast<int32_t>(sign < 0 ? 0u - v : v);
}

int32_t RDIFLD(TextView text, int position, int width, int32_t& status) {
    const int32_t v = PRSINT(text, position, width, status);
    // PRSINT already returns 0 for a blank field, so only the status needs changing; status 3
    // passes through.
    if (status == 1) status = 0;
    return v;
}

float NUMSCN(TextView text, int position, int width, int32_t& status) {
    status = 0;
    const TextView f = text.sub(position, width);
    // A width below 1 is handled like a blank field, without a search.
    int p = width < 1 ? 0 : FNDNE(f, 1, width);
    if (p == 0) {
        status = 1;
        return 0.0f;
    }
    char area[kNumscnArea];
    int n = 0;
    if (f(p) == '+' || f(p) == '-') {
        // The sign is copied along with the digits, since CHREAL applies it at the end.
        area[n++] = f(p);
        if (++p > width) {
            status = 1;
            return 0.0f;
        }
    }
    bool point = false;
    for (; p <= width; ++p) {
        const char c = f(p);
        // Exponent letters are refused here as well, so CHREAL sees only a sign, digits and one
        // point: "1.5E3" gives 1.5 with status 1.
        if (!ISDIG(c) && (c != '.' || point)) {
            status = 1;  // a blank, a second point, a letter
            break;
        }
        point = point || c == '.';
        // The test comes before the store, which keeps the last element free for the NUL. The sign
        // and the point count towards the 19 characters.
        if (n == kNumscnArea - 1) {
            status = 1;  // longer than the work area holds: refused whole
            return 0.0f;
        }
        area[n++] = c;
    }
    area[n] = kNul;
    return CHREAL(TextView(area, n));
}

}  // namespace korva

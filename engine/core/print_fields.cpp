// Numbers and identifiers in print lines; see print_fields.h.
#include "engine/core/print_fields.h"

#include <algorithm>

#include "engine/core/message_numbers.h"
#include "engine/core/number_text.h"
#include "engine/core/service_report.h"
#include "engine/core/text_search.h"
#include "engine/files/decimal_text.h"

namespace korva {

namespace {

constexpr int kMaxI2fldWidth = 12;  // the widest I2FLD field
constexpr int kIdColumns = 16;      // VARID writes the number as I16 first

}  // namespace

void I2FLD(int32_t value, TextRef text, int pos, int w, int32_t& status) {
    if (w < 1 || w > kMaxI2fldWidth) {
        status = 2;
        return;
    }
    char digits[kDecimalChars];
    const int len = decimal_text(value, digits);
    const TextRef field = text.sub(pos, w);
    // len counts the sign, so -123 needs four columns; with w = 3 the field gets "-12" and status
    // 1.
    if (len > w) {
        status = 1;
        field.assign(TextView(digits, w));
        return;
    }
    status = 0;
    // Zeros fill the columns between the sign (or the field's start) and the digits.
    field.fill('0');
    const bool negative = value < 0;
    const int ndigits = len - (negative ? 1 : 0);
    // Only the digits are copied, to the right end of the field: -45 in five columns puts "45" in
    // the last two, and the sign then goes over the first zero to give "-0045".
    for (int i = 0; i < ndigits; ++i) text.set(pos + w - ndigits + i, digits[len - ndigits + i]);
    if (negative) text.set(pos, '-');
}

int VARID(int32_t number, TextRef text, int w, int kind, int column) {
    int64_t n = number;
    if (kind >= 4 && kind <= 7) {
        kind -= 4;
    } else {
        // The low half is read as a signed number: 65537 becomes 1 and 0xffff becomes -1. Any kind
        // outside 4 to 7 comes this way.
        n = static_cast<int16_t>(static_cast<uint32_t>(number) & 0xffffu);
    }
    FixedText<kIdColumns> id;
    char digits[kDecimalChars];
    const int len = decimal_text(n, digits);
    id.ref().sub(kIdColumns - len + 1, len).assign(TextView(digits, len));
    // s is the first used column: the minus of a negative number, otherwise its first digit.
    int s = FSTNB(id, 1, kIdColumns);
    if (kind == 2 || kind == 3) {
        if (n < 0) {
            // R takes over the column of the minus, whereas V needs one more in front. Both -12
            // and 12 thus give three characters, R12 and V12.
            id.set(s, 'R');
        } else {
            id.set(--s, 'V');
        }
        // What remains is 0 for right-justified or 1 for left-justified, as for the plain kinds.
        kind -= 2;
    }
    const int length = kIdColumns + 1 - s;
    const TextRef field = text.sub(column, w);
    if (length > w) {
        field.fill('*');
    } else if (kind == 1) {
        field.assign(id.view().sub(s, length));
    } else {
        // The number area supplies at most 16 columns, so a wider field is blanked first; with w =
        // 18 the first two columns get their blanks here.
        if (w > kIdColumns) field.fill(kBlank);
        const int shown = std::min(w, kIdColumns);
        text.sub(column + w - shown, shown).assign(id.view().sub(kIdColumns - shown + 1, shown));
    }
    return length;
}

void SETATR(int32_t d, int16_t width, int16_t decimals, int16_t third, char type, int32_t i,
            Workspace& W) {
    // Values outside these tests mean "leave as it is", so a caller can change one attribute of
    // variable i and keep the others.
    if (width > 0) W.set_i16(W.i32(d + 20), i, width);
    if (decimals >= 0) W.set_i16(W.i32(d + 21), i, decimals);
    if (third >= 0) W.set_i16(W.i32(d + 22), i, third);
    if (type != 'X') W.set_byte(W.i32(d + 23), i, static_cast<unsigned char>(type));
}

void PRTCNT(int16_t a, int16_t b) {
    const struct {
        int message;
        int16_t value;
    } lines[] = {{msg::kFirstCount, a}, {msg::kSecondCount, b}};
    for (const auto& line : lines) {
        FixedText<12> digits;
        // ITOC ends the digits with a NUL and fills up with blanks; cutting at the NUL prints the
        // number alone. A 16-bit value needs at most six characters, so it always fits.
        ITOC(line.value, digits);
        report_message(ReportForm::LineAndText, line.message, TextView(digits.view().until_nul()));
    }
}

}  // namespace korva

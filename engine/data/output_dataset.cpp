// The output writer's state and its data file: APOUT records the new variables, APCASE writes
// one fixed-width text record per case, APCLOS closes the file. The dictionary and the opening
// of the data file are APDICT's (output_dataset_dictionary.cpp).
#include "engine/data/output_dataset.h"

#include <algorithm>
#include <string>

#include "engine/core/message_numbers.h"
#include "engine/data/output_dataset_fields.h"
#include "engine/files/contract.h"
#include "engine/files/little_endian.h"
#include "platform/console.h"
#include "platform/process_stop.h"

namespace korva {

ApocomRecord APOCOM;

namespace {

// The console line and stop text of a name table too small for the new variables.
constexpr std::string_view kNamesTooSmall =
    " 2nd. DIMENSION IN NAMES(6, 1000) [APOUT()] SHOULD BE >=";
constexpr std::string_view kNamesStopText = "ERROR IN LOCAL ARRAY DIMENSION";

// Writes one value of an output variable of type code `type` into the case record at column;
// false when a number does not fit its width.
bool put_value(int32_t word, int32_t type, int32_t width, int32_t decimals, int32_t column) {
    TextRef record = APOCOM.record.ref();
    if (type == 1) {
        // Text variables are at most 4 characters wide: all of them live in the word.
        char chars[4];
        store_i32(chars, word);
        record.sub(column, width).assign(TextView(chars, 4));
        return true;
    }
    return put_output_number(output_integer(word, decimals, APOCOM.value_form == 1), record, column,
                             width);
}

// Writes an exact copied value into the case record at column; false when it does not fit.
bool put_exact(double value, int32_t width, int32_t decimals, int32_t column) {
    const std::optional<int32_t> number = exact_integer(value, decimals);
    return number && put_output_number(*number, APOCOM.record.ref(), column, width);
}

}  // namespace

void APOUT(int32_t /*dataset*/, Workspace& /*W*/, int32_t nv, int32_t width, int32_t decimals,
           int32_t md1, int32_t md2, int32_t value_form, int32_t name_form, TextView names) {
    if (nv > kMaxNewVariables) {
        console_line(std::string(kNamesTooSmall) + " " + std::to_string(nv));
        process_stop_with_text(kNamesStopText);
    }
    if (nv < 0) contract_fault("APOUT: negative count of new variables");
    ApocomRecord& s = APOCOM;
    s.nv = nv;
    s.width = width;
    s.decimals = decimals;
    s.md1 = md1;
    s.md2 = md2;
    s.value_form = value_form;
    s.name_form = name_form;
    for (int32_t i = 1; i <= nv; ++i)
        s.names[static_cast<size_t>(i - 1)].ref().assign(
            names.sub(kNameWidth * (i - 1) + 1, kNameWidth));
    // The bytes of the image that every variable record shares: the record letter, and the
    // binary 0 and 16-bit 1 that stand where a parsed record keeps them.
    s.image = DictRecord();
    s.image.set(1, 'T');
    s.image.set(6, '\0');
    store_i16(s.image.data() + 35, 1);
}

void APCASE(std::span<const int32_t> values, int32_t& result) { APCASE(values, {}, result); }

void APCASE(std::span<const int32_t> values, std::span<const std::optional<double>> copied,
            int32_t& result) {
    const ApocomRecord& s = APOCOM;
    if (values.size() < static_cast<size_t>(std::max(s.last, 0)))
        contract_fault("APCASE: fewer values than output variables");
    int32_t column = 1;
    for (int32_t k = 1; k <= s.nt; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        const bool exact = i < copied.size() && copied[i] && s.copy_type[i] != 1;
        if (exact ? !put_exact(*copied[i], s.copy_width[i], s.copy_decimals[i], column)
                  : !put_value(values[i], s.copy_type[i], s.copy_width[i], s.copy_decimals[i],
                               column)) {
            output_failure(msg::kOutputValueTooWide, {}, result);
            return;
        }
        column += s.copy_width[i];
    }
    for (int32_t k = s.first; k <= s.last; ++k) {
        if (!put_value(values[static_cast<size_t>(k - 1)], 0, s.width, s.decimals, column)) {
            output_failure(msg::kOutputValueTooWide, {}, result);
            return;
        }
        column += s.width;
    }
    DDWRITE(APOCOM.fcb, APOCOM.record, column - 1);
    result = 0;
}

void APCLOS() {
    // A failed APDICT has closed the dictionary already, and a second close must not free a
    // unit or file slot that another file holds by now.
    if (APOCOM.fcb.state == '1') DDCLOSE(APOCOM.fcb);
}

}  // namespace korva

// Numeric fields and the error report of the output writer; see output_dataset_fields.h.
#include "engine/data/output_dataset_fields.h"

#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"

namespace korva {

namespace {

// 10^d as a real; beyond the range of reals it is infinity or 0, which the rounding then
// refuses like any other value that does not fit.
float power_of_ten(int32_t d) {
    constexpr int kMaxExponent = std::numeric_limits<float>::max_exponent10;
    constexpr int kMinExponent = std::numeric_limits<float>::min_exponent10 - 8;
    if (d > kMaxExponent) return std::numeric_limits<float>::infinity();
    if (d < kMinExponent) return 0.0f;
    return static_cast<float>(std::pow(10.0, d));
}

}  // namespace

int32_t output_integer(int32_t word, int32_t decimals, bool real) {
    if (!real) return word;
    return RDRFLD(std::bit_cast<float>(word) * power_of_ten(decimals));
}

std::optional<int32_t> exact_integer(double value, int32_t decimals) {
    const double scaled = std::round(value * std::pow(10.0, decimals));
    // The comparison also refuses a NaN.
    if (!(std::fabs(scaled) <= std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(scaled);
}

bool put_output_number(int32_t value, TextRef text, int pos, int width) {
    int32_t status = 0;
    I2FLD(value, text, pos, width, status);
    return status == 0;
}

void output_failure(int32_t message, std::initializer_list<FormatValue> items, int32_t& result) {
    EBEGIN(2);
    write_message(kResultsUnit, message, items);
    EEND();
    result = 1;
}

}  // namespace korva

// The listing helpers FACTOR's phases share: messages and the program's own fixed layouts
// printed record by record, error blocks, named sections, and the integer conversions the
// tables and labels use.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/program_lines.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

void print_layout(std::string_view format, std::span<const FormatValue> values) {
    program::print_layout(format, values);
}

void print_layout(std::string_view format, std::initializer_list<FormatValue> values) {
    print_layout(format, std::span<const FormatValue>(values.begin(), values.size()));
}

void open_section(int32_t level, int32_t number, std::string_view extra) {
    program::open_named_section(level, number, extra);
}

int32_t rounded(double value) {
    return static_cast<int32_t>(value + (value < 0 ? -0.5 : 0.5));
}

int32_t identifier_number(float value) {
    if (value == 0) return 0;
    const double nudged = value < 0 ? double(value) - 0.1 : double(value) + 0.1;
    // Beyond the 32-bit range the identifier is the nearest end of it, never an undefined cast.
    if (!(std::fabs(nudged) < 2.1e9)) return nudged < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(nudged);
}

bool is_missing(const FactorRun& s, float value, int32_t reading_position) {
    const float md1 = s.md1[size_t(reading_position - 1)];
    const float md2 = s.md2[size_t(reading_position - 1)];
    const bool test1 = s.md_codes == kBoth || s.md_codes == kMd1Only;
    const bool test2 = s.md_codes == kBoth || s.md_codes == kMd2Only;
    if (test1 && value == md1) return true;
    if (test2 && ((md2 < 0 && value <= md2) || (md2 >= 0 && value >= md2))) return true;
    return false;
}

}  // namespace korva::factor

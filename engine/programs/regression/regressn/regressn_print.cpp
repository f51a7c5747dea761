// REGRESSN's listing helpers: messages and its own layouts written to the results unit, the
// sections it opens, values without a finite value shown as asterisks, and the matrix printer
// shared by the cross-product, correlation, partial and inverse listings.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/sweep_operator.h"
#include "engine/programs/regression/regressn/regressn_state.h"

namespace korva::regressn {

// Turns Fortran-style formats and value lists into records on the results unit. The span form of
// put does the writing, and one format can give several records, written in order. Variable rows
// and matrix blocks pass through it, while section titles are built as text and handed to the
// section calls.
void put(std::string_view format, std::span<const FormatValue> values) {
    std::vector<std::string> records;
    format_write(format, values, records);
    for (const std::string& r : records) write_unit_record(kResultsUnit, TextView(r));
}

void put(std::string_view format, std::initializer_list<FormatValue> values) {
    put(format, std::span<const FormatValue>(values.begin(), values.size()));
}

// A category's row carries its code as a second integer, so the dummy format needs one more
// leading field than the plain one.
void put_variable_row(const RegressnRun& s, int32_t i, std::string_view plain,
                      std::string_view dummy, std::span<const FormatValue> values) {
    std::vector<FormatValue> line{int32_t(s.master[size_t(i)])};
    const CategoryEntry* c = s.category_of(i);
    if (c) line.emplace_back(int32_t(c->code));
    line.insert(line.end(), values.begin(), values.end());
    put(c ? dummy : plain, line);
}

// A negative number means the title stands alone. Otherwise trailing blanks go first, so 7 follows
// the text as three blanks and the digit.
void open_named_section(int32_t level, int32_t name, int32_t number) {
    std::string text = message_text(name);
    if (number >= 0) {
        std::vector<std::string> records;
        const FormatValue value(number);
        format_write("(I4)", std::span<const FormatValue>(&value, 1), records);
        text = text.substr(0, text.find_last_not_of(' ') + 1) + records.front();
    }
    int32_t tag = 0, parent = 0;
    TAGNEW(level, tag, parent);
    SECOUT(tag, level, parent, TextView(text), 0, 0);
}

// Prints the lower triangle in blocks of columns, each block starting at its own diagonal row.
// With n = 12 in fixed mode, the first block has columns 0-9 and rows 0-11, the second columns
// 10-11 and rows 10-11.
void REGMPR(const RegressnRun& s, std::span<const double> m, std::span<const int16_t> labels,
            int32_t n) {
    if (n <= 0) return;
    const bool fixed = s.print_mode > 0;
    // Must match the repeat counts in row_format, so that a full row stays on one line.
    const int32_t width = fixed ? 10 : 8;
    const std::string row_format = fixed ? "(/I7,10F11.5)" : "(/I7,8E14.5)";
    for (int32_t c1 = 0; c1 < n; c1 += width) {
        const int32_t c2 = std::min(c1 + width, n) - 1;
        std::vector<FormatValue> heading;
        for (int32_t c = c1; c <= c2; ++c) heading.emplace_back(int32_t(labels[size_t(c)]));
        put(message_format(fixed ? msg::kRegFixedColumns : msg::kRegExponentColumns), heading);
        for (int32_t r = c1; r < n; ++r) {
            std::vector<FormatValue> row{int32_t(labels[size_t(r)])};
            // Stopping at the diagonal keeps c <= r, the half that packed storage holds.
            for (int32_t c = c1; c <= std::min(r, c2); ++c)
                row.emplace_back(FormatValue::of_finite(m[size_t(program::packed_index(r, c))]));
            put(row_format, row);
        }
        put("(///)");
    }
}

}  // namespace korva::regressn

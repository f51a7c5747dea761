// Matrix rows of the MANOVA listing.
#include "engine/programs/anova/manova/manova_rows.h"

#include <algorithm>

#include "engine/programs/anova/manova/manova_state.h"

namespace korva::manova {

// Matrix rows are copied out by row_of, turned into format values by items and written by put_row
// behind a label. With per_line 10, a row of 14 values puts 10 on the labelled line and hands 4 to
// the overflow format; a row that fits makes no second write.
void put_row(std::string_view first, std::string_view label, std::span<const double> values,
             size_t per_line, std::string_view overflow) {
    const size_t head = std::min(per_line, values.size());
    std::vector<FormatValue> line{FormatValue(label)};
    for (size_t k = 0; k < head; ++k) line.emplace_back(values[k]);
    put(first, line);
    if (values.size() > head) put(overflow, items(values.subspan(head)));
}

// Row and columns count from 0, and n must not exceed the columns of m.
std::vector<double> row_of(const Matrix& m, int32_t i, int32_t n) {
    std::vector<double> out(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) out[size_t(j)] = m(i, j);
    return out;
}

std::vector<FormatValue> items(std::span<const double> values) {
    return std::vector<FormatValue>(values.begin(), values.end());
}

std::vector<FormatValue> items(const std::vector<std::string>& texts) {
    return std::vector<FormatValue>(texts.begin(), texts.end());
}

}  // namespace korva::manova

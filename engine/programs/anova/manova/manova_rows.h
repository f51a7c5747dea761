// Listing rows of MANOVA's matrices: a labelled row whose values beyond the first line go on
// with a second format, and plain value lines; shared by the error-term and test stages.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/format_text.h"
#include "engine/programs/anova/manova/manova_matrix.h"

namespace korva::manova {

// first with the label and the first per_line values, then overflow with the rest.
void put_row(std::string_view first, std::string_view label, std::span<const double> values,
             size_t per_line, std::string_view overflow);
// Row i of m, its first n columns.
std::vector<double> row_of(const Matrix& m, int32_t i, int32_t n);
// Values as format items.
std::vector<FormatValue> items(std::span<const double> values);
std::vector<FormatValue> items(const std::vector<std::string>& texts);

}  // namespace korva::manova

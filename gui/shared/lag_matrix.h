// The design matrix of a lagged regression over series of one collection: one row per usable
// time point, and for every series its values at lags L, L - 1, ..., 0, with row labels and
// column names. With M the largest lag and b the leading points skipped, row r is time point
// r + b + M; the matrix has N - b - M rows and n + sum of lags columns, row by row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/shared/series_array.h"

namespace korva::gui {

// The largest value, 0 when none is above 0.
int MaxOf(int count, const int* values);
int SumOf(int count, const int* values);

// Row r into out (one value per column). A value past the end of a shorter series is -2e36. The
// fifth argument is not used. Returns false (out untouched) for an unknown series or a negative
// lag or offset.
bool BuildLagRow(int r, const CSeriesArray& series, const int* numbers, int n, int unused, const int* lags,
                 int offset, float* out);

// The matrix, row by row; no rows when the length is not above offset + largest lag. Nothing
// for an unknown series, a negative lag, offset or count, or a matrix that cannot be allocated.
std::optional<std::vector<float>> BuildLagMatrix(const CSeriesArray& series, int length, const int* numbers,
                                                 int n, int unused, const int* lags, int offset);

// Labels "R" and the 1-based time point of each row, 7 characters each, packed.
std::optional<std::string> LagRowLabels(int unused, int length, int offset, int n, const int* lags);

// Names "L<lag>_<name>" of every column, cut to fieldWidth characters and packed in fields of
// that width, each series' name first cut to fieldWidth - prefixWidth characters. Any prefix
// width is safe. Nothing for an unknown series, a negative lag or a width below 1.
std::optional<std::string> LagColumnNames(const CSeriesArray& series, int n, const int* numbers, const int* lags,
                                          int fieldWidth, int prefixWidth);

}  // namespace korva::gui

// The classes of columns of whole numbers, found without sorting: the coding of a sorted list
// makes each distinct whole number a class of its own (neighbours lie 1 apart, above the
// tolerance) whose mean is the number, exactly (the sums stay whole numbers below 2^53). Every
// column is marked in one pass over the cases, in ranges of cases on several threads.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "gui/shared/case_ranges.h"
#include "gui/shared/column_ranges.h"
#include "gui/shared/column_whole_numbers.h"

namespace korva::gui {

// Per listed column of the matrix (cases x width, case after case) its distinct numbers from the
// lowest; nothing for a column of other numbers, without a valid value, of more than 2^28
// valid values or of a span wider than 2^22. known, where given, holds the ranges of the
// matrix's columns: each column's marks then span its range from the start. marked, where
// given, holds the whole numbers of the columns the reader marked: those columns are not
// passed over again.
std::vector<std::optional<std::vector<float>>> WholeNumberClasses(const std::vector<float>& matrix, size_t width,
                                                                  const std::vector<size_t>& columns,
                                                                  int threads = CaseThreads(),
                                                                  size_t casesPerThread = kCasesPerThread,
                                                                  const ColumnRanges* known = nullptr,
                                                                  const ColumnWholeNumbers* marked = nullptr);

}  // namespace korva::gui

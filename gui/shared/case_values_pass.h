// The pass of the windows' reader over the cases of the open data file: each case's analysis
// fields read into its row of the matrix, the faults and missing values tallied. A large file
// is read in ranges of cases on several threads, each into its own rows; the ranges' rows and
// tallies are then joined in case order, so that every value, count and first case is the one
// a single pass gives. What the tallies say to the user is the reader's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "gui/shared/case_ranges.h"
#include "gui/shared/case_text.h"
#include "gui/shared/column_ranges.h"
#include "gui/shared/column_whole_numbers.h"
#include "gui/shared/fault_tally.h"

namespace korva::gui {

// An analysis variable's field, the slot of its variable among the numeric ones and the column
// of the row its value takes (-1 when it is not selected).
struct ValueField {
    FieldPlan plan;
    size_t slot;
    std::ptrdiff_t column;
};

struct CaseValuesPass {
    const FileLines* lines = nullptr;
    int recordsPerCase = 1;
    int32_t recordLength = 0;
    std::vector<ValueField> fields;
    // Per column of the row, the window its whole numbers are marked in (none: not marked).
    std::vector<ColumnWholeNumbers::Window> windows;
    size_t slots = 0;      // numeric variables
    size_t width = 0;      // selected variables: the row's columns
    bool casewise = false;  // a case missing a selected value is dropped
    int threads = 1;       // at most; a file of few cases is read by one
    size_t casesPerThread = kCasesPerThread;  // at least, in every range but a file's only one
    // Asked by the first range, on the calling thread, every kCasesBetweenReports cases with
    // the cases read of all (as that range's share tells them); false stops every range.
    std::function<bool(long long, long long)> keepGoing;
};

inline constexpr size_t kCasesBetweenReports = 8192;

struct CaseValuesTally {
    FaultTally bad, cut, past;
    int badFields = 0;
    std::vector<int64_t> missing;  // per slot
    size_t kept = 0;
    ColumnRanges ranges;  // of the kept rows
    ColumnWholeNumbers wholes;  // of the kept rows
    bool stopped = false;  // keepGoing said false: the matrix and the tally are incomplete
};

// Cases [0, cases) read into matrix (kept cases x width, in case order; columns no field fills
// hold -2e36) with flags[c] 1 for a case kept, 0 for one dropped. The matrix must hold room
// for cases x width values.
CaseValuesTally ReadCaseValues(const CaseValuesPass& pass, size_t cases, std::vector<float>& matrix, uint8_t* flags);

// A count of missing values as the reader's per-variable counter holds it: a float that is
// added 1 per value, which stops growing at 2^24.
float MissingCountAsSummed(int64_t count);

}  // namespace korva::gui

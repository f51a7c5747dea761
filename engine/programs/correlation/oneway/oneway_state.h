// State of one ONEWAY step: the global options, the analysis statements as read, the tables
// they expand to with their group sums, and the requested-variable list the dataset is opened
// with; and the routines of the program's phases that share it. Nothing outside ONEWAY
// touches it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/missing_bounds.h"
#include "engine/programs/common/run_head.h"

namespace korva::oneway {

// Limits of the job language.
inline constexpr int32_t kGroups = 100;        // control codes 0 to 99
inline constexpr int32_t kMaxRequested = 200;  // requested-variable list
inline constexpr int32_t kMaxListed = 99;      // CONV and DEPV entries

// MDVA codes.
enum MissingChoice : int32_t { kBoth = 0, kMd1Only = 1, kMd2Only = 2, kNone = 3 };

// A range filter: variable number (0 none) and its bounds.
struct RangeFilter {
    int32_t variable = 0;
    float low = 0;
    float high = 0;
};

// One valid analysis statement.
struct Analysis {
    int32_t weight = 0;
    RangeFilter f1, f2;
    int32_t keep_missing_controls = 0;  // MDHA: 0 DELE, 1 KEEP
    int32_t missing = kBoth;            // MDVA
    std::vector<int32_t> controls, dependents;
};

// Sums of one group of a table, the dependent value y taken about the table's shift.
struct GroupSums {
    int64_t n = 0;
    double w = 0;
    double s = 0;  // sum of w (y - shift)
    double q = 0;  // sum of w (y - shift)^2
};

// One table: a control and dependent pair of an analysis with its weight, filters and
// missing-data choices; variables as 1-based positions in the requested-variable list.
// A variable's missing-data codes as reals.
struct MissingCodes {
    float md1 = 0, md2 = 0;
};
struct Table {
    int32_t number = 0;
    int32_t control = 0, dependent = 0, weight = 0, f1 = 0, f2 = 0;  // positions, 0 none
    RangeFilter filter1, filter2;  // bounds (variables as positions above)
    int32_t keep_missing_controls = 0;
    int32_t missing = kBoth;
    // The tests of the dependent and control variables and the weight's codes, set as the
    // pass opens.
    program::MissingBounds dependent_test, control_test;
    MissingCodes weight_codes;
    int32_t weight_rejects = 0;
    int32_t code_rejects = 0;  // cases whose control code is outside 0 to 99
    double shift = 0;
    bool shifted = false;
    std::array<GroupSums, kGroups> groups{};
};

struct OnewayRun : program::RunHead {

    std::vector<Analysis> analyses;
    std::vector<Table> tables;
    std::vector<int16_t> requested;  // variable numbers

    int32_t dataset = 0;
    bool dataset_open = false;
    int32_t record_length = 0;
    int32_t cases_used = 0;
    // A table-level error dropped a pair or the later ones: the other tables are still
    // analysed, and the step then ends with 16, so that the exit status tells a user
    // that results are missing.
    bool tables_dropped = false;
};

// Phases. Each one that fails ends the step (messages printed).
// Title, global statement, option lines and analysis statements.
void ONEPRM(OnewayRun& s, Workspace& W);
// Expands the analyses into tables, each listed with its defining line; the step ends when none
// is left.
void ONEPRE(OnewayRun& s);
// Opens the dataset and reads the cases into every table; 0 go on, 1 when MAXC is 0 (normal end).
int32_t ONEPAS(OnewayRun& s, Workspace& W);

// Prints every table; false when a table has no analysis of variance.
bool ONETAB(OnewayRun& s, Workspace& W);

// Format written with items to the results unit.
void put(std::string_view format, std::initializer_list<FormatValue> items = {});

}  // namespace korva::oneway

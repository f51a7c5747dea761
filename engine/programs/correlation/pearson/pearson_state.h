// State of one PEARSON step: the options of the parameter statement, the row and column lists,
// the read list of the open dataset and the per-variable results the matrix listings and files
// use, and the routines of the program's phases that share it. Nothing outside PEARSON touches it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/run_head.h"

namespace korva::pearson {

// Limits of the job language.
inline constexpr int32_t kMaxRows = 200;          // square row list
inline constexpr int32_t kMaxRectRows = 100;      // rectangular row list
inline constexpr int32_t kMaxColumns = 100;       // rectangular column list
inline constexpr int32_t kMaxRectVariables = 136;  // rectangular rows plus columns
// A matrix file's variable card has four columns for the number: R1000 and above do not fit.
inline constexpr int32_t kLowestWritable = -999;
// Missing values are replaced by kMissing; a value above kMissingAbove is missing.
inline constexpr float kMissing = 1.5e9f;
inline constexpr float kMissingAbove = 1.4e9f;
// The rectangular shape takes 1e9 and above as missing: its largest value is the real below.
inline constexpr float kRectMissingFrom = 1e9f;
inline constexpr float kRectLargest = 999999936.0f;
// Unit of the matrix file.
inline constexpr int32_t kMatrixUnit = 2;
inline constexpr int32_t kNameWidth = 24;

// MDVA codes.
enum MissingChoice : int32_t { kBoth = 0, kMd1Only = 1, kMd2Only = 2, kNone = 3 };

using VariableName = FixedText<kNameWidth>;

// Count, mean and standard deviation of a row variable, as the matrix file carries them.
struct VariableResult {
    float mean = 0;
    float sd = 0;
    float n = 0;  // valid count, whole
};

struct PearsonRun : program::RunHead {
    int32_t missing = kBoth;
    bool rectangular = false;
    bool casewise = false;
    int32_t weight = 0;  // variable number, 0 unweighted
    bool print_correlations = true;
    bool print_covariances = false;
    bool print_pairs = false;
    bool print_cross_products = false;
    bool print_regressions = false;
    bool write_correlations = false;
    bool write_covariances = false;

    std::vector<int16_t> rows;     // row variable numbers
    std::vector<int16_t> columns;  // column variable numbers (rectangular)

    // Open dataset and its read list.
    int32_t dataset = 0;
    bool dataset_open = false;
    int32_t record_length = 0;
    std::vector<int16_t> read_list;
    int32_t weight_position = 0;         // 1-based in the read list, 0 unweighted
    std::vector<int32_t> row_positions;  // 1-based read-list position of each row
    std::vector<int32_t> column_positions;

    std::vector<VariableResult> results;  // per row variable
    std::vector<VariableName> names;         // per row variable
    std::vector<VariableName> column_names;  // per column variable
    int32_t pair_lines = 60;              // line counter of the pair listing

    bool weighted() const { return weight != 0; }
};

// Phases. Each one that fails ends the step (its messages printed).
// Title, parameters, option lines and list checks.
void PEAPRM(PearsonRun& s, Workspace& W);
// Square shape: the data pass, statistics, listings, matrices and matrix files.
void PEASQR(PearsonRun& s, Workspace& W);
// Rectangular shape: the list merge, the data pass and the five matrices.
void PEARCT(PearsonRun& s, Workspace& W);

// Writes format with values to the results unit, one record per format record.
void put(std::string_view format, std::span<const FormatValue> values);
void put(std::string_view format, std::initializer_list<FormatValue> values = {});
// A new section of level 3 named by message name.
using program::open_section;
// The page title line: a new page, 30 blanks and the run title.
void page_title(const PearsonRun& s);
// A statistic as a print item: asterisks when it has no value.
inline FormatValue shown(double v, bool has_value) {
    return has_value ? FormatValue(v) : FormatValue::undefined();
}
// The identifier of a variable number ("V12", "R3") right-justified in width columns.
std::string identifier(int32_t number, int width);
// The warning that variable has no correlation with missing of the variables it is paired with.
void warn_no_correlation(int32_t variable, int32_t missing);

}  // namespace korva::pearson

// State of one TABLES step: the run options, the labelled filters, the variable list, the
// request being built or printed, the result of the data pass and the current table, with the
// routines of the program's phases that share it. Nothing outside TABLES touches it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_numbers.h"
#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/programs/tabulation/tables/code_bounds.h"
#include "engine/programs/tabulation/tables/dense_code_tally.h"
#include "engine/programs/tabulation/tables/table_request.h"
#include "engine/programs/common/common_keywords.h"

namespace korva::tables {

// Units of the run: the kept matrix file and the three scratch units.
inline constexpr int32_t kInputUnit = 1;
inline constexpr int32_t kMatrixUnit = 2;
inline constexpr int32_t kSummaryUnit = 3;
inline constexpr int32_t kMatrixWorkUnit = 4;
inline constexpr int32_t kMatrixRequestUnit = 5;

// Limits of the job language.
inline constexpr int32_t kMaxKeys = 2200;      // distinct keys of one table
inline constexpr int32_t kMaxCodes = 500;      // distinct row and column codes of a bivariate table
inline constexpr int32_t kMaxVariables = 400;  // distinct variables of all requests and filters
inline constexpr int32_t kMaxFilters = 20;     // labelled filters
inline constexpr int32_t kMaxListEntries = 500;  // ROWV and COLV entries
inline constexpr int32_t kMaxRequestTables = 2500;  // tables of one request, repetitions too
inline constexpr int32_t kMaxMatrixList = 95;    // variables of one matrix request list
inline constexpr int32_t kMaxDecimals = 4;       // NDEC
// Values of one case block, and its most cases.
inline constexpr int32_t kBlockValues = 8500;
inline constexpr int32_t kMaxBlockCases = 400;

// MDVA codes.
enum MissingChoice : int32_t { kNone = 0, kMd1Only = 1, kMd2Only = 2, kBoth = 3 };

// Codes that stand for an absent missing-data code, and the code-range bounds of "all codes".
inline constexpr int32_t kAbsentMd1 = 1500000000;
inline constexpr int32_t kAbsentMd2 = 1600000000;

struct LabelledFilter {
    FixedText<8> name;
    int32_t location = 0;  // word index of the compiled filter in the workspace
};

// The table being built: sorted keys with their counts and sums, and for a bivariate table the
// column codes and the margins. Counts never wrap: unweighted ones are 32-bit, weighted ones and
// the cell-mean sums 64-bit.
struct CurrentTable {
    int32_t key_count = 0;
    std::array<int32_t, kMaxKeys> key{};
    std::array<int32_t, kMaxKeys> count{};
    std::array<int64_t, kMaxKeys> weighted{};
    std::array<int64_t, kMaxKeys> mean_sum{};
    int32_t col_code_count = 0;
    std::array<int16_t, kMaxCodes> col_code{};
    int32_t row_code_count = 0;  // row indexes used by the keys
    std::array<int32_t, kMaxCodes> row_margin{};
    std::array<int64_t, kMaxCodes> row_margin_w{};
    std::array<int32_t, kMaxCodes> col_margin{};
    std::array<int64_t, kMaxCodes> col_margin_w{};
};

// The statistics of one bivariate table that the matrices of statistics collect: tau a, tau b,
// tau c, gamma, the symmetric, rows-dependent and columns-dependent lambdas, chi-square,
// Cramer's V and rho, then the weighted and unweighted totals of the kept columns.
inline constexpr int32_t kPairValues = 10;
enum PairValue : int32_t {
    kTauA, kTauB, kTauC, kGammaValue, kLambdaSym, kLambdaRows, kLambdaCols, kChiSquare,
    kCramerV, kRho
};
inline constexpr double kNotComputed = -99;
struct PairStatistics {
    std::array<double, kPairValues> value{};
    int32_t weighted_total = 0;
    int32_t unweighted_total = 0;

    void clear() {
        value.fill(kNotComputed);
        weighted_total = 0;
        unweighted_total = 0;
    }
};

struct TablesState {
    // Driver.
    int32_t time_mark = 0;  // hundredths of seconds since midnight at the last TABTIM
    bool time_flag = false;
    bool matrix_mode = false;
    bool any_stat = false;
    FixedText<80> run_title;
    int32_t run_filter = 0;
    double page_number = 0;
    double table_number = 0;
    double previous_table_number = -1e9;  // no table yet (pair tables are numbered from -1)
    int32_t line_count = 0;
    int32_t table_count = 0;

    // Global options.
    FixedText<4> suffix;
    int32_t bad_data = 1;
    int32_t missing = kBoth;
    int32_t case_limit = program::kEveryCase;
    int32_t recode_decimals = 0;  // NDEC
    int32_t dictionary_print = 0;

    // Labelled filters and the variable list (first-use order; recode variables negative).
    std::vector<LabelledFilter> filters;
    std::array<int16_t, kMaxVariables> variables{};
    int16_t variable_count = 0;
    std::vector<int16_t> unlisted;  // distinct variables asked for beyond the list's capacity

    // Input dataset.
    int32_t dataset = 0;
    bool dataset_open = false;
    int32_t record_length = 0;

    // Data pass: accepted cases stored column-wise in blocks on ISR01.
    int32_t values_per_case = 0;
    int32_t block_cases = 0;  // B
    int32_t block_count = 0;
    int32_t cases_read = 0;
    std::vector<DenseCodeTally> tallies;  // of the first requests that take one

    // Table loop: the current request (the last record read from ISR03) and its repetition.
    TableRequest request;
    int32_t request_key = 1;  // next ISR03 record
    int32_t repeat_items = 0;
    CurrentTable table;
    bool results_left_out = false;  // a table or statistic was left out: the run ends with rc 16

    // Statistics: the block the matrices collect, the univariate cut points (kept from table to
    // table) and what the end summary's heading shows.
    PairStatistics pair;
    std::array<float, 10> cut_points{};
    bool any_mean = false;
    bool any_median = false;
    int32_t matrix_table_no = 0;  // running number of the pair tables (negative)
};

// Phases. TABPAR: 0 success, 1 failed with the dataset open, 2 failed in the global statement,
// 3 failed in the filters or requests. TABFLT: 0 or 1 (reported). TABPAS: 0 cases read, 1 none
// or a reading failure. TABNXT: 0 bivariate table built, 1 univariate, 2 no request left.
int32_t TABPAR(TablesState& s, Workspace& W);
int32_t TABFLT(TablesState& s, Workspace& W);
int32_t TABPAS(TablesState& s, Workspace& W);
int32_t TABNXT(TablesState& s, Workspace& W);
// The matrix-of-tables mode over the converted requests on unit 4.
void TABMAT(TablesState& s, Workspace& W);
// Prints the current bivariate table.
void TABPRT(TablesState& s, Workspace& W);
// The univariate table of the current request with its statistics (or its summary record).
void TABUNI(TablesState& s, Workspace& W);
// Compacts the current bivariate table to its kept cells and computes its statistics.
void TABBST(TablesState& s, Workspace& W);
// The matrix-file cards of the current table for cell kind (1-6).
void TABMTB(TablesState& s, Workspace& W, int32_t kind);
void TABMTU(TablesState& s, Workspace& W, int32_t kind);
// The end summary of the univariate tables that were not printed.
void TABSUM(TablesState& s);
// A pair statistics record of work unit 5.
PairStatistics decode_pair(const std::string& record);
// The variables of one list of a matrix request: numbers and names.
struct MatrixVariables {
    std::vector<int16_t> numbers;
    std::vector<std::string> names;
};
// The matrices of statistics of one matrix request from the pair records on unit 5.
void TABMTX(TablesState& s, const RequestHeader& header, const MatrixVariables& rows,
            const MatrixVariables& cols);
// Page heading of table pages and of statistics pages.
void TABHDT(TablesState& s);
void TABHDS(TablesState& s);
// Elapsed-time mark; prints the time since the last mark when PRIN=TIME was given.
void TABTIM(TablesState& s);

// Hundredths of seconds elapsed from mark to now (both since midnight), across one midnight.
int32_t elapsed_hundredths(int32_t mark, int32_t now);

// Code of a value of a variable with scale (10^decimals) in units of its last decimal: values up
// to bound are scaled, larger ones taken as they stand; rounded, halves away from zero. Inline:
// the pass codes every value of every case.
inline int32_t scaled_code(float value, int32_t scale, float bound) {
    if (scale >= 2 && value <= bound) return RDRFLD(float(double(value) * scale));
    return RDRFLD(value);
}
// Codes beyond 1.5E9 in size (the marker of a missing value) are missing to every table: out of
// the code ranges, the statistics, the weights and the cell means.
inline bool beyond_taken_codes(int32_t code) { return code > kAbsentMd1 || code < -kAbsentMd1; }
// Code of a missing-data code of a variable with scale (bound 9999999).
int32_t scaled_missing_code(float code, int32_t scale);
int32_t power_of_ten(int32_t decimals);

// List index of variable, entered when absent; past the list's capacity the variable is only
// counted (its index is then 0 and the run fails when the list is checked).
int32_t list_index(TablesState& s, int32_t variable);

// The request stored as number (1 to table_count) in ISR03.
TableRequest stored_request(int32_t number);

// The code bounds of the table of stored request r (its ranges as its table sets them).
CodeBounds code_bounds(TableRequest r, int32_t missing);
// What a code beyond the 16 bits of a bivariate key does to its case.
enum class Beyond : int8_t { kNo, kCounted, kMissing };
// A bivariate case of codes rc and cc: its key (a code beyond 16 bits as 32767) and what such
// a code does to it.
struct BivariateCase {
    int32_t key;
    Beyond beyond;
};
BivariateCase bivariate_case(int32_t rc, int32_t cc, const CodeBounds& bounds);

// Record number in ISR01 of list value (or filter result) value of block.
int32_t block_record(const TablesState& s, int32_t block, int32_t value);
// Builds the table of the request held in memory (matrix-of-tables mode): 0 built, 1 not built
// (reported).
int32_t TABBLD(TablesState& s, Workspace& W);
// The next repetition's code range of the current request's REPE filter; false when the
// repetitions are over.
bool next_repetition(TablesState& s);
// The margins of the current bivariate table: 0 built, 1 too many codes (reported).
int32_t TABMRG(TablesState& s);
// The dictionary facts of a listed request: scales, missing-data codes in scaled units, names.
void complete_request(TablesState& s, TableRequest& r, Workspace& W);
// FILT and REPE of a request looked up among the labelled filters (message 4461 when none
// exist); a found REPE filter is copied into the request and its variable listed.
void find_filters(TablesState& s, TableRequest& r, Workspace& W);
// Format applied to values: its first record.
std::string formatted_line(std::string_view format, std::initializer_list<FormatValue> values);

// Message number in an error block through the overprint buffer (two lines on the page).
void buffered_error(TablesState& s, int32_t number, std::initializer_list<FormatValue> items);
// buffered_error for a table (or repetition) or a statistic that is left out: the run goes on
// and ends with return code 16, since its listing lacks a result it was asked for.
void left_out_result(TablesState& s, int32_t number, std::initializer_list<FormatValue> items);
// The same for a statistic of a table; in the matrix-of-tables mode the pair's matrices show it
// as not computed (-99), so the message is only said.
void left_out_statistic(TablesState& s, int32_t number,
                        std::initializer_list<FormatValue> items = {});

}  // namespace korva::tables

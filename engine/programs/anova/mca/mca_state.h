// State of one MCA step: the global options, the analyses as read and completed by the data
// pass, the variable list the dataset is opened with, the cases of the data pass, and the
// current analysis with its category table and effects; and the routines of the program's
// phases that share it. The cases and the residuals of an analysis are on the run's work
// units (mca_work_records.h). Nothing outside MCA touches it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/cache_lines_apart.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/files/work_records.h"
#include "engine/programs/anova/mca/mca_work_records.h"
#include "engine/programs/common/run_head.h"

namespace korva::mca {

// Limits of the job language.
inline constexpr int32_t kMaxAnalyses = 50;
inline constexpr int32_t kMaxVariables = 200;
inline constexpr int32_t kMaxPredictors = 50;
inline constexpr int32_t kMaskCodes = 32;            // codes 0-31 with two or more predictors
inline constexpr int32_t kLargestSingleCode = 2999;  // codes 0-2999 with one predictor
inline constexpr int32_t kTableLimit = 12000;        // entries of the category table
inline constexpr float kNoMaximum = 9999999.0f;      // DEPV maximum when none is given

// Work units: the case work file of the data pass, the residuals of the current analysis.
inline constexpr int32_t kCaseUnit = 5;
inline constexpr int32_t kResidualUnit = 7;

// MDVA codes.
enum MissingChoice : int32_t { kNoCodes = 0, kMd1Only = 1, kMd2Only = 2, kBothCodes = 3 };
// OUTL codes.
enum OutlierRule : int32_t { kInclude = 0, kExclude = 1 };
// TEST codes.
enum Test : int32_t { kCutoff = 1, kPctMean = 2, kPctRatio = 3, kNoTest = 4 };

// Case flag bits of an analysis; 0 the case counts for the outlier statistics.
inline constexpr int16_t kDependentMissing = 2;
inline constexpr int16_t kWeightMissing = 4;
inline constexpr int16_t kAboveMaximum = 8;
inline constexpr int16_t kWeightNotPositive = 16;

// Print code bits of an analysis.
inline constexpr int32_t kPrintTables = 1;
inline constexpr int32_t kPrintHistory = 2;

// Usage marks of the variable list.
inline constexpr int16_t kOtherUse = 0;      // predictor of a one-predictor analysis, or no predictor
inline constexpr int16_t kMaskedUse = 1;     // predictor of an analysis with two or more
inline constexpr int16_t kMixedUse = -1;     // found in both roles while reading

// One analysis: its statement, then what the data pass found. Variables are 1-based positions
// in the variable list (0 none).
struct Analysis {
    int32_t number = 0;              // from 1
    int32_t print_code = 0;          // kPrintTables + kPrintHistory (0 with one predictor)
    int32_t write_residuals = 0;     // 1 WRIT=RESI (0 with one predictor)
    int32_t no_residual_print = 1;   // 0 PRIN=RESI (1 with one predictor)
    FixedText<4> out_suffix;         // OUTF
    int32_t weight = 0;
    int32_t dependent = 0;
    float maximum = kNoMaximum;      // largest valid dependent value
    int32_t missing = kBothCodes;    // MDVA
    int32_t outlier_rule = kInclude; // OUTL
    float outlier_distance = 5.0f;   // OUTD, in standard deviations
    int32_t iterations = 25;         // ITER
    int32_t test = kPctMean;         // TEST
    float criterion = 0.005f;        // CRIT
    int32_t identifier = 0;          // IDVA position
    std::vector<int32_t> predictors;  // distinct, positions in CONV order
    std::vector<int32_t> categories;  // per predictor: set mask bits, or the largest code (one)
    std::vector<uint32_t> masks;      // per predictor: codes 0-31 that occurred (0 with one)
    int32_t conv_count = 0;           // CONV values as given
    std::vector<bool> marked;         // per predictor: named in CONV (all of them)
    // Filled by the data pass.
    double mean = 0;   // weighted mean of the valid dependent values
    double bound = 0;  // outlier distance times their standard deviation
    // Data-pass sums of the valid cases about the first valid value.
    double sum_w = 0, sum_wy = 0, sum_wy2 = 0, shift = 0;
    int32_t valid = 0;  // number of those cases
    bool shifted = false;

    bool single() const { return predictors.size() == 1; }
    bool residuals() const { return write_residuals == 1 || no_residual_print == 0; }
};

struct McaRun : program::RunHead {

    // The analyses' sums and the codes met are written for every case beside the read threads:
    // on cache lines of their own.
    ApartVector<Analysis> analyses;
    std::vector<int16_t> variables;  // variable numbers, the dataset's list
    std::vector<int16_t> usage;      // usage mark per list entry
    ApartVector<int32_t> largest;    // largest code below 3000 per list entry
    ApartVector<uint32_t> masks;     // codes 0-31 met per list entry (usage mark 1 only)

    // The data pass: a case record per case read on the case work file (read by each
    // analysis, which rewinds it: the file, not the run, changes as it is read).
    CaseLayout layout;
    std::unique_ptr<WorkRecords> case_file;
    int32_t cases = 0;

    int32_t dataset = 0;
    bool dataset_open = false;
    int32_t record_length = 0;

    size_t width() const { return variables.size(); }
};

// Category sums of the current analysis, the dependent value taken about the analysis shift.
struct Category {
    int32_t code = 0;
    int64_t count = 0;  // unweighted cases
    double w = 0;       // sum of weights
    double s = 0;       // sum of w (y - shift)
    double q = 0;       // sum of w (y - shift)^2
    double effect = 0;  // adjusted deviation
};

// The totals and case counts of an analysis's pass over the cases, the sums about the shift.
struct PassTotals {
    int64_t n_used = 0;
    double sw = 0, swy = 0, swy2 = 0;
    int32_t excluded_dependent = 0, bad_weight = 0, bad_predictor = 0, outliers = 0;
};

// The current analysis: its coding, category table, totals and effects.
struct AnalysisPass : PassTotals {
    const Analysis* a = nullptr;
    int32_t m = 0;                   // distinct predictors
    std::vector<int32_t> n;          // categories per predictor
    std::vector<int32_t> offset;     // overall index of each predictor's first category, from 0
    std::vector<std::array<int16_t, kMaskCodes>> code_table;  // code -> category (0 none)
    std::vector<Category> categories;                         // S entries
    std::vector<double> cells;       // pair blocks, column by column
    std::vector<int32_t> block;      // start of block (i,l) in cells, i < l, index i*m + l
    double shift = 0;                // the data-pass mean
    // The residual records, one per case of the data pass, when residuals are asked for.
    std::unique_ptr<WorkRecords> residuals;
    size_t residual_text = 0;  // the characters an identifier's text may take
    ResidualLayout residual_layout() const { return ResidualLayout(size_t(m), residual_text); }
    int32_t sweeps = 0;

    int32_t total_categories() const { return int32_t(categories.size()); }
    int32_t pair_cells() const { return int32_t(cells.size()); }
    double cell(int32_t i, int32_t l, int32_t k, int32_t kk) const {
        return i < l ? cells[size_t(block[size_t(i * m + l)] + kk * n[size_t(i)] + k)]
                     : cells[size_t(block[size_t(l * m + i)] + k * n[size_t(l)] + kk)];
    }
    // Raw (unshifted) weighted sum and sum of squares of a category.
    double raw_sum(const Category& c) const { return c.s + shift * c.w; }
    double raw_squares(const Category& c) const {
        return c.q + 2 * shift * c.s + shift * shift * c.w;
    }
    double raw_swy() const { return swy + shift * sw; }
    double raw_swy2() const { return swy2 + 2 * shift * swy + shift * shift * sw; }
    double grand_mean() const { return shift + swy / sw; }
};

// Phases. MCASET: 0 analyses ready, -1 nothing to do (normal end), 1 failure.
int32_t MCASET(McaRun& s, Workspace& W);
// Analysis statements: builds the variable list; 0 or 1 (failure).
int32_t MCAANL(McaRun& s);
// Data pass over the dataset and completion of the analyses; as MCASET.
int32_t MCADAT(McaRun& s, Workspace& W);
// Category coding and table layout of analysis a in p; false when the table is over its limit.
bool lay_out(const Analysis& a, AnalysisPass& p);
// Loads analysis number k (from 0) and makes its pass over the cases; false when it is skipped.
bool MCAPASS(const McaRun& s, const Analysis& a, AnalysisPass& p, Workspace& W);
// Computes the effects of the current analysis.
void MCAITER(const McaRun& s, AnalysisPass& p);
// Cross tables of every predictor pair.
void MCACROS(const McaRun& s, const AnalysisPass& p, Workspace& W);
// All other results of the current analysis; false when a one-predictor analysis has no
// category of two cases or more, so no analysis of variance (reported).
bool MCARES(const McaRun& s, const AnalysisPass& p, Workspace& W);
// Residual listing, dataset and moments; 0 done, 1 failure (message printed).
int32_t MCARSD(const McaRun& s, const AnalysisPass& p, Workspace& W);
// Blanks the two 8-character fields and writes each code not above 1.2e9, times 10 to the
// decimals, into columns 2-8; 1 when a code does not fit 7 columns, else 0.
int32_t MCAMDF(float md1, float md2, TextRef md1_field, TextRef md2_field, int32_t decimals);

// Message number written with items to the results unit.
void show(int32_t number, std::initializer_list<FormatValue> items = {});
// Format written with items to the results unit.
void put(std::string_view format, std::span<const FormatValue> items);
void put(std::string_view format, std::initializer_list<FormatValue> items = {});
// A coefficient of variation as a print item: of a mean of 0 (a value that stands for none) it
// prints as asterisks.
FormatValue variation(double cv, double mean);
// A new section of the level named by message number, followed by suffix.
void section(int32_t level, int32_t number, std::string_view suffix = {});
// The 24-character name of list position k.
FixedText<24> variable_name(const McaRun& s, Workspace& W, int32_t k);
// The variable number of list position k.
int32_t variable_number(const McaRun& s, int32_t k);

}  // namespace korva::mca

// State of one MANOVA step: the options and statements as read, the kept cases, the cells and
// design with their orthogonal estimates, and the error term the tests use; and the routines of
// the program's phases that share it. Nothing outside MANOVA touches it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/files/work_records.h"
#include "engine/programs/anova/manova/manova_matrix.h"
#include "engine/programs/anova/manova/manova_terms.h"
#include "engine/programs/common/run_head.h"

namespace korva::manova {

// Limits of the job language.
inline constexpr int32_t kMaxDependents = 19;
inline constexpr int32_t kMaxCovariates = 20;
inline constexpr int32_t kMaxAnalysed = 20;  // dependent variables and covariates together
inline constexpr int32_t kMaxFactors = 8;
inline constexpr int32_t kMaxLevels = 10;
inline constexpr int32_t kMaxList = 50;
inline constexpr int32_t kMaxCells = 320;
inline constexpr int32_t kMaxTests = 85;
inline constexpr int32_t kMaxReorder = 80;
// The most analysed values whose sums over the cases are compiled for their number, held in
// registers.
inline constexpr int32_t kMostFixedAnalysed = 4;

// Error codes of MNVMSG.
enum Code : int32_t {
    kParametersOnly = 99,
    kNoFactorFirst = 101,
    kFactorAndTest = 102,
    kFactorDegrees = 103,
    kTooManyVariables = 104,
    kTooManyFactors = 105,
    kListFull = 106,
    kTooFewLevels = 107,
    kTooManyCells = 108,
    kTooManyTests = 109,
    kDegreesMissing = 110,
    kDegreesUnexpected = 111,
    kReorderLength = 113,
    kNoVariables = 114,
    kRepeatedVariable = 115,
    kBadAugmentation = 116,
    kRepeatedLevel = 117,
    kDependentTerm = 118,
    kNoDependent = 119,
    kNoTest = 120,
    kBadReorder = 121,
    kAlphabetic = 122,
    kNoCases = 123,
    kZeroVariance = 124,
    kNoParameters = 125,
    kNoErrorTerm = 126,
    kNegativeRoot = 127,
    kEmptyCells = 128,
    kDegreesBelowOne = 129,
    kZeroTerm = 130,
    kSingularError = 131,
};

// MDVA codes.
enum MissingChoice : int32_t { kMdNone = 0, kMd1Only = 1, kMd2Only = 2, kMdBoth = 3 };

struct Factor {
    std::vector<float> codes;  // level codes; the position of a code is its level number
    int32_t contrast = kNominal;
};

struct Test {
    std::string name;  // 12 characters
    int32_t degrees = 0;
};

// What the design stage leaves for the error term and the tests.
struct Design {
    int32_t cells = 0;                    // NC: cells and design terms
    std::vector<int64_t> counts;          // cases of each cell
    int64_t cases_in_cells = 0;           // N
    Matrix means;                         // v x NC cell means
    Matrix within;                        // W, v x v, from cell-centred cross-products
    std::vector<double> raw_squares;      // sum of x_i^2 over the cases in cells, per variable
    std::vector<int32_t> effect_degrees;  // one per effect, in effect order
    std::vector<double> term_lengths;     // weighted length of each design term
    Matrix estimates;                     // u: NC x v, row t the orthogonal estimates of term t
    Matrix inverse_factor;                // L^-1, NC x NC lower triangular
};

// What the error stage leaves for the tests.
struct ErrorTerm {
    double first_square = 0;  // SS_1: W(1,1) after augmentation, before the adjustment
    double degrees = 0;       // nu_e
    Matrix unadjusted;        // W after augmentation (v x v)
    Matrix adjusted;          // W adjusted for the covariates (v x v; dependent block used)
    Matrix variance;          // S (p x p)
    std::vector<double> sd;
    Matrix correlation;          // R_e (p x p)
    Matrix coefficients;         // Gamma: q_c x p, coefficient of dependent j on covariate k
    double regression_root = 0;  // p = 1 with covariates: F of the covariate regression
    Matrix parameters;           // theta: NC x p, row t the estimates of term t
};

struct ManovaRun : program::RunHead {
    int32_t missing = kMdBoth;

    std::vector<int16_t> list;  // dependent variables, covariates, factor variables
    int32_t p = 0;              // dependent variables
    int32_t covariates = 0;     // q_c
    std::vector<Factor> factors;
    int32_t cells = 1;  // NC
    std::vector<Test> tests;
    bool degrees_mode = false;
    std::vector<int32_t> reorder;  // empty when not given
    bool augmented = false;
    int32_t augment_first = 0, augment_last = 0;
    std::vector<std::string> identifiers;  // of the first v list entries

    int32_t dataset = 0;
    bool dataset_open = false;
    int32_t record_length = 0;
    static constexpr int32_t kCaseUnit = 5;
    // The kept cases of the cells on the case work file: the cell, then the values of the
    // analysed variables as 4-byte reals.
    std::unique_ptr<WorkRecords> cases;
    int32_t kept = 0;  // N_w

    Design design;
    ErrorTerm error;

    int32_t analysed() const { return p + covariates; }
};

// Phases. Each result is 0 go on, 1 failed (messages written).
// Statements, option lines, dataset and data pass; MAXC OUT.
int32_t MNVSET(ManovaRun& s, Workspace& W, int32_t& maxc);
// Cells, design, orthonormal terms and estimates.
int32_t MNVDES(ManovaRun& s);
// Error term, covariate regression and parameter estimates.
int32_t MNVERR(ManovaRun& s);
// The tests, last first.
int32_t MNVTST(ManovaRun& s);

// Writes the message of an error code to unit (in an error block for codes from 100).
void MNVMSG(int32_t unit, int32_t code);

// The statements and their checks; the dataset opening and data pass.
int32_t read_statements(ManovaRun& s, Workspace& W);
int32_t pass_data(ManovaRun& s, Workspace& W);
// The cells' counts and sums, empty, for the data pass to add its cases to (CellSums).
void start_cells(ManovaRun& s);

// Listing helpers: a message or a format of the program's own written to the results unit.
void show(int32_t number, std::initializer_list<FormatValue> items = {});
void put(std::string_view format, std::span<const FormatValue> items = {});
void put(std::string_view format, std::initializer_list<FormatValue> items);
// Message number as a format with the first first_count items, the rest with overflow.
void show_spread(int32_t number, std::span<const FormatValue> items, size_t first_count,
                 std::string_view overflow);
// A new section of level 3 named by a text, and a heading block of level 2 with a message.
void open_named_section(std::string_view name);
void heading(int32_t number, std::initializer_list<FormatValue> items = {});

}  // namespace korva::manova

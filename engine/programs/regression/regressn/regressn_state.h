// State of one REGRESSN step: the options, the category entries and master list, the accepted
// regression records, the case records and their slot attributes, the moments and the two
// normalised matrices every regression starts from. The case records and matrices are private
// to the run and kept in memory. Nothing outside REGRESSN touches it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/run_head.h"

namespace korva::regressn {

// Limits of the job language.
inline constexpr int32_t kMaxVariables = 100;      // master list, and one regression's list
inline constexpr int32_t kMaxListed = 99;          // VARS, FORC, PART
inline constexpr int32_t kMaxCategoryEntries = 99;
inline constexpr int32_t kMaxCodesPerVariable = 12;
inline constexpr int32_t kMaxFileVariables = 200;  // variables of an input matrix file
inline constexpr int32_t kNameWidth = 24;
inline constexpr int32_t kMatrixOutUnit = 2;
inline constexpr int32_t kMatrixInUnit = 9;
inline constexpr int32_t kAllCases = -99999999;

// MDVA codes.
enum MissingChoice : int32_t { kNone = 0, kMd1Only = 1, kMd2Only = 2, kBoth = 3 };
enum Method : int32_t { kStandard = 0, kStepwise = 1, kDescending = 2 };
// Residual option bits.
inline constexpr int32_t kWriteResiduals = 1;
inline constexpr int32_t kPrintResiduals = 2;
inline constexpr int32_t kPrintOrdered = 4;

using VariableName = FixedText<kNameWidth>;

// One dummy variable: a categorical variable's number and the code that makes it 1.
struct CategoryEntry {
    int16_t variable = 0;
    int16_t code = 0;
};

// One accepted regression statement.
struct Regression {
    int32_t residual_options = 0;  // kWriteResiduals | kPrintResiduals | kPrintOrdered
    int32_t no_constant = 0;       // 1: through the origin
    int32_t method = kStandard;
    int32_t step_print_off = 1;    // 0 when each step is printed
    int32_t forced_count = 0;
    int32_t partial = 0;           // 1 when PART lists a variable
    float enter = 0.001f;          // FINR
    float remove = 0.0f;           // FOUT
    std::vector<int16_t> variables;  // master indexes (from 1), ascending, the dependent among them
    FixedText<4> out_suffix;
    // Per position: 0 the dependent, 1 free, 2 forced; negated for a PART variable.
    std::vector<int16_t> status;
    int32_t dependent = 0;         // position (from 0) of the dependent variable
    int32_t print_inverse = 0;
};

// Attributes of one value slot, taken from its dataset variable.
struct SlotAttributes {
    int32_t type = 0;  // 1 alphabetic, 2 integer, 3 floating, 0 other
    int32_t decimals = 0;
    int32_t width = 0;
    float md1 = 0;
    float md2 = 0;
    std::array<char, 4> study{' ', ' ', ' ', ' '};
    std::array<char, 4> reference{' ', ' ', ' ', ' '};
    VariableName name;
};

// Packed lower triangle of order n, element (i,j), j <= i, from 0 at i(i+1)/2 + j.
using Packed = std::vector<double>;

struct RegressnRun : program::RunHead {
    int32_t matrix_input = 0;  // 0 raw data, 1 a correlation matrix file
    int32_t missing = kBoth;
    int32_t missing_tolerance = 0;  // MDHA
    int32_t weight = 0;             // variable number, 0 none
    int32_t identifier = 0;         // variable number, 0 none
    bool print_cross_products = false;  // XPRO
    bool print_moments = false;         // XMOM
    bool print_correlations = false;    // MATR
    bool write_matrix = false;
    bool categories_given = false;
    int32_t case_count = 0;  // CASE

    std::vector<CategoryEntry> categories;
    std::vector<int16_t> master;  // variable numbers; the category entries first
    std::vector<Regression> regressions;

    // Case records: slots() values per case, the last one the validity flag.
    int32_t weight_slot = -1;      // from 0, -1 none
    int32_t identifier_slot = -1;  // from 0, -1 none
    int32_t slot_count = 0;        // including the flag
    std::vector<SlotAttributes> slot_attributes;  // slot_count - 1 of them
    std::vector<float> cases;
    // An alphabetic identifier's characters per case record, whole (its slot holds only 4).
    std::vector<std::string> identifier_texts;
    double weight_factor = 1.0;  // N / sum of weights
    int32_t dataset = 0;
    bool dataset_open = false;

    // Moments per master entry.
    double n = 0;  // usable cases, the sum of the normalised weights
    std::vector<double> sums, means, sds, rss, sq;
    std::vector<float> maxima, minima;
    std::vector<VariableName> names;
    Packed cross_products;  // raw weighted, then about the means
    Packed raw_normalised;  // R0, for regressions through the origin
    Packed correlations;    // R
    int32_t print_mode = 0;  // 0 exponent layout, 1 fixed layout

    int32_t master_count() const { return int32_t(master.size()); }
    int32_t category_count() const { return int32_t(categories.size()); }
    // The category entry of master index i (from 0), or nullptr for a plain variable.
    const CategoryEntry* category_of(int32_t i) const {
        return i < category_count() ? &categories[size_t(i)] : nullptr;
    }
    size_t case_total() const { return slot_count > 0 ? cases.size() / size_t(slot_count) : 0; }
    std::span<const float> case_record(size_t k) const {
        return std::span<const float>(cases).subspan(k * size_t(slot_count), size_t(slot_count));
    }
};

// Phases. Each one that fails ends the step (messages printed), except where stated.
// Title, global, category and regression statements, option summary.
void REGPAR(RegressnRun& s, Workspace& W);
// Reads the input (raw data or matrix file), the moments and the correlation matrices.
void REGINP(RegressnRun& s, Workspace& W);
class MomentSums;
// Raw input's data pass: the moments of the usable cases, and the case records when a
// regression asks for residuals; 0, or 1 when MAXC is 0 (nothing read).
int32_t REGRAW(RegressnRun& s, MomentSums& moments, Workspace& W);
// Matrix input from unit 9.
void read_matrix_input(RegressnRun& s);
// Scales, normalised matrices, their prints, and the matrix file.
void REGCOR(RegressnRun& s);
// Every regression in turn; false when one was left out for an error.
bool REGRUN(RegressnRun& s, Workspace& W);

// Prints the lower triangle of the first n rows of packed matrix m, rows and columns labelled
// by the variable numbers labels, in the current print mode's layout.
void REGMPR(const RegressnRun& s, std::span<const double> m, std::span<const int16_t> labels,
            int32_t n);

// A format text of the program's own written with values.
void put(std::string_view format, std::initializer_list<FormatValue> values = {});
void put(std::string_view format, std::span<const FormatValue> values);
// One line of the variable of master index i (from 0): its number then values in layout plain,
// or, for a dummy, its number and code then values in layout dummy.
void put_variable_row(const RegressnRun& s, int32_t i, std::string_view plain,
                      std::string_view dummy, std::span<const FormatValue> values);
// A new section of the level named by message text number, optionally followed by a number.
void open_named_section(int32_t level, int32_t name, int32_t number = -1);

}  // namespace korva::regressn

// State of one DAZIVIVU step: the run settings the parameter routine fills and every phase
// reads, and the objects the input phase loads (data matrix or dissimilarities, labels,
// names). Nothing outside DAZIVIVU touches it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"

namespace korva::dazivivu {

// Limits of the job language and of the program's work array.
inline constexpr int32_t kWorkWords = 11400;      // the work array the capacity checks count
inline constexpr int32_t kMaxVariables = 199;     // VARS entries
inline constexpr int32_t kMaxMatrixOrder = 100;   // variables of a matrix file or selection
inline constexpr int32_t kLabelWidth = 8;         // object labels and variable names
inline constexpr int32_t kLineWidth = 160;        // the program's line buffer
inline constexpr int32_t kPlotLineWidth = 80;     // banners and plots
// Marker of a missing value when no matrix run gives another.
inline constexpr float kNoMarker = 1.7e9f;

enum Input : int32_t { kRawData = 1, kDissimilarities = 2, kSimilarities = 3, kCorrelations = 4 };
enum Method : int32_t { kNoMethod = 0, kPam = 1, kClara, kAgnes, kFanny, kMona, kDiana };
enum Distance : int32_t { kEuclidean = 1, kCityBlock = 2 };
enum CorrelationRule : int32_t { kAbsolute = 1, kSigned = 2 };
// MDVA codes.
enum MissingCodes : int32_t { kBoth = 1, kMd1Only = 2, kMd2Only = 3, kNoCodes = 4 };

// The run settings: filled by CLPARM, the counts by the input phase.
struct ClusterSettings {
    int32_t input = kRawData;
    FixedText<4> suffix;             // input dataset DICT/DATA + suffix
    int32_t dictionary_print = 0;    // 2 CDIC, 1 DICT, 0 none
    int32_t bad_data = 1;            // BADD 1-4
    int32_t case_limit = 100;        // MAXC: 0 dictionary only, negative all cases
    int32_t missing_codes = kBoth;   // MDVA
    int32_t id_variable = 0;         // IDVA variable number
    int32_t filter = 0;              // compiled filter location
    program::RunTitle title;
    float marker = kNoMarker;        // MDMA
    int32_t correlation_rule = kAbsolute;
    int32_t distance = kEuclidean;
    int32_t kmin = 2;
    int32_t kmax = 2;
    int32_t kmax_asked = 2;  // CMAX as given; below kmin it became kmin
    int32_t method = kNoMethod;
    bool standardise = false;
    bool print_matrix = false;       // PRIN MATR
    bool print_dissimilarities = false;
    bool print_standardised = false;
    bool print_graphics = false;     // silhouettes
    bool trace = false;              // BUILD objective
    bool variable_names = false;     // PRIN VNAM
    int32_t n = 0;                   // objects
    int32_t nv = 0;                  // variables
    int32_t label_width = 3;         // widest trimmed object label, 3-8
};

// The objects of the run.
struct ClusterObjects {
    std::vector<int16_t> variables;  // VARS, in matrix-file order for matrix input
    std::string names;               // nv variable names of kLabelWidth characters, packed
    std::string labels;              // n object labels of kLabelWidth characters, packed
    std::vector<int32_t> numbers;    // case sequence number or variable number per object
    std::string case_labels;         // raw data as read: 4 characters a case
    std::vector<float> case_values;  // raw data as read: nv values a case, case after case
    std::vector<float> x;            // raw data: n x nv by columns
    std::vector<float> dys;          // packed lower triangle with diagonal
    int32_t id_type = 0;             // VARTYP code of the identifying variable

    std::string_view label(int32_t i) const {  // object i from 1
        return std::string_view(labels).substr(size_t(i - 1) * kLabelWidth, kLabelWidth);
    }
    std::string_view name(int32_t j) const {
        return std::string_view(names).substr(size_t(j - 1) * kLabelWidth, kLabelWidth);
    }
    float& at(int32_t n, int32_t i, int32_t j) { return x[size_t(j - 1) * size_t(n) + size_t(i - 1)]; }
    float at(int32_t n, int32_t i, int32_t j) const {
        return x[size_t(j - 1) * size_t(n) + size_t(i - 1)];
    }
};

struct ClusterRun {
    ClusterSettings s;
    ClusterObjects o;
};

// Phases, each 0 ok and 1 failure (messages printed).
int32_t CLPARM(ClusterRun& run, Workspace& W);
int32_t CLRAWD(ClusterRun& run, Workspace& W);
int32_t CLINPT(ClusterRun& run);
int32_t CLMATR(ClusterRun& run);
int32_t CLMETH(ClusterRun& run);

// Shows message number with items in the listing; fail does it in an error block of level 2
// and gives 1.
void show(int32_t number, std::initializer_list<FormatValue> items = {});
int32_t fail(int32_t number, std::initializer_list<FormatValue> items = {});
// The text of message number after a fixed prefix (such as "0***E* CLS123 --- "), printed in
// an error block of the level.
void prefixed_error(std::string_view prefix, int32_t number, int32_t level = 2);
// Prints the first length characters of line through SKIPCC.
void print_skipping(std::string_view line);
// Message number applied to items, runs of blanks collapsed to one, printed through SKIPCC.
void print_squeezed(int32_t number, std::initializer_list<FormatValue> items = {});
// Message number applied to items with its runs of blanks collapsed to one.
std::string squeezed_message(int32_t number, std::initializer_list<FormatValue> items = {});
// A level-3 section named by message number.
void open_section(int32_t number);
// Message number through SKIPCC, with a new page as carriage control when lines more would not
// fit.
void print_heading_line(int32_t number, int32_t lines);
// The same for a message fetched as a line.
void print_heading_text(int32_t number, int32_t lines);
// Message line number at its trimmed length (a new page first when asked), then the same line
// with stars from column 2 under it.
void print_underlined(int32_t number, bool new_page);
// The first line starts with line (carriage control '0'); from column the labels of members
// follow, each in a field one wider than the widest label, as many as fit in 80 columns, and
// go on in the same column on the lines after.
void print_member_lines(const ClusterRun& run, std::string line, int32_t column,
                        std::span<const int32_t> members);
// Cluster numbers of the objects as one row of whole numbers without labels.
void print_cluster_numbers(std::span<const int32_t> numbers);
// One row of values through MATPRT (title 0: none).
void print_real_row(std::span<const float> values, int32_t places, int32_t decimals,
                    std::string_view options, int32_t title);
// The run's packed dissimilarities with the object labels as row and column names, titled by
// message title.
void print_packed(const ClusterRun& run, int32_t places, int32_t decimals,
                  std::string_view options, int32_t title);

}  // namespace korva::dazivivu

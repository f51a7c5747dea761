// State of one CHECK step: the options of its parameter statement, the open dataset with the
// numbers of all its variables, the table of valid codes filled from code labels and from the
// valid-code statements, and the routines of the program's phases that share it.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"

namespace korva::check {

// Limits of the job language and of the table of valid codes.
inline constexpr int32_t kMaxIdentifiers = 20;
inline constexpr int32_t kMaxVariables = 1000;  // VARS, dataset variables, list items
inline constexpr int32_t kMaxEntries = 1000;
inline constexpr int32_t kCodeArea = 4000;  // code characters, and flags
// Marker of a variable-list item that could not be read.
inline constexpr int16_t kInvalidItem = 10000;

// Kind of each code of an entry.
enum CodeFlag : int16_t {
    kValid = 1,
    kExcluded = 2,
    kValidLow = 3,
    kValidHigh = 4,
    kExcludedLow = 5,
    kExcludedHigh = 6
};

// Whence the valid codes: code labels of the VARS variables (and statements), or statements.
enum Mode : int32_t { kWithLabels = 3, kStatementsOnly = 4 };

// One tested variable and the codes of its source (a code-label list or a statement).
// Entries of one statement share its codes.
struct CodeEntry {
    int16_t variable = 0;    // position in the dataset variable list, from 1
    int16_t code_count = 0;  // codes of the entry
    int16_t text_start = 0;  // first code in the code text, from 1
    int16_t flag_start = 0;  // first flag, from 1
};

struct CodeTable {
    std::vector<CodeEntry> entries;  // at most kMaxEntries
    FixedText<kCodeArea> codes;      // each code as wide as its variable's field
    std::array<int16_t, kCodeArea> flags{};
    int32_t text_position = 1;  // next free code character
    int32_t flag_position = 1;  // next free flag
};

struct CheckState {
    program::RunTitle title;
    int32_t filter = 0;  // workspace word of the compiled filter, 0 none
    int32_t print_dictionary = 0;  // 0 none, 1 variable records, 2 also code labels
    int32_t mode = kStatementsOnly;
    int32_t max_errors = 100;  // MAXE: bad cases allowed before the run stops
    int32_t start = 1;         // STAR: first case tested
    int32_t case_limit = -1;   // MAXC: most cases read, -1 all
    FixedText<4> suffix;
    std::array<int32_t, kMaxIdentifiers> ids{};  // numbers, then positions in the dataset list
    int32_t id_count = 0;
    std::array<int32_t, kMaxVariables> label_variables{};  // VARS numbers
    int32_t label_count = 0;
    int32_t dataset = 0;
    std::array<int16_t, kMaxVariables> dataset_variables{};  // dictionary order
    int32_t dataset_count = 0;
    int32_t record_length = 0;  // working record of the dataset
    CodeTable table;
};

// Reads the run title, the filter and the parameter statement; prints the option lines.
// Result 0, 1 failure (reported).
int32_t CHKPRM(CheckState& s, Workspace& W);
// Opens the dataset and fills the table from code labels and statements. Result 0; 1 failure
// after opening; 2 not opened.
int32_t CHKOPN(CheckState& s, Workspace& W);
// Adds one entry per VARS variable from its code labels. Result 0, 1 failure.
int32_t CHKLAB(CheckState& s, Workspace& W);
// Reads the valid-code statements and adds their entries. Result 0, 1 failure.
int32_t CHKSTM(CheckState& s, Workspace& W);
// Puts the two codes of width w at lowpos and lowpos + w in order.
void CHKRNG(CodeTable& t, int32_t lowpos, int32_t w, bool numeric);
// Sorts the codes of every entry, checks its ranges and sorts the entries. Result 0, 1 when
// ranges overlap or a code lies inside a range.
int32_t CHKSRT(CheckState& s, Workspace& W);
// The case pass. Result 0 ended normally; 1 failure (MAXE exceeded, STAR not reached, the
// reader stopped).
int32_t CHKCAS(CheckState& s, Workspace& W);

// Orders two codes (or a value and a code) of width w: numeric ones by sign and digits,
// alphabetic ones by their bytes. -1, 0 or 1.
int compare_codes(TextView a, int pa, TextView b, int pb, int w, bool numeric);
// True when the variable at dataset position k holds text (alphabetic), false for numbers.
bool is_alphabetic(const CheckState& s, Workspace& W, int32_t k);
// True when the variable at position k is binary (I or F): its field cannot be tested.
bool is_binary(const CheckState& s, Workspace& W, int32_t k);
// Position of variable number in the dataset variable list, 0 when absent.
int32_t dataset_position(const CheckState& s, int32_t number);
// Adds an entry whose codes start at the given places; false after message 700 or 723
// (which_message) when the table would be full.
bool add_entry(CodeTable& t, int32_t position, int32_t count, int32_t text_start,
               int32_t flag_start, int32_t which_message);
// Message number in an error block of level 2; gives 1, the routines' failure.
int32_t refuse(int32_t number, std::initializer_list<FormatValue> items = {});
// True when n more codes of width w fit the code area.
bool codes_fit(const CodeTable& t, int32_t n, int32_t w);

}  // namespace korva::check

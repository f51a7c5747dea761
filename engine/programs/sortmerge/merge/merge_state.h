// MergeState, the state of one MERGE run that its phases share: the parameters and statements,
// the variable lists of datasets A and B, the output layout with its pad record and copy
// segments, and the reading state of both datasets in the matching pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dd_files.h"
#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/common_keywords.h"

namespace korva::merge {

inline constexpr int32_t kMaxPairs = 20;
inline constexpr int32_t kMaxOutputs = 1000;
inline constexpr int32_t kMaxRead = 2000;
inline constexpr int32_t kMaxRecord = 4096;
// The saved match key of a dataset's previous case.
inline constexpr int32_t kMaxKey = 199;

enum MatchMode : int32_t { kModeX = 0, kModeInte = 1, kModeUnion = 2, kModeA = 3, kModeB = 4 };
enum SideIndex : int32_t { kSideA = 0, kSideB = 1 };

// One of the two datasets.
struct Side {
    char letter = 'A';
    FixedText<4> suffix;  // definition names DICT/DATA + suffix
    int32_t filter = 0;   // workspace location of its labelled filter, 0 none
    // Its part of the variable list: the output variables in statement order, then the match
    // variables that are not among them.
    std::vector<int16_t> variables;
    int32_t output_count = 0;
    std::vector<int32_t> output_column;  // per entry: its first output column, 0 not output
    std::vector<int32_t> output_number;  // per entry: its output variable number, 0 not output
    std::vector<int32_t> work_location;  // per entry, and one more: the end of the record
    int32_t dataset = -1;
    int32_t record_length = 0;
    std::string record;     // the current case's working record
    bool consumed = true;   // the current case was matched, written or dropped
    bool ended = false;
    // Reading state: the previous case's keys and the duplicate run.
    std::string saved_key;
    bool first_case = true;
    int32_t duplicates = 0;
    int32_t cases_read = 0;
    int32_t unmatched = 0;
    std::string key_line;  // "A:" / "B:" and the pairs, filled per listed case
};

// One pair of match variables.
struct Pair {
    int16_t a = 0, b = 0;            // variable numbers
    int32_t a_index = 0, b_index = 0;  // entries in the two parts (from 0)
    int32_t a_location = 0, b_location = 0;  // in the working records
    int32_t width = 0;
    int32_t a_column = 0, b_column = 0;  // output columns, 0 not output
    std::array<int32_t, 2> key_column{};  // where the value stands in each side's key line
};

// A run of consecutive output variables from one dataset.
struct Segment {
    int32_t side = kSideA;
    int32_t first = 1;   // first column in that dataset's working record
    int32_t width = 0;
    int32_t column = 1;  // first output column
};

struct MergeState {
    program::RunTitle title;
    int32_t mode = kModeX;
    bool duplicates_b = false;  // DUPB
    int32_t first_number = 1;   // VSTA
    std::array<int32_t, 2> pad{1, 1};  // APAD, BPAD: 1 MD1, 2 MD2
    bool x_allowed = false;     // XX
    int32_t max_line = 3520;    // MAXB
    int32_t case_limit = program::kEveryCase;
    FixedText<4> output_suffix;
    // Listings.
    bool list_padded = true;
    std::array<bool, 2> list_dropped{true, true};
    std::array<bool, 2> print_records{false, false};
    bool variable_table = false;
    int32_t dictionary_listing = 0;  // -1 none, 0 variable records, 1 with code labels

    std::array<Side, 2> side;
    std::vector<Pair> pairs;
    std::vector<int32_t> output_order;  // per output variable: kSideA or kSideB
    std::vector<Segment> segments;
    std::string pad_record;
    int32_t record_length = 0;
    DdfcbRecord output;
    bool output_open = false;
    bool error = false;
    int32_t written = 0;
    bool key_section_open = false;

    MergeState() {
        side[kSideA].letter = 'A';
        side[kSideB].letter = 'B';
    }
    // Modes that write the unmatched cases of a side.
    bool writes_unmatched(int32_t s) const {
        return mode == kModeUnion || mode == (s == kSideA ? kModeA : kModeB);
    }
};

// Reads and checks the parameter statement and prints the option lines, then the variable
// statements (MRGVAR); the step ends after a report.
void MRGPAR(MergeState& m);
// Reads the match statement and the output-variable statement into the lists; the step ends
// after a report.
void MRGVAR(MergeState& m);
// Writes the output dictionary, opens A and B and the output data file, builds the pad record
// and checks the match pairs; sets m.error after reporting.
void MRGDIC(MergeState& m, Workspace& W);
// The copy segments of the output record.
void MRGSEG(MergeState& m);
// The matching pass; the step ends when a reader met a fatal condition (order, key width, STOP)
// or no case was written.
void MRGLOP(MergeState& m, Workspace& W);
// Closes the output and both datasets and prints their bad-data counts.
void MRGEND(MergeState& m, Workspace& W);

// The key line of a side's current case, with the key section opened at its first use.
void MRGKEY(MergeState& m, int32_t s);
// One blank and the first 100 characters of a working record.
void MRGREC(const std::string& record);

}  // namespace korva::merge

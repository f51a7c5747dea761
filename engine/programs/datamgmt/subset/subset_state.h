// State of one SUBSET step: its options, the variables it reads and writes, the sequence check
// of its key variables, the output files and counters, and the routines of its phases that
// share it. Nothing outside SUBSET touches it.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/dd_files.h"
#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"

namespace korva::subset {

// Limits of the job language: output variables, key variables, joined key characters.
inline constexpr int32_t kMaxOutput = 1000;
inline constexpr int32_t kMaxKeys = 20;
inline constexpr int32_t kMaxKeyLength = 200;
// Longest output record.
inline constexpr int32_t kMaxRecord = 4098;
// The key display: each key field followed by a blank.
inline constexpr int32_t kKeyDisplay = kMaxKeyLength + kMaxKeys;

enum class Duplicates : int32_t { Keep = 0, Drop = 1 };
// Listing of the output dictionary: none, variable records, also code labels.
enum DictionaryPrint : int32_t { kPrintNone = 0, kPrintVariables = 1, kPrintLabels = 2 };

struct SubsetState {
    program::RunTitle title;
    int32_t filter = 0;  // workspace word of the compiled filter, 0 none
    int32_t dataset = 0;
    bool sorted = false;  // SORT given
    int32_t key_count = 0;
    std::array<int16_t, kMaxKeys> keys{};           // SORT numbers
    std::array<int32_t, kMaxKeys> key_positions{};  // in the list of variables read, from 1
    Duplicates duplicates = Duplicates::Keep;
    int32_t dictionary_print = kPrintVariables;
    bool renumbering_table = false;  // PRIN=VARN
    int32_t first_number = 0;        // VSTA; 0 keeps the input numbers
    bool new_references = false;     // REFN=VARN
    int32_t block_limit = 3520;      // MAXB: changes no file
    FixedText<4> input_suffix;
    FixedText<4> output_suffix;
    int32_t case_limit = -1;  // negative: no limit
    bool given_output = false;  // OUTV given
    // Variables read: the output variables in output order, then the key variables that are
    // not among them. R variables negative.
    std::array<int16_t, kMaxOutput + kMaxKeys> variables{};
    int32_t output_count = 0;
    int32_t read_count = 0;
    int32_t record_length = 0;  // the working record, keys not written included
    int32_t output_length = 0;  // the output record: the output variables' working fields
    FixedText<kMaxRecord> record;  // the working record, conversion letter 'C'
    int32_t key_length = 0;
    FixedText<kMaxKeyLength> previous_key;
    FixedText<kKeyDisplay> key_display;
    int32_t cases_read = 0;
    int32_t run_duplicates = 0;
    int32_t all_duplicates = 0;
    int32_t data_records = 0;
    int32_t dictionary_records = 0;
    DdfcbRecord data_file;
};

// Reads and checks the parameter statement and prints the option lines; the step ends after
// the messages.
void read_subset_parameters(SubsetState& s);
// Opens the input dataset with the variables to read and places the key variables. Result 0;
// 1 failed after the open (the caller closes the dataset); 2 not opened.
int32_t open_subset_input(SubsetState& s, Workspace& W);
// Copies the cases into the open data file; the step ends when the case reader failed (the
// dataset is then closed already).
void copy_cases(SubsetState& s, Workspace& W);
// Sum of the key variables' working widths.
int32_t key_length(const SubsetState& s, Workspace& W);
// Number of output variable k (from 1) in the new dataset, and the first and last number its
// dictionary's descriptor gives.
int32_t output_number(const SubsetState& s, int32_t k);
std::pair<int32_t, int32_t> output_number_range(const SubsetState& s);
// Writes the output dictionary (and the table of old and new numbers). Result 0, or 1 after
// message 1489 (the dictionary is closed, the table not printed).
int32_t SUBDIC(SubsetState& s, Workspace& W);

}  // namespace korva::subset

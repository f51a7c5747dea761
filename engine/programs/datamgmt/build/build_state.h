// State of one BUILD step: its options, the variable tables that the dictionary check fills
// for the conversion, the replacement template, and the phases that share them: parameters,
// raw dictionary check with the output dictionary, data conversion with its error report.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/dd_files.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/fixed_text.h"

namespace korva::build {

inline constexpr int32_t kMaxVariables = 1600;  // entries of the variable tables
inline constexpr int32_t kCaseMax = 4096;       // longest raw case and output record
inline constexpr int32_t kMaxRecords = 50;      // records per raw case
inline constexpr int32_t kScratchUnit = 3;      // output dictionary records kept for their listing
inline constexpr int32_t kAllCases = 999999;    // MAXC's default

using CaseText = FixedText<kCaseMax>;

// One variable of the raw dictionary, as the conversion needs it.
struct VariableEntry {
    int16_t in_location = 0;   // first column in the raw case
    int16_t in_width = 0;      // columns in the raw case
    int16_t decimals = 0;      // implied decimals (type 0), else 0
    int16_t type = 0;          // 0 character number, 1 alphabetic, 2 integer, 3 floating
    int16_t number = 0;        // variable number
    int16_t out_location = 0;  // first column in the output record
    int16_t out_width = 0;     // columns in the output record
    int16_t replaced = 0;      // 1: a blank field takes its value from the template
};

// What BLDVAR keeps from one record to the next.
struct RecordCheckState {
    int32_t last_number = 0;   // number of the last T record read
    int32_t start_record = 1;  // current start record of the record-and-column form
    int32_t last_type = -1;    // type of the last T record; -1 before the first
};

// The raw descriptor as BLDDSC reads it.
struct RawDescriptor {
    int32_t first = 1;
    int32_t last = 1;
    int32_t records_per_case = 1;
    int32_t format = 1;  // 1 location and width, 0 record and column
};

struct BuildState {
    bool error = false;
    int32_t max_errors = 10;      // MAXE
    int32_t block_size = 3520;    // MAXB, shown nowhere else
    bool list_replaced = false;   // PRIN=RECO
    int32_t max_cases = kAllCases;  // MAXC
    int32_t record_length = 80;   // LREC
    bool contiguous = true;       // VNUM=CONT
    int32_t input_listing = 0;    // 0 none, 1 DICT, 2 CDIC
    int32_t output_listing = 1;   // 0 NOOU, 1 OUTD, 2 OUTC
    FixedText<4> in_suffix;
    FixedText<4> out_suffix;
    RawDescriptor descriptor;
    RecordCheckState check;
    int32_t variables = 0;        // K: entries stored
    int32_t output_length = 0;    // L
    std::array<VariableEntry, kMaxVariables> table{};
    CaseText replacement;         // each replaced variable's value at its output location
    DdfcbRecord data_out;         // open from the dictionary's end through the conversion
    bool data_out_open = false;
};

// Reads the run title and the parameter statement; sets the error flag on failure.
void BLDPAR(BuildState& s);
// Checks the raw dictionary, fills the tables and writes the output dictionary; with no error
// and MAXC above 0 leaves the output data open for the conversion.
void BLDDIC(BuildState& s);
// Converts the raw data into the output data.
void BLDDAT(BuildState& s);

// Checks the raw descriptor record (errors through DICERR with record 1).
void BLDDSC(TextView record, RawDescriptor& out);
// Checks one T or C record (errors through DICERR with record_number) and builds its T-record
// image and the listing copy that also carries the replacement option.
void BLDVAR(TextView record, DictRecord& image, DictRecord& listing, const RawDescriptor& d,
            int32_t record_number, int32_t record_length, RecordCheckState& state);

// Check of one character number in place: CNVNUM's result, or its reason (4 a character not
// allowed, 5 too wide for the decimals, 6 a blank inside) when it refuses the field.
int32_t field_status(TextRef record, int32_t location, int32_t width, int32_t decimals);
// The status of every entry's output field (0 for types other than 0); returns the largest.
int32_t FLDCHK(TextRef record, std::span<const VariableEntry> entries, std::span<int16_t> statuses);

}  // namespace korva::build

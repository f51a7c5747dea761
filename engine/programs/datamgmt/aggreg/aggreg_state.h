// State of one AGGREG step: its settings, the sorted variable lists, the layout of the ID and
// transferred fields, the per-variable statistics fields, the accumulators of the current
// group and the counters, and the routines of its phases that share it. Nothing outside
// AGGREG touches it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/cases/case_reader.h"
#include "engine/core/dd_files.h"
#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"

namespace korva::aggreg {

// Limits of the job language: ID, transferred and aggregated variables, pad texts and their
// width, the largest output variable number.
inline constexpr int32_t kMaxIds = 20;
inline constexpr int32_t kMaxTransfers = 100;
inline constexpr int32_t kMaxAggregated = 400;
inline constexpr int32_t kMaxVariables = kMaxIds + kMaxTransfers + kMaxAggregated;
inline constexpr int32_t kMaxPads = 5;
inline constexpr int32_t kPadWidth = 24;
inline constexpr int32_t kLargestOutputNumber = 9999;
// Longest group key and transferred text, and the longest output record.
inline constexpr int32_t kMaxKeyLength = 180;
inline constexpr int32_t kMaxTransferLength = 400;
inline constexpr int32_t kMaxRecord = 4096;
// The ID text line of the group listings.
inline constexpr int32_t kIdLineWidth = 120;
// Work unit of the group records, and the unit of the group listing.
inline constexpr int32_t kWorkUnit = 4;
inline constexpr int32_t kGroupListUnit = 49;
// Width and decimals of an R variable's statistics fields.
inline constexpr int32_t kRecodeWidth = 6;

// The statistics in output order.
enum Statistic : int32_t { kSum, kMean, kVariance, kDeviation, kCount, kMinimum, kMaximum };
inline constexpr int32_t kStatistics = 7;
inline constexpr int32_t kBaseStatistics = 4;  // SUM, MEAN, VARI, SD
// Kind list entries of ID and transferred variables (aggregated ones are positive).
inline constexpr int16_t kIdKind = 0;
inline constexpr int16_t kTransferKind = -1;

// One aggregated variable, in ascending order of variable number.
struct Aggregated {
    int32_t number = 0;  // variable number, negative for an R variable
    int32_t entry = 0;   // entry in the dataset (place in the sorted variable list, from 1)
    int32_t location = 0, width = 0, decimals = 0;  // working field, character digits
    int32_t md1 = 0, md2 = 0;                       // working missing-data codes
    bool recode = false;
    int32_t first_output = 0;  // output number of its first statistic
    // Width and decimals of the SUM, MEAN, VARI and SD fields, and of the MIN and MAX fields.
    std::array<int32_t, kBaseStatistics> stat_width{}, stat_decimals{};
    int32_t extreme_width = 0, extreme_decimals = 0;
};

// The accumulators of one aggregated variable over the current group: exact whole numbers in
// units of the variable's last working decimal.
struct Accumulator {
    int64_t sum = 0;
    __int128 squares = 0;
    int32_t missing = 0;
    int32_t valid = 0;
    int32_t minimum = 0, maximum = 0;
    bool marked_missing = false;  // the group's value is missing (the cut-off)
};

struct AggregState {
    program::RunTitle title;
    int32_t filter = 0;
    int32_t dataset = 0;  // 0 until the input is open
    // The requested variables, sorted ascending, and their kinds.
    std::array<int16_t, kMaxVariables> variables{};
    std::array<int16_t, kMaxVariables> kinds{};
    int32_t total = 0;
    std::array<int16_t, kMaxIds> ids{};
    int32_t id_count = 0, transfer_count = 0, aggregated_count = 0;
    int32_t first_number = 1;                  // VSTA
    std::array<bool, kStatistics> requested{};  // per Statistic
    int32_t base_count = 0;                    // requested of SUM, MEAN, VARI, SD
    int32_t per_variable = 0;                  // requested of all seven
    int32_t cutoff_percent = 100;              // CUTO as given
    double cutoff = 0.995;                     // a missing fraction at least this is missing
    int32_t extra_decimals = 2;                // DEC
    bool divide_less_one = false;              // POPU: variances divide by n - 1
    std::array<FixedText<kPadWidth>, kMaxPads> pads;
    int32_t pad_count = 0;
    FixedText<4> input_suffix, output_suffix;
    int32_t case_limit = -1;
    int32_t block_limit = 3520;  // MAXB: changes no file
    int32_t bad_data = 1;        // 1 STOP, 2 SKIP, 3 MD1, 4 MD2
    bool list_missing = false, list_groups = false, list_data = false;
    int32_t input_listing = 0;   // 0 none, 1 variable records, 2 also code labels
    int32_t output_listing = 1;  // 0 none, 1 variable records, 2 also code labels
    // Working fields of the ID and transferred variables, in sorted order.
    std::array<int32_t, kMaxIds> id_location{}, id_width{};
    std::array<int32_t, kMaxTransfers> transfer_location{}, transfer_width{};
    int32_t key_length = 0, transfer_length = 0;
    std::array<Aggregated, kMaxAggregated> aggregated;
    std::array<Accumulator, kMaxAggregated> group;
    // The current group.
    FixedText<kMaxKeyLength> key;
    FixedText<kMaxTransferLength> transfer;
    int32_t group_cases = 0;
    int32_t record_length = 0;  // working record
    std::string record;         // the current case, sized at the open
    // ID text line of the listings: its layout is made once, on first use.
    FixedText<kIdLineWidth> id_line;
    bool id_line_built = false;
    int32_t id_line_placed = 0;                     // ID variables placed in the line
    std::array<int32_t, kMaxIds> id_value_column{};  // column of each placed value
    // Counters.
    int32_t cases_read = 0, groups = 0, skipped = 0, overflows = 0;
    int32_t groups_written = 0;  // the group being written, from 1
    int32_t output_length = 0;  // R of the output record
    DdfcbRecord data_file;
    bool work_open = false, group_list_open = false;
};

// Heading, title and parameters; 0 accepted, 1 stop.
int32_t AGGPRM(AggregState& s, Workspace& W);
// Parameter listing, size check and the sorting of the lists; 0 or 1.
int32_t AGGLST(AggregState& s);
// Opens the input; 0 open, 1 stop (the caller closes it when open), 2 nothing to do.
int32_t AGGOPN(AggregState& s, Workspace& W);
// The grouping pass; 0 done, 1 stop.
int32_t AGGPAS(AggregState& s, Workspace& W);
// Output dictionary, and the data file opened; 0 or 1.
int32_t AGGDIC(AggregState& s, Workspace& W);
// Output data and the run report; 0 or 1.
int32_t AGGDAT(AggregState& s, Workspace& W);
// Fills the ID text line for the current group key (laying it out on first use).
void AGGIDT(AggregState& s);

// Aggregated value v of the case in record as a whole number into value: 0, or the field's
// conversion status when it holds no number.
int32_t field_value(const Aggregated& v, TextView record, int32_t& value);
// Whether a numeric ID field holds a whole number.
bool holds_number(TextView field);
// The work of the read threads on a case of a whole line: the record as the pass reads it (the
// ID and transferred fields copied from the line), then each aggregated value as a whole
// number, 4 bytes each (whole_case_bytes in all); false for a case whose numeric ID field or
// aggregated value holds no number, which the pass reads itself.
CaseWork whole_case_work(const AggregState& s, Workspace& W);
int32_t whole_case_bytes(const AggregState& s);

// Writes and reads back one finished group on the work unit; read false at its end.
void write_group(const AggregState& s);
bool read_group(AggregState& s);

}  // namespace korva::aggreg

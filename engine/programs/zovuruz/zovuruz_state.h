// State of one ZOVURUZ step: the run-control record the parameters fill (DSCTL), the grouped
// cases the analyses read (the program's own work files, kept in memory: every REAL exact and
// all analysis values), and the output records that become the output dataset. Written by
// DSPARM (the controls), DSDATA (cases, counts, output records) and the analyses (assigned
// groups and scores). Nothing outside ZOVURUZ touches it.
#pragma once

#include <array>
#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/program_frame.h"

namespace korva::zovuruz {

// Limits of the job language.
inline constexpr int32_t kNotGiven = -999999;     // an integer parameter left out
inline constexpr int32_t kMaxGroups = 20;         // GR01 ... GR20
inline constexpr int32_t kMaxAnalysis = 1000;     // VARS entries
inline constexpr int32_t kMaxTransferred = 99;    // TRAN entries
inline constexpr int32_t kDefaultMemo = 20000;    // words of each work array without MEMO
// Missing-data codes of the output variables: two groups, more groups.
inline constexpr float kTwoGroupMissing = 99.0f;
inline constexpr float kMultiMissing = 999.9999f;

// MDVA codes.
enum MissingCodes : int32_t { kMd1Only = 1, kMd2Only = 2, kBothCodes = 3, kNoCodes = 4 };
// Sample types as the output dataset holds them.
enum Sample : int32_t { kBasic = 1, kTest = 2, kAnonymous = 3 };

// A code (high not given) or the half-open range low <= v < high of a sample or group.
struct Definition {
    int32_t low = kNotGiven;
    int32_t high = kNotGiven;
    bool given() const { return low != kNotGiven; }
    bool single() const { return high == kNotGiven; }
};

// DSCTL: the run controls, filled once by DSPARM.
struct DsctlRecord {
    program::RunTitle title;
    int32_t filter = 0;                // compiled INCLUDE/EXCLUDE filter, 0 none
    FixedText<4> input_suffix;         // INFI, "IN  "
    FixedText<4> output_suffix;        // OUTF, "OUT "; only with WRIT=DATA
    int32_t case_limit = kNotGiven;    // MAXC: negative all cases, 0 dictionary only
    int32_t bad_data = 1;              // BADD
    int32_t md_code = kBothCodes;      // MDVA
    bool md_sample = false, md_group = false, md_analysis = false;  // MDHA
    int32_t dict_listing = 0;          // 0 none, 1 DICT, 2 CDIC
    int32_t out_dict_listing = 0;      // 0 none, 1 OUTD, 2 OUTC (only with WRIT=DATA)
    bool write = false;                // WRIT=DATA
    bool print_data = false;           // PRIN=DATA
    bool print_groups = false;         // PRIN=GROU
    int32_t weight_var = 0;            // WEIG, 0 none
    int32_t id_var = 0;                // IDVA, 0 none
    int32_t sample_var = 0;            // SAVA, 0 none
    Definition basic, test, anonymous; // BASA, TESA, ANSA
    int32_t group_var = 0;             // GRVA
    int32_t ng = 0;                    // groups, 2..20 after the checks
    std::array<Definition, kMaxGroups> groups{};
    std::array<std::string, kMaxGroups> labels{};  // "GRnn" of the defining keyword
    int32_t step_limit = 0;            // STEP, at most NVAR
    int32_t nvar = 0;                  // analysis variables
    int32_t ntot = 0;                  // read-list entries up to the last analysis variable
    std::vector<int16_t> vlst;         // read list: weight, ID, sample, group, analysis, extra
    int32_t ntran = 0;                 // transferred variables
    std::vector<int32_t> tlst;         // their read-list positions (from 1)
    int32_t nextra = 0;                // transfer-only entries after NTOT
    int32_t memo = kDefaultMemo;       // words of each work array

    // Read-list positions (from 1) of the optional variables, 0 when not given.
    int32_t weight_position() const { return weight_var != 0 ? 1 : 0; }
    int32_t id_position() const { return id_var != 0 ? 1 + int32_t(weight_var != 0) : 0; }
    int32_t sample_position() const {
        return sample_var != 0 ? 1 + int32_t(weight_var != 0) + int32_t(id_var != 0) : 0;
    }
    int32_t group_position() const {
        return 1 + int32_t(weight_var != 0) + int32_t(id_var != 0) + int32_t(sample_var != 0);
    }
    int32_t first_analysis() const { return group_position() + 1; }
    float output_missing() const { return ng == 2 ? kTwoGroupMissing : kMultiMissing; }
    int32_t output_words() const { return ntran + 5; }
};

// The grouped cases in the order the analyses read them: the basic cases of group 1 .. NG,
// the test cases of group 1 .. NG, then the anonymous cases in reading order.
class GroupedCases {
public:
    void start(int32_t nvar) {
        nvar_ = nvar;
        seq_.clear();
        id_.clear();
        x_.clear();
        w_.clear();
    }
    void add(int32_t seq, std::string_view id, std::span<const float> x, float w) {
        seq_.push_back(seq);
        id_.emplace_back(id);
        x_.insert(x_.end(), x.begin(), x.end());
        w_.push_back(w);
    }
    int32_t count() const { return int32_t(seq_.size()); }
    // Record i from 0.
    int32_t seq(int32_t i) const { return seq_[size_t(i)]; }
    const std::string& id(int32_t i) const { return id_[size_t(i)]; }
    std::span<const float> x(int32_t i) const {
        return {x_.data() + size_t(i) * size_t(nvar_), size_t(nvar_)};
    }
    float w(int32_t i) const { return w_[size_t(i)]; }

private:
    int32_t nvar_ = 0;
    std::vector<int32_t> seq_;
    std::vector<std::string> id_;
    std::vector<float> x_, w_;
};

// A block of grouped records: first record (from 0) and count.
struct Block {
    int32_t first = 0;
    int32_t count = 0;
};

struct ZovuruzRun {
    DsctlRecord ctl;

    // Dataset.
    int32_t dataset = 0;
    bool dataset_open = false;
    bool output_open = false;         // the output data file is open
    std::vector<float> md1, md2;      // per read-list position, working form

    // Counts: accepted per sample (NB, NT, NA), grouped per sample and group.
    int32_t nb = 0, nt = 0, na = 0;
    std::array<int32_t, kMaxGroups> basic_counts{}, test_counts{};
    GroupedCases cases;
    std::vector<std::string> var_labels;  // DSLAB: variable numbers in 4 characters

    // Output records (the keyed work file of the output dataset), one per accepted case by
    // sequence number, and the exact values of the numeric transferred variables.
    std::vector<float> out_records;
    std::vector<std::optional<double>> copied;
    int32_t scores_outside = 0;  // scores the output field cannot hold

    std::span<float> out_record(int32_t seq) {
        return {out_records.data() + size_t(seq - 1) * size_t(ctl.output_words()),
                size_t(ctl.output_words())};
    }
    // Blocks of the grouped records.
    Block basic_block(int32_t g) const;   // g from 1
    Block test_block(int32_t g) const;
    Block all_basic() const { return {0, nb}; }
    Block all_test() const { return {nb, nt}; }
    Block anonymous_block() const { return {nb + nt, na}; }
    // Sets field k (0 original group, 1 assigned group, 2 sample, 3 and 4 the scores) of the
    // output record of grouped record i.
    void set_output(int32_t i, int32_t k, float value) {
        if (ctl.write) out_record(cases.seq(i))[size_t(ctl.ntran + k)] = value;
    }
};

// Phases; each result is 0 done, 1 failed (its messages printed).
int32_t DSPARM(ZovuruzRun& s);
int32_t DSDATA(ZovuruzRun& s, Workspace& W);
int32_t DSTWO(ZovuruzRun& s, Workspace& W);
int32_t DSMULT(ZovuruzRun& s, Workspace& W);
// The output dataset: declared and its dictionary written in the data pass; its cases written
// at the end of a successful analysis; closed with the input dataset on every path.
int32_t start_output(ZovuruzRun& s, Workspace& W);
int32_t write_output(ZovuruzRun& s);
void close_datasets(ZovuruzRun& s, Workspace& W);

// True when the two definitions share no value.
bool DSDISJ(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2);
// True when the definition is a code or a range with high > low.
bool DSRNGV(int32_t lo, int32_t hi);
// 1 when value is missing under the MDVA code and the two codes, else 0.
int32_t DSMISS(int32_t code, float value, float md1, float md2);
// 1 when value lies outside the definition, 0 inside.
int32_t DSNOTM(float value, int32_t low, int32_t high, bool single);

// Listing helpers: message number written with items; a format of the program's own; message
// number in an error block of level 2 (result 1) or a warning block; a section of level 3.
void show(int32_t number, std::initializer_list<FormatValue> items = {});
void show_values(int32_t number, std::span<const FormatValue> items);
void print_layout(std::string_view format, std::initializer_list<FormatValue> values = {});
void print_values(std::string_view format, std::span<const FormatValue> values);
int32_t fail(int32_t number, std::initializer_list<FormatValue> items = {});
void warn(int32_t number, std::initializer_list<FormatValue> items = {});
void open_section(int32_t number);
// Message number with the first 20 labels, the others 20 a line under them.
void show_labels(int32_t number, std::span<const FormatValue> labels);

}  // namespace korva::zovuruz

// State of one VIZODU step: the run parameters and the tables of the work array
// (SRCWRK), typed, laid out anew by every run; the code blocks, group and split records the
// phases hand to one another; and the phases' entry points. Nothing outside VIZODU touches it.
// Written by SRCPAR (parameters, tables), SRCDAT (record layout, group 1), SRCTRE and SRCAPL
// (groups, splits, work files).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"

namespace korva::vizodu {

// Limits of the statements and of the fixed work array.
inline constexpr int64_t kWorkCells = 6300;       // 8-byte cells of SRCWRK
inline constexpr int32_t kMaxPredictors = 200;    // SPRED capacity
inline constexpr int32_t kCodeCapacity = 400;     // SCODES cells; at most 399 used
inline constexpr int32_t kListCodes = 32;         // codes of a CODE list, a split record, keys
inline constexpr int32_t kMaxDependents = 32;     // DEPV values
inline constexpr int32_t kMaxVarsList = 100;      // VARS values of one predictor statement
inline constexpr int32_t kMaxGroupsDefined = 99;  // open-group list of the split statements
inline constexpr int32_t kSplitWords = 24;        // words of a split record
inline constexpr int32_t kSplitStatementBytes = 92;
inline constexpr int32_t kEndOfCodes = 99;        // ends a CODE list
inline constexpr int32_t kDefaultCodes = 10;      // codes 0..9 when CODE is not given
inline constexpr int32_t kNoRank = 1500000000;    // best rank before any predictor qualifies

// Work units: opened by number, each on the file its FTnn definition gives it.
inline constexpr int32_t kSplitUnit = 7;
inline constexpr int32_t kCaseVectorUnit = 10;
inline constexpr std::string_view kCasesName = "ISR01   ";
inline constexpr std::string_view kGroupsName = "ISR02   ";
inline constexpr std::string_view kSecondGroupsName = "ISR03   ";

enum Analysis : int32_t { kMean = 1, kRegr = 2, kChi = 4 };
enum PredictorType : int32_t { kMonotonic = 1, kFree = 2, kSelect = 3 };

// One predictor (SPRED record): six 16-bit fields.
struct Predictor {
    int32_t rank = 1;           // 0..9; 0 searched but never chosen
    int32_t position = 0;       // position of its variable in SVARS (from 1)
    int32_t offset = 0;         // its codes are SCODES(offset + 1 .. offset + count)
    int32_t count = 0;          // number of codes
    int32_t type = kMonotonic;  // PredictorType
    int32_t half = 0;           // its half-word in the case record (from 1), set by the data pass
};

// A split (SPLREC, an SFINAL record, or the first 23 words of a split statement).
struct SplitRecord {
    int32_t group = 0;      // group split
    int32_t first = 0;      // first new group: the first m codes
    int32_t second = 0;     // second new group: the other codes
    int32_t chosen = 0;     // group loaded for the next search (0 none)
    int32_t predictor = 0;  // index in SPRED (from 1)
    int32_t m = 0;          // codes of the first new group
    int32_t n = 0;          // code indexes listed
    std::array<int32_t, kListCodes> codes{};  // SCODES indexes (from 1); [0] is list position 1
    float gain = 0;
};

// The code blocks of one group (SSTAT, SSTAT2): blocks 0..NPCODE of NSTAT1 cells; cell 0 the
// case count, cells 1 .. NSTAT1-1 doubles.
struct CodeBlocks {
    int32_t cells = 0;  // NSTAT1
    std::vector<int32_t> count;
    std::vector<double> sums;  // block b cell c (1 .. cells-1) at b * cells + c

    void reset(int32_t blocks, int32_t nstat1) {
        cells = nstat1;
        count.assign(size_t(blocks), 0);
        sums.assign(size_t(blocks) * size_t(nstat1), 0.0);
    }
    void clear() {
        std::fill(count.begin(), count.end(), 0);
        std::fill(sums.begin(), sums.end(), 0.0);
    }
    int32_t blocks() const { return int32_t(count.size()); }
    double& at(int32_t block, int32_t cell) { return sums[size_t(block) * size_t(cells) + size_t(cell)]; }
    double at(int32_t block, int32_t cell) const {
        return sums[size_t(block) * size_t(cells) + size_t(cell)];
    }
};

// Statistics of a group: the case count, words 2 .. NSTAT2-1 and the status word. As SGRP
// records they hold 4-byte reals; as PSTAT, LSTAT and RSTAT doubles.
template <typename Real>
struct GroupStats {
    int32_t count = 0;
    std::vector<Real> word;  // word[k], k = 2 .. NSTAT2-1 (0 and 1 unused)
    int32_t status = 0;      // 0 open, t > 0 split by split t, -1 no admissible split
};
using GroupRecord = GroupStats<float>;
using SubgroupStats = GroupStats<double>;

// Drop counters of the data pass.
struct DropCounts {
    int32_t weight = 0, dependent = 0, covariate = 0, code = 0;
    int32_t total() const { return weight + dependent + covariate + code; }
};

// The run: parameters, tables and counters.
struct Run {
    // Parameters (SRCPAR).
    program::RunTitle title;
    int32_t filter = 0;
    FixedText<4> input_suffix, output_suffix;
    int32_t dataset = 0;  // descriptor index once open
    bool dataset_open = false;
    int32_t dictionary_listing = 0;  // 0 none, 1 DICT, 2 CDIC
    int32_t bad_data = 1;
    int32_t trace = 0;   // 0 none, 1 TRAC, 2 FULL
    int32_t tables = 0;  // 0 none, 1 FIRS, 2 FINA, 3 both, 4 TABL
    int32_t tree = 0;
    int32_t ndep = 0;
    int32_t icova = 0, iweig = 0, iidva = 0;  // positions in SVARS; iidva then the ID word
    int32_t max_cases = -9999999;
    int32_t analysis = kMean;
    int32_t ngpre = 0;
    double explained = 0;  // EXPLFR: EXPL/100, then the absolute least gain
    float expl_percent = 0.8f;
    float symm_percent = 0;
    float outd = 5.0f;
    int32_t min_cases = 25;
    int64_t min_cases2 = 50;  // twice MINC, which may be any 32-bit value
    int32_t max_splits = 25;
    int32_t nout = 0;
    int32_t write = 0;  // WRTOPT
    double symmetry = 0;  // SYMMFR
    double outlier_distance = 0;  // OUTDST
    int32_t id_type = 0, id_width = 0;

    // Tables.
    std::vector<int32_t> vars;  // SVARS, 16-bit variable numbers
    std::vector<Predictor> predictors;  // SPRED, sorted by rank then position
    std::vector<int32_t> codes;  // SCODES(1 ..), [0] unused
    int32_t ncat = 0;
    int32_t ncode = 0, npcode = 0;
    int32_t reclen = 0, nstat1 = 0, nstat2 = 0;
    int64_t statsz = 0, idxblk = 0;
    std::vector<std::string> names;  // 24-character names of the requested variables
    // CLABEL: 16 characters per SCODES entry, entry i from (i - 1) * 16 (final summary).
    std::string code_labels;

    // Tree.
    int32_t ncases = 0;
    int32_t nsplit = 0, ngroup = 0;
    SplitRecord split;  // SPLREC
    SubgroupStats parent, left, right;  // PSTAT, LSTAT, RSTAT
    std::vector<GroupRecord> groups;  // SGRP, [0] unused
    std::vector<SplitRecord> finals;  // SFINAL, [0] unused
    std::vector<float> percents;  // SPCTAB, (g - 1) * NPRED + k
    CodeBlocks stat, stat2;  // SSTAT, SSTAT2
    std::vector<int16_t> case_groups;  // SCIDX: one block of group numbers
    // Group files: the one written last is read by the next application.
    std::string_view last_written = kGroupsName;
    // The previous step made a split that is not carried out yet (its gain may be 0).
    bool split_pending = false;
    // Running sums of the first new group between incremental evaluations.
    int32_t running_count = 0;
    std::vector<double> running;

    int32_t npred() const { return int32_t(predictors.size()); }
    int32_t nvar() const { return int32_t(vars.size()); }
    int32_t variation_word() const { return nstat2 - 1; }
    float variation(int32_t g) const { return groups[size_t(g)].word[size_t(nstat2 - 1)]; }
    float& percent(int32_t g, int32_t k) {
        return percents[size_t(g - 1) * size_t(npred()) + size_t(k - 1)];
    }
};

// Cell layout of the work array as the checks see it: the first free cell after each table.
struct WorkLayout {
    int64_t after_scidx = 0;     // after SVARS, SPRED, SCODES, SSTAT, SGRP, SCASE, SCIDX
    int64_t case_vector = 0;     // first cell of the case vector
    int64_t after_sstat2 = 0;    // after SSTAT2
    int64_t spctab = 0;          // first cell of SPCTAB
    int64_t sfinal = 0;          // first cell of SFINAL
    int64_t scase = 0;           // first cell of SCASE
};
// The layout of the run's tables in 64-bit cell arithmetic.
WorkLayout work_layout(const Run& s);
// Space checks 1-4: true when the tables fit.
bool data_pass_fits(const WorkLayout& w);
bool tree_fits(const WorkLayout& w);
bool labels_fit(const WorkLayout& w, const Run& s);
bool output_fits(const WorkLayout& w, const Run& s);

// Phases. Results: 0 done, 1 failed (reported), SRCPAR also 2 (MAXC=0).
int32_t SRCPAR(Run& s, Workspace& W);
int32_t SRCDAT(Run& s, Workspace& W);
int32_t SRCTRE(Run& s);
// SRCSUM: the final summary; 1 when no split was made or the sample has no variation.
int32_t SRCSUM(Run& s, Workspace& W);
// SRCGTB: the group tables; 1 when the group file cannot be read (reported).
int32_t SRCGTB(Run& s);
// SRCDGM: the tree listing.
void SRCDGM(const Run& s);
// SRCOUT: the output dataset; 1 failed (reported).
int32_t SRCOUT(Run& s, Workspace& W);
// SRCSET: completes the working layout, keeping preset positions further on; length OUT.
void SRCSET(int32_t dataset, int32_t& length, Workspace& W);

// Listing helpers (messages go through program_frame.h's show and fail).
void print_layout(std::string_view format, std::initializer_list<FormatValue> items);
// An error line: prefix (may be empty) and the text of message number, in an error block.
int32_t fail_prefixed(std::string_view prefix, int32_t number);
void print_prefixed(std::string_view prefix, int32_t number);
// The 32-character predictor text: identifier (VARID) and 24-character name of SVARS entry.
std::string variable_text(const Run& s, int32_t svars_position);
// The identifier of a variable number (V12) as text.
std::string identifier(int32_t number);
// Prints text(1..n) through SKIPCC.
void skip_print(const std::string& line);
// Prints the line with every run of blanks reduced to one (SQZRUN).
void print_squeezed(std::string line);
// The print line of a message format with its items, blank-padded to the 160 columns.
std::string message_line(int32_t number, std::initializer_list<FormatValue> items = {});
// Prints line followed by one blank and the values separated by one blank; when that passes
// column 80 the rest continues on one more line, aligned under the first value.
void print_with_codes(std::string line, std::span<const int32_t> values);

}  // namespace korva::vizodu

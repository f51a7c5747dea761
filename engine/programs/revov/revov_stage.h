// The classification stage of REVOV: its shared data (the column space, the groups, the case
// files and trails it hands from routine to routine, the label history) and its routines: the
// initial statistics and configuration (TYINIT), the case reader (TYCASE), the incremental
// initial classification, the reallocation passes (TYREAL) and the driver (TYALOC, TYCLAS).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/programs/revov/revov_columns.h"
#include "engine/programs/revov/revov_state.h"

namespace korva::revov {

// A record of an assignment trail: the case's number in the pass order and its group or label.
// The classify-only mode's long records carry the case fields and costs as well.
struct TrailRecord {
    int32_t ncread = 0;
    int32_t label = 0;
    int32_t sequence = 0;
    int32_t delivery = 0;
    float weight = 0;
    std::vector<float> costs;
};

inline TrailRecord trail_record(int32_t ncread, int32_t label) {
    TrailRecord r;
    r.ncread = ncread;
    r.label = label;
    return r;
}

// A work file of records written in order and read back from its start.
template <typename Record>
struct WorkUnit {
    std::vector<Record> records;
    size_t cursor = 0;
    void rewind() { cursor = 0; }
    void rewrite() {
        records.clear();
        cursor = 0;
    }
    void write(Record r) { records.push_back(std::move(r)); }
    const Record* read() { return cursor < records.size() ? &records[cursor++] : nullptr; }
};

// Which settings of the set-up records the stage uses, and its printing choices.
struct StageSettings {
    int32_t init = kStep;
    int32_t sval = 0;
    int32_t iter = 5;
    bool writ_data = false, writ_conf = false;
    bool prin_init = false;
    bool prin_tabl = false;
    int32_t seed = kDefaultSeed;
    int32_t regr = 1;
    std::string key_name;
    std::vector<std::string> group_labels;
};

struct Stage {
    StageSettings set;
    ColumnSpace c;
    GroupTable groups;
    int32_t inig = 0;  // groups of the start
    int32_t nval = 0;  // values per case record
    int32_t naql = 0, npql = 0;

    // Initial statistics.
    float totw = 0;
    int32_t ncases = 0;
    int32_t first_pass_cases = 0;
    std::vector<int32_t> drawn;
    std::vector<float> initial_sds;

    // Case files: first pass (unit 10), second pass (unit 12), case copy (unit 17).
    WorkUnit<CaseRecord> unit10, unit12, unit17;
    // Assignment records: unit 14, and unit 10 as the second pass's output.
    WorkUnit<CaseAssignment> unit14, unit10_out;
    // The trail the next pass reads and the one it writes.
    WorkUnit<TrailRecord> trail_in, trail_out;

    // Case reading state.
    int32_t counter = 0;  // iteration counter: 0 in the incremental pass
    int32_t phase = 2;
    int32_t ncread = 0;
    bool eof = false;
    std::vector<float> rawv, casev;
    CaseRecord current;

    // Label history: PARENT and FINAL of every label given, from label 1.
    bool history_on = false;
    std::vector<int32_t> parent, final_group;

    ConfigurationStore* config = nullptr;
    // The configuration INIT=INCO starts from: rows of group means, each of config_columns
    // values (the first inig taken).
    std::vector<std::vector<float>> config_rows;

    // Reallocation: quality of every measured partition, from the partition handed over.
    std::vector<float> quality;
    float totw0 = 0;  // classify-only mode: the weight of the cases before any was dropped

    // The group of a recorded label through the history.
    int32_t translate(int32_t label) const;
};

// Initial statistics, case files and initial configuration from the prepared cases (the
// INCO configuration from config_rows). Result 1 on failure (message printed).
int32_t TYINIT(Stage& s, const PreparedCases& p);
// Next uniform number of the multiplicative generator; seed OUT: the next seed.
float TYRAND(int32_t& seed);
// Reads the next case of the pass into current, rawv and casev; sets eof at the end.
void TYCASE(Stage& s, int32_t pass);
// The incremental initial classification into inig groups.
void incremental_classification(Stage& s);
// The reallocation passes; result 1 on failure (message printed).
int32_t TYREAL(Stage& s);

}  // namespace korva::revov

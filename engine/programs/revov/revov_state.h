// State of one REVOV step: the parameters the first stage reads (Parameters, the variable
// lists), the prepared case file the data pass hands to the classification stage, the results
// work file that stage hands to the results stage, and the assignment records of the cases.
// The program's work units live here in memory: each is written once in order and read back
// from its start.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/common_keywords.h"

namespace korva::revov {

// Limits of the job language and of the stored files.
inline constexpr int32_t kMaxGroups = 30;       // INIG, the key's codes, groups of a pass
inline constexpr int32_t kMaxListed = 500;      // variables of the four lists, weight and key
inline constexpr int32_t kMaxColumns = 500;     // profile columns of the prepared case file
inline constexpr int32_t kMaxCategories = 999;  // categories of one qualitative variable
inline constexpr int32_t kLevels = 20;          // LEVE values given
inline constexpr int32_t kMaxTransferred = 99;  // TRAN values
inline constexpr int32_t kNameChars = 24;
inline constexpr int32_t kShortChars = 12;      // qualitative name part and code label
inline constexpr int32_t kDefaultSeed = 23743;
inline constexpr float kEps = 0.00001f;
inline constexpr float kPassiveWeight = 1.0e-10f;

enum Init : int32_t { kStep = 0, kRand = 1, kKey = 2, kInco = 3 };
enum Distance : int32_t { kCity = 1, kEucl = 2, kChi = 3 };
enum MissingHandling : int32_t { kQual = 1, kQuan = 2, kAll = 3 };
enum MissingCodes : int32_t { kBoth = 1, kMd1 = 2, kMd2 = 3, kNone = 4 };

// The parameters of the run (the LEVE values, the lists and the other settings).
struct Parameters {
    program::RunTitle title;
    int32_t filter = 0;
    FixedText<4> infi, outf;
    int32_t bad_data = 1;
    int32_t md_handling = kAll;
    int32_t md_codes = kBoth;
    int32_t inig = 0, fing = 1;
    int32_t weight = 0;       // weight variable, 0 none
    int32_t key = 0;          // key variable of INIT=KEY
    bool redu = false;
    int32_t iter = 5;
    int32_t init = kStep;
    int32_t step = 5, ncas = 0;
    std::array<int32_t, kLevels> levels{};
    bool writ_data = false, writ_conf = false;
    int32_t dtyp = kCity;
    int32_t regr = 1;
    int32_t maxb = 3520;
    int32_t idva = 0;
    int32_t maxc = program::kEveryCase;
    bool prin_grap = false, prin_rowp = false, prin_dist = false, prin_init = false,
         prin_tabl = false;
    int32_t dict_print = 0;      // 2 CDIC, 1 DICT, 0 none
    bool out_dict_print = false;  // OUTD or OUTC
    // Weight, key, AQNT, PQNT, AQLT, PQLT.
    std::vector<int16_t> vlist;
    int32_t n_aqnt = 0, n_pqnt = 0, n_aqlt = 0, n_pqlt = 0;
    std::vector<int16_t> olist;  // TYOLST: IDVA, then the transferred variables

    int32_t special() const { return (weight != 0 ? 1 : 0) + key_flag(); }
    int32_t key_flag() const { return init == kKey && key != 0 ? 1 : 0; }
    int32_t nqn() const { return n_aqnt + n_pqnt; }
    int32_t nql() const { return n_aqlt + n_pqlt; }
    // The start value: STEP, NCAS, 1 for INCO, 0 for KEY.
    int32_t start_value() const {
        return init == kStep ? step : init == kRand ? ncas : init == kInco ? 1 : 0;
    }
};

// One case of the prepared case file or of the stage's case files: its sequence number among
// the accepted cases, its delivery number (the number of its case among those read from the
// data file, which a second opening of the dataset reads at the same number whatever cases
// BADD=SKIP passes over), its weight and its analysis values (key, quantitative values,
// category codes).
struct CaseRecord {
    int32_t sequence = 0;
    int32_t delivery = 0;
    float weight = 1;
    std::vector<float> values;
};

// Items of the 22-value set-up record, by their position from 1.
enum SetupItem : int32_t {
    sNqn = 1, sNaql, sNpql, sGroups, sFinal, sShow, sOne7, sOne8, sWritData, sZero10, sWeights,
    sZero12, sStart, sIdentifiers, sNlev, sPct, sGrap, sFingUser, sRowp, sDist, sIter, sInit
};

// The prepared case file (unit 11).
struct PreparedCases {
    program::RunTitle title;
    int32_t sflag = 2;  // 1 standardise (REDU), 2 not
    std::array<int32_t, 23> setup{};  // [1..22]
    std::vector<int32_t> levels;
    std::vector<int32_t> ncat;        // per qualitative variable, active ones first
    std::vector<float> weights;       // W(1..NACT)
    std::vector<std::string> names;   // 24 characters per column, all NCOL columns
    std::vector<CaseRecord> cases;
    int32_t item(SetupItem i) const { return setup[size_t(i)]; }
};

// What the data pass leaves beside the case file.
struct PreparedRun {
    int32_t ng = 0;              // INIG, or the number of key groups
    bool tree = false;           // the final number of groups differs from the initial one
    int32_t seed = kDefaultSeed;
    std::string key_name;                  // 24 characters
    std::vector<std::string> group_labels;  // key group labels, 24 characters, from group 1
};

// One group's profile record of the results work file.
struct GroupProfile {
    int32_t group = 0;
    float share = 0;  // per mille of the total case weight
    std::vector<float> means;  // working scale
    std::vector<float> sdevs;  // scale of the data
};

// The results work file (unit 13) as the classification stage writes it.
struct ResultsFile {
    std::vector<int32_t> header;
    bool levels_asked = false;  // the header's levels are LEVE's, not the default ones
    std::vector<int32_t> ncat;
    std::vector<float> weights;       // NTOT
    std::vector<std::string> labels;  // NTOT, 24 characters
    std::vector<float> initial_sds;   // NTOT, before zeros become 1.0
    std::vector<GroupProfile> groups;
};

// One final classification of a case as the output dataset receives it.
struct CaseAssignment {
    int32_t sequence = 0;
    int32_t delivery = 0;
    float weight = 0;
    int32_t group = 0;
    std::vector<float> costs;
};

// Receives the cases' classifications in sequence order (the output dataset writer).
using CaseOutput = std::function<void(const CaseAssignment&)>;

// The configuration rows the classification stage stores for the configuration file.
struct ConfigurationStore {
    bool stored = false;
    int32_t nr = 0, nc = 0;
    std::vector<std::vector<float>> rows;
    std::vector<float> extra;  // per row, the column scale; 1.0 by default
};

}  // namespace korva::revov

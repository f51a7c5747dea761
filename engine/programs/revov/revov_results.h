// The results stage of REVOV: the results work file read back, the column summary, and the
// regrouping from the groups of the classification down to the final number, with the explained
// shares and leading columns of every level (TYRSLT, TYSHAR, TYSELC), the distances and merges of
// the groups (TYDIST, TYMERG), the profile tables and the final charts (TYPROF, TYFINL, TYGRAF).
// The merges and group weights it leaves are what the tree (TYTREE) draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/programs/revov/revov_configuration.h"
#include "engine/programs/revov/revov_state.h"

namespace korva::revov {

// One merge: group index b merged into group index a, their numbers, 1000 x the criterion.
struct MergeRecord {
    int32_t a = 0, b = 0;
    int32_t na = 0, nb = 0;
    int64_t criterion = 0;  // 64-bit: a criterion above about 2.1 million passes 32 bits
};

// What the tree reads when the regrouping is over.
struct TreeInput {
    std::vector<MergeRecord> merges;
    std::vector<int32_t> numbers;  // group number per group index, before the first merge
    std::vector<int32_t> weights;  // per mille of the total weight, truncated
};

// The stage's arrays, group table, level history and merge records; indexes from 1.
struct Regrouping {
    // From the header record.
    int32_t nvar = 0, navar = 0, nqn = 0, finge = 0, fingr = 0, nshow = 0, pct = 80;
    std::vector<int32_t> levels;
    bool graphics = false, rowp = false, distances = false, standardise = false;
    int32_t regr = 1;
    bool regrouping = false;  // FING differs from INIG

    int32_t n = 0, ngc = 0, ntot = 0, nact = 0;
    std::vector<int32_t> vcols, vcoff;
    std::vector<float> rmean, expl, cfrac, wgt, cscale;
    std::vector<std::string> labels;  // 24 characters per column
    std::vector<float> gpdist;        // ngc x ngc
    std::vector<float> gmean, gsdev;  // ntot within group
    std::vector<int32_t> gnum;
    std::vector<float> gwt;           // per mille of the total weight; 0 an empty group
    TreeInput tree;
    std::vector<float> copy_gwt, copy_gmean;  // the group-profile copy of unit 12
    std::vector<float> hall, hact, hsel;      // per level computed
    std::vector<int32_t> nglev;
    std::vector<int32_t> corder, csel0;
    int32_t nne = 0;
    // Whether LEVE gave the levels; a level it asked for that the regrouping did not pass
    // through (its message printed).
    bool levels_asked = false, levels_left_out = false;
    float norm = 1;  // R

    // The closest pairs of the last distances.
    int32_t a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    float c1 = 0, dmin2 = 0;
    bool pairf = false;

    float& mean(int32_t j, int32_t g) { return gmean[size_t(g - 1) * size_t(ntot) + size_t(j - 1)]; }
    float& sdev(int32_t j, int32_t g) { return gsdev[size_t(g - 1) * size_t(ntot) + size_t(j - 1)]; }
    float& pair(int32_t r, int32_t c) { return gpdist[size_t(c - 1) * size_t(ngc) + size_t(r - 1)]; }
    // The scale this stage multiplies or divides by: a stored 0 counts as 1.
    float scale(int32_t j) const {
        const float s = cscale[size_t(j - 1)];
        return s == 0 ? 1.0f : s;
    }
    const std::string& label(int32_t j) const { return labels[size_t(j - 1)]; }
};

struct ResultsSetup {
    int32_t ng = 0;           // the groups of the classification
    bool regrouping = false;  // FING differs from INIG
    ConfigurationWriter* configuration = nullptr;  // WRIT=CONF
};

// TYRALL: the results stage; result 0, or 4 on failure (messages printed). r keeps the tree's
// input and the stage's arrays.
int32_t TYRALL(const ResultsFile& file, const ResultsSetup& setup, Regrouping& r);

// TYSHAR: the explained share of every column for the means and weights given.
void TYSHAR(Regrouping& r, const std::vector<float>& gmean, const std::vector<float>& gwt);
// TYSELC: the columns ordered by share until their weighted share reaches thr.
void TYSELC(Regrouping& r, double thr, int32_t& nsel, float& psel, float& ach);
// TYDIST: the distances and criteria of every pair of non-empty groups, the two closest pairs,
// the distance matrix when print is set. False when no pair exists.
bool TYDIST(Regrouping& r, bool print);
// TYMERG: merges group b into group a with criterion c and prints the merge; result 1 when a
// variance turns negative.
int32_t TYMERG(Regrouping& r, int32_t a, int32_t b, float c);
// TYPROF: the profile table of the current partition.
void TYPROF(Regrouping& r);
// TYFINL: the level charts and the group graphics.
void TYFINL(Regrouping& r, int32_t nsel0);

// The deviation bar of TYGRAF for n steps of 1/20 standard deviation: 110 characters, the axis
// "I" at position 55.
std::string deviation_bar(int32_t n);
// The share bar: INT(10 x + 0.5) stars (0..10), then blanks, 10 characters.
std::string share_bar(float x);

// The spacing lines below each level of the tree (in the order of the merges), at most
// kMaxLevelLines each (scaled tells when the criteria had to be put in proportion to the
// largest rather than the smallest to keep to it).
inline constexpr int32_t kMaxLevelLines = 100;
struct TreeSpacing {
    std::vector<int32_t> lines;
    bool scaled = false;
};
TreeSpacing tree_spacing(const TreeInput& t);

// TYTREE: the tree of the merges, one per final group side by side.
void TYTREE(const TreeInput& t);
// The tree's printed lines after its heading (each with its carriage control).
std::vector<std::string> tree_lines(const TreeInput& t);

}  // namespace korva::revov

// State of one FACTOR step: the parameters and counts of the run, the arrays the
// analyses share (typed vectors), and the program's work files, which the analyses of
// the step hand to one another in memory: the case records (unit 4), the sums record and the
// loadings (unit 5), the coordinates of the cases (unit 3) and of the variables (unit 7).
// Nothing outside FACTOR touches it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/common_keywords.h"

namespace korva::factor {

// Limits of the job language and of the program's array block.
inline constexpr int32_t kMaxVariables = 80;     // principal plus supplementary variables
inline constexpr int32_t kMaxTransferred = 99;   // TRAN entries
inline constexpr int32_t kMaxPlots = 23;         // plot statements
inline constexpr int32_t kMaxAxis = 15;          // highest factor a plot axis may name
inline constexpr int32_t kMaxLabelChars = 4;     // NCHA
inline constexpr int32_t kMaxPages = 9;          // PAGE
inline constexpr int32_t kMaxCount = 99;         // NFAC and NROT as the run hands them over
inline constexpr int32_t kAnalysisKinds = 5;
inline constexpr int32_t kTitleChars = 16;
// Printed for a statistic that cannot be computed.
inline constexpr float kNotComputed = 9.999999e16f;
// Missing-data code of the factor variables of both output datasets.
inline constexpr float kFactorMissing = 99.99999f;

enum Kind : int32_t { kCrsp = 1, kSspr = 2, kNssp = 3, kCova = 4, kCorr = 5 };
// Which variables must be valid for a case to be used.
enum MissingHandling : int32_t { kPrincipalOnly = 1, kNoCheck = 2, kAllVariables = 3 };
// MDVA codes.
enum MissingCodes : int32_t { kBoth = 0, kMd1Only = 1, kMd2Only = 2, kNoCodes = 3 };
// Output request WRIT.
enum Output : int32_t { kNoOutput = 1, kObservations = 2, kVariables = 3, kBothOutputs = 4 };

// One plot request, in the order the parameters give it.
struct PlotRequest {
    int32_t x = 0, y = 0;
    int32_t obsp = 0, varp = 0;  // 0 none, 1 principal, 2 supplementary, 3 both
    int32_t repr = 0;            // 0 COOR, 1 BASV, 2 NORM
    int32_t ncha = 4;
    int32_t ovlp = 2;  // 1 FIRS, 2 LIST, 3 DEN
    int32_t page = 1;
    int32_t form = 0;  // 1 STAN, 0 NONS
    int32_t ansp = 0;  // 0 every analysis, else the kind
    std::array<int32_t, 10> values() const {
        return {x, y, obsp, varp, repr, ncha, ovlp, page, form, ansp};
    }
};

// Fixed-size records of 4-byte words, written in order and read back from the start. They are
// kept in chunks of a fixed number of records, so that a file of every case grows without
// moving what it holds.
class WorkFile {
public:
    void reset(int32_t words) {
        words_ = words;
        count_ = 0;
        chunks_.clear();
    }
    void append(std::span<const float> record) {
        const size_t at = size_t(count_) % kChunkRecords;
        if (at == 0) chunks_.emplace_back(kChunkRecords * size_t(words_));
        std::copy(record.begin(), record.end(), chunks_.back().begin() + long(at * size_t(words_)));
        ++count_;
    }
    int32_t count() const { return count_; }
    std::span<const float> record(int32_t i) const {  // i from 1
        const size_t k = size_t(i - 1);
        return {chunks_[k / kChunkRecords].data() + (k % kChunkRecords) * size_t(words_),
                size_t(words_)};
    }

private:
    static constexpr size_t kChunkRecords = size_t(1) << 16;
    int32_t words_ = 0;
    int32_t count_ = 0;
    std::vector<std::vector<float>> chunks_;
};

// The parameters and counts of the run and its arrays.
struct FactorRun {
    // Parameters.
    program::RunTitle title;
    int32_t filter = 0;
    std::vector<int32_t> vl;  // IDVA, TRAN, PVAR, SVAR, then WEIG (0 when none)
    int32_t ntran = 0, npv = 0, nsv = 0, nv = 0;
    int32_t weight = 0;
    int32_t bad_data = 1;
    int32_t md_codes = kBoth;
    int32_t md_handling = kPrincipalOnly;
    int32_t case_limit = program::kEveryCase;
    FixedText<4> infi, outf, outv, fnam;
    int32_t maxb = 3520;
    int32_t dict_print = 0;      // 2 CDIC, 1 DICT, 0 none
    int32_t out_dict_print = 0;  // 2 OUTC, 1 OUTD, 0 none
    int32_t writ = kNoOutput;
    int32_t nsca = 0;
    bool kaiser = false;
    int32_t vmin = 0;
    int32_t nfac = 0;
    int32_t skip = 0;
    int32_t rot = 0;  // -1 none, 0 Kaiser's count, n > 0 rotate n
    int32_t nrotf = 0;
    int32_t statdata = 0;
    int32_t matr = 0;
    int32_t ofcode = 0;
    int32_t vfcode = 1;
    int32_t plotn = 0;
    std::array<bool, kAnalysisKinds + 1> analyses{};  // by kind, [0] unused
    std::array<std::string, kAnalysisKinds + 1> titles;
    std::string analysis_title;  // 16 characters
    std::vector<PlotRequest> plots;
    bool standard_plots = false;  // the plots are the standard ones, not plot statements
    bool plots_left_out = false;  // a plot asked for was not drawn
    std::vector<int32_t> status;  // per variable of the list after TRAN: 0 principal, 1 supp.

    // Dataset and totals.
    int32_t dataset = 0;
    bool dataset_open = false;
    bool recoded = false;  // a recode program runs on the cases
    int32_t ncase = 0, npcase = 0;
    double tw = 0, gt = 0;
    bool id_alphabetic = false;
    int32_t id_width = 0;
    std::vector<int32_t> reading;      // the distinct variables read, in reading order
    std::vector<int32_t> position;     // per entry of vl, its reading position (from 1)
    std::vector<float> md1, md2;       // per reading position
    int32_t kind = kCrsp;
    int32_t analysis_count = 0;
    int32_t needobs = 0;

    // Per position p (0-based here), principal variables first.
    std::vector<std::string> lab;  // 4 characters
    std::vector<int32_t> order;    // index (from 1) of the variable in the list after TRAN
    std::vector<double> var, sum, meansq, minimum, maximum, sum3, sum4, sumw;
    std::vector<double> valid_counts;  // valid values of each variable, unweighted
    std::vector<double> m;  // NPV x NPV, column-major; eigenvectors after the decomposition
    std::vector<double> eigval;
    double total = 0;
    std::vector<double> scale;  // per position: MEANSQ, VAR or chi-square

    // Work files.
    WorkFile cases;       // unit 4: ids, w, r, X(1..NV)
    WorkFile scores;      // unit 3: id word, Q, b, F(1..NFAC)
    WorkFile variables;   // unit 7: number, SCALE, SUM, coordinates
    // The exact values of the identifying and transferred variables of each case record, as
    // the case reader hands them over (none for a text or a value the recode program set).
    std::vector<std::optional<double>> copied;
    std::vector<double> sums_record;  // unit 5: VAR, MEANSQ, SUM, M as accumulated
    std::vector<double> loadings;     // unit 5, second record: NPV x NFAC, by columns
    int32_t table_lines = 0;         // line counter the two factor tables share

    // Case-record layout on unit 4.
    int32_t id_words() const { return ntran + 1; }
    int32_t case_words() const { return ntran + 3 + nv; }
    // Variable number of position p (0-based).
    int32_t variable_number(int32_t p) const { return vl[size_t(ntran + order[size_t(p)])]; }
    double& at(int32_t i, int32_t j) { return m[size_t(j - 1) * size_t(npv) + size_t(i - 1)]; }
};

// Phases of the run. Each result is 0 done, 1 failed (its message printed).
int32_t FAPARM(FactorRun& s);
int32_t FACOMP(FactorRun& s, Workspace& W);
int32_t FAEIGN(FactorRun& s);
int32_t FASCOR(FactorRun& s, Workspace& W);
int32_t FAOUTO(FactorRun& s, Workspace& W);
int32_t FAOUTV(FactorRun& s, Workspace& W);
void FATABL(FactorRun& s, int32_t table_kind);
// Result 1 when a plot asked for was not drawn (its message printed), else 0.
int32_t FAPLOT(FactorRun& s);
void FAROTA(FactorRun& s);

// Missing-data test of a value against the codes of its reading position.
bool is_missing(const FactorRun& s, float value, int32_t reading_position);
// A format text of the program's own written with values, every record printed.
void print_layout(std::string_view format, std::span<const FormatValue> values);
void print_layout(std::string_view format, std::initializer_list<FormatValue> values = {});
// A section at level named by the message's text (followed by extra).
void open_section(int32_t level, int32_t number, std::string_view extra = {});
// Integer part toward zero of value + 0.5 * sign(value) (sign(0) = +1).
int32_t rounded(double value);
// Integer identifier of a numeric value: integer part of value + 0.1 (- 0.1 when negative).
int32_t identifier_number(float value);

}  // namespace korva::factor

// TYPARM_DATA and TYDATA: REVOV's input dataset opened for the variable list, the
// alphabetic-type checks, the category pass that counts the categories of the key and the
// qualitative variables, and the data pass that writes the prepared case file.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_run.h"

namespace korva::revov {

namespace {

// "   CODE=" and a code (from 1) in at least four digits, zero-filled.
std::string code_label(int32_t code) {
    // Four digits make a text of 12 characters: 7 becomes "   CODE=0007". A code of 10000 or more
    // is not cut and makes the text longer, so the callers pad or cut the result to their own
    // width.
    std::string digits = std::to_string(code);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return "   CODE=" + digits;
}

// Added in whole() before the fraction is cut off, so that a code held a hair too low, such as
// 2.999995, still counts as 3 and not as 2.
constexpr float kCountNudge = 0.00001f;

// The cases of the open dataset, one at a time, as the REAL values of the list's positions.
class CaseValues {
public:
    // The workspace is kept by reference and must outlive this object.
    CaseValues(int32_t dataset, int32_t count, Workspace& W) : dataset_(dataset), W_(W) {
        int32_t length = 0;
        for (int32_t k = 1; k <= count; ++k) {
            locations_.push_back(WRKLOC(dataset, W, k));
            // Locations are byte positions from 1 and a value takes four bytes: one at 5 covers
            // bytes 5 to 8, so the record must be at least 5 + 3 = 8 long.
            length = std::max(length, locations_.back() + 3);
        }
        record_.assign(size_t(std::max(length, 4)), ' ');
        values_.assign(size_t(count), 0.0f);
    }
    // 0 a case, 1 end of data, above 1 failure.
    int32_t read() {
        int32_t status = 0;
        RDCASE(dataset_, TextRef(record_.data(), int32_t(record_.size())), status, W_);
        // Values are taken over only after a good read; at the end of data or on failure the
        // previous case's values stay in place, so the status must be tested before they are used.
        if (status == 0)
            for (size_t k = 0; k < locations_.size(); ++k)
                values_[k] = load_f32(record_.data() + locations_[k] - 1);
        return status;
    }
    float operator[](int32_t k) const { return values_[size_t(k)]; }  // position from 0

private:
    int32_t dataset_;
    Workspace& W_;
    std::vector<int32_t> locations_;
    std::vector<char> record_;
    std::vector<float> values_;
};

// Where each kind of variable lies in the variable list, whose order is weight, key, quantitative,
// qualitative. The weight and the key take a place only when given: with both and three
// quantitative variables the weight is at 0, the key at 1, the quantitative ones start at 2 and
// the qualitative ones at 5.
struct Positions {
    int32_t weight = -1, key = -1;  // from 0, -1 none
    int32_t quantitative = 0, nqn = 0, qualitative = 0, nql = 0;
    explicit Positions(const Parameters& p) {
        int32_t at = 0;
        if (p.weight != 0) weight = at++;
        if (p.key_flag() != 0) key = at++;
        quantitative = at;
        nqn = p.nqn();
        qualitative = at + nqn;
        nql = p.nql();
    }
};

// The first code is matched exactly, while the second is a bound whose sign gives its direction:
// with 9, values of 9 and above are missing, with -1, values of -1 and below. md_codes chooses
// which of the two tests count.
bool is_missing(const Parameters& p, const DataSetup& d, float v, int32_t k) {
    const bool first = p.md_codes == kBoth || p.md_codes == kMd1;
    const bool second = p.md_codes == kBoth || p.md_codes == kMd2;
    const float md2 = d.md2[size_t(k)];
    if (first && v == d.md1[size_t(k)]) return true;
    return second && ((md2 >= 0 && v >= md2) || (md2 < 0 && v <= md2));
}

bool bad_weight(const DataSetup& d, float w, int32_t k) {
    const float md2 = d.md2[size_t(k)];
    // Written as !(w > 0) so that a NaN is refused along with zero and negative weights. Both
    // missing-data codes are tested here whatever md_codes says.
    return !(w > 0) || w == d.md1[size_t(k)] || (md2 >= 0 && w >= md2) || (md2 < 0 && w <= md2);
}

bool quantitative_missing(const Parameters& p, const DataSetup& d, const Positions& at,
                          const CaseValues& c) {
    // Quantitative values can reject a case only under these two settings; one missing value is
    // then enough.
    if (!(p.md_handling == kQuan || (p.md_handling == kAll && at.nqn > 0))) return false;
    for (int32_t k = at.quantitative; k < at.quantitative + at.nqn; ++k)
        if (is_missing(p, d, c[k], k)) return true;
    return false;
}

// A maxc of 0 or less sets no limit here, but both passes skip their reading loop when it is 0, so
// in effect 0 reads nothing and a negative value reads to the end. The count includes rejected
// cases.
bool under_limit(const Parameters& p, int32_t read) { return p.maxc <= 0 || read < p.maxc; }

// The next case: 0 read, 1 end of data, above 1 a read failure, after which the dataset is
// closed.
int32_t next_case(CaseValues& c, DataSetup& d, Workspace& W) {
    const int32_t status = c.read();
    // A failed read closes the dataset for good and clears d.open, so callers only have to return.
    // At the end of data it stays open, because the callers still have to finish with it.
    if (status > 1) {
        CLSDS(d.dataset, 1, W);
        d.open = false;
    }
    return status;
}

// The category pass: the largest code of the key and of each qualitative variable.
int32_t category_pass(const Parameters& p, DataSetup& d, const Positions& at, Workspace& W) {
    const int32_t nvl = int32_t(p.vlist.size());
    d.cmax.assign(size_t(nvl), 0.0f);
    // Starts below the codes expected in the data: missing-data codes 9 and 99 give -99, so the
    // first valid code replaces it. A value that stays negative shows that no valid code has been
    // met.
    for (int32_t k = 0; k < nvl; ++k) d.cmax[size_t(k)] = -std::max(d.md1[size_t(k)], d.md2[size_t(k)]);
    if (p.maxc != 0) {
        CaseValues c(d.dataset, nvl, W);
        int32_t read = 0, kept = 0;
        const bool test_qualitative =
            p.md_handling == kQual || (p.md_handling == kAll && p.md_codes != kNone);
        while (under_limit(p, read)) {
            const int32_t status = next_case(c, d, W);
            if (status == 1) break;
            if (status > 1) return 1;
            ++read;
            // These two rejections match those of TYDATA, so the largest codes come from the same
            // cases that are written later.
            if (quantitative_missing(p, d, at, c)) continue;
            if (at.weight >= 0 && bad_weight(d, c[at.weight], at.weight)) continue;
            ++kept;
            if (at.key >= 0) d.cmax[size_t(at.key)] = std::max(d.cmax[size_t(at.key)], c[at.key]);
            for (int32_t k = at.qualitative; k < at.qualitative + at.nql; ++k) {
                if (test_qualitative && is_missing(p, d, c[k], k)) break;
                d.cmax[size_t(k)] = std::max(d.cmax[size_t(k)], c[k]);
            }
            // A qualitative variable still without a valid code after a kept case gets one
            // category, so the negative start value does not reach the category check in
            // TYPARM_DATA.
            for (int32_t k = at.qualitative; k < at.qualitative + at.nql; ++k)
                if (d.cmax[size_t(k)] < 0) d.cmax[size_t(k)] = 1.0f;
        }
        // Without a case the largest codes are still the missing-data bounds they start from:
        // there are no categories to count.
        if (kept == 0) {
            program::show(program::Printing::Layout, msg::kRevCasesRead, {read});
            return program::fail_phase(program::Printing::Layout, msg::kRevNoCaseRead);
        }
    }
    // Closed with 0 and d.open left true, unlike the final closes with 1: TYPARM_DATA still asks
    // this dataset for names, and TYDATA reads its cases a second time.
    CLSDS(d.dataset, 0, W);
    return 0;
}

// The limit keeps the conversion inside the range of int32_t, as converting a larger float would
// be undefined; a NaN fails the comparison as well and gives 0.
int32_t whole(float v) { return std::fabs(v) < 2.0e9f ? int32_t(v + kCountNudge) : 0; }

}  // namespace

// Fills d in the order its parts depend on each other: open, types, missing-data codes, category
// pass, then names and limits. TYDATA relies on ncat, names and key_groups from here. d.open tells
// whether the dataset is still open, also after a failed check.
int32_t TYPARM_DATA(const Parameters& p, DataSetup& d, Workspace& W) {
    const Positions at(p);
    const int32_t nvl = int32_t(p.vlist.size());
    std::vector<int16_t> list(p.vlist);
    int32_t length = 0;
    d.dataset = program::open_real_input(p.infi.view(), p.dict_print, msg::kRevDictionarySection,
                                         list, nvl, p.bad_data, p.filter, length, W);
    if (d.dataset <= 0) return 1;
    d.open = true;
    // The weight and the key are tested ahead of the general loop so that each gets its own
    // message. Dictionary calls count positions from 1, hence the + 1.
    if (at.weight >= 0 && VARTYP(d.dataset, W, at.weight + 1) == 1)
        return program::fail_phase(program::Printing::Layout, msg::kRevAlphabeticWeight,
                                   {p.vlist[size_t(at.weight)]});
    if (at.key >= 0 && VARTYP(d.dataset, W, at.key + 1) == 1)
        return program::fail_phase(program::Printing::Layout, msg::kRevAlphabeticKey,
                                   {p.vlist[size_t(at.key)]});
    for (int32_t k = 0; k < nvl; ++k)
        if (VARTYP(d.dataset, W, k + 1) == 1)
            return program::fail_phase(program::Printing::Layout, msg::kRevAlphabetic,
                                       {p.vlist[size_t(k)]});
    d.md1.resize(size_t(nvl));
    d.md2.resize(size_t(nvl));
    for (int32_t k = 0; k < nvl; ++k) {
        // The dictionary hands over the four bytes of a REAL as an integer, so the bits are
        // reinterpreted. A numeric conversion would turn the pattern of 9.0 into 1091567616.
        d.md1[size_t(k)] = std::bit_cast<float>(VARMD1(d.dataset, W, k + 1));
        d.md2[size_t(k)] = std::bit_cast<float>(VARMD2(d.dataset, W, k + 1));
    }
    // Must follow the loading of md1 and md2, which the pass uses both for its start values and
    // for its tests. Without a key or qualitative variables d.cmax is not needed and the data are
    // read only once.
    if (at.key >= 0 || at.nql > 0) {
        if (category_pass(p, d, at, W) != 0) return 1;
    }
    const auto name = [&](int32_t k) {
        FixedText<kNameChars> text;
        VARNAM(d.dataset, W, k + 1, text.ref());
        return std::string(text.str());
    };
    if (at.key >= 0) {
        // The number of groups is the largest key code, not the number of different codes: codes
        // 1, 2 and 7 make 7 groups.
        d.key_groups = whole(d.cmax[size_t(at.key)]);
        if (d.key_groups < 1 || d.key_groups > kMaxGroups)
            return program::fail_phase(program::Printing::Layout, msg::kRevKeyCategories,
                                       {d.key_groups});
        d.key_name = name(at.key);
    }
    // One column for each quantitative variable and one for each category: 3 quantitative
    // variables and two qualitative ones with 4 and 5 categories give 12.
    int32_t columns = at.nqn;
    for (int32_t k = at.quantitative; k < at.quantitative + at.nqn; ++k) d.names.push_back(name(k));
    bool active_column = p.n_aqnt > 0;
    for (int32_t i = 0; i < at.nql; ++i) {
        const int32_t k = at.qualitative + i;
        const int32_t n = whole(d.cmax[size_t(k)]);
        const bool active = i < p.n_aqlt;
        // Zero is let through: a variable whose largest code is 0 simply adds no column and does
        // not count as active.
        if (n < 0 || n > kMaxCategories)
            return program::fail_phase(
                program::Printing::Layout,
                active ? msg::kRevActiveCategories : msg::kRevPassiveCategories,
                {p.vlist[size_t(k)], n});
        d.ncat.push_back(n);
        // Shortened because TYDATA appends a code label to this stem. Qualitative names follow the
        // quantitative ones in d.names, and TYDATA finds them at nqn + i.
        d.names.push_back(name(k).substr(0, kShortChars));
        columns += n;
        if (active && n > 0) active_column = true;
    }
    // The column arrays of the later stages hold 500 columns, and every cost divides by the
    // total weight of the active columns.
    if (columns > kMaxColumns)
        return program::fail_phase(program::Printing::Layout, msg::kRevTooManyColumns, {columns});
    if (!active_column && p.maxc != 0)
        return program::fail_phase(program::Printing::Layout, msg::kRevNoActiveColumn);
    // No cases will be read, so the dataset is closed here, and the cleared d.open keeps TYDATA
    // from closing it again.
    if (p.maxc == 0) {
        CLSDS(d.dataset, 1, W);
        d.open = false;
    }
    return 0;
}

// Needs the d that TYPARM_DATA filled. The setup values, weights and column names are settled
// first, then the cases are read and appended to out in input order.
int32_t TYDATA(const Parameters& p, DataSetup& d, PreparedCases& out, PreparedRun& run,
               Workspace& W) {
    const Positions at(p);
    const int32_t nvl = int32_t(p.vlist.size());
    run.tree = p.fing != p.inig;
    run.seed = kDefaultSeed;
    run.ng = p.init == kKey ? d.key_groups : p.inig;
    run.key_name = d.key_name;
    for (int32_t g = 1; g <= d.key_groups; ++g) {
        std::string label = code_label(g) + std::string(12, ' ');
        label.resize(size_t(kNameChars), ' ');
        run.group_labels.push_back(std::move(label));
    }
    // The list of levels ends at its first 0: 5, 3, 0 gives nlev = 2.
    int32_t nlev = 0;
    while (nlev < kLevels && p.levels[size_t(nlev)] != 0) ++nlev;
    out.title = p.title;
    out.sflag = p.redu ? 1 : 2;
    // Passive quantitative columns count too, passive categories do not. The result equals the
    // number of entries pushed to out.weights below, so both must follow the same rule.
    int32_t nact = at.nqn;
    for (int32_t i = 0; i < p.n_aqlt; ++i) nact += d.ncat[size_t(i)];
    auto& s = out.setup;
    s[sNqn] = at.nqn;
    s[sNaql] = p.n_aqlt;
    s[sNpql] = p.n_pqlt;
    s[sGroups] = run.ng;
    // When the initial and final numbers are equal, the stored final number is one lower: 8 and 8
    // store 7, whereas 8 and 3 store 3.
    s[sFinal] = p.fing == p.inig ? p.inig - 1 : p.fing;
    s[sShow] = std::min(nact, 15);
    s[sOne7] = 1;
    s[sOne8] = 1;
    s[sWritData] = p.writ_data ? 1 : 0;
    s[sWeights] = 1;
    s[sStart] = p.init == kKey ? 1 : p.start_value();
    s[sIdentifiers] = 1;
    s[sNlev] = nlev;
    s[sPct] = 80;
    s[sGrap] = p.prin_grap ? 1 : 0;
    s[sFingUser] = p.fing;
    s[sRowp] = p.prin_rowp ? 1 : 0;
    s[sDist] = p.prin_dist ? 1 : 0;
    s[sIter] = p.iter;
    s[sInit] = p.init;
    out.levels.assign(p.levels.begin(), p.levels.begin() + nlev);
    out.ncat = d.ncat;
    for (int32_t j = 0; j < at.nqn; ++j) {
        // Passive quantitative columns stand among the active ones and carry kPassiveWeight;
        // passive categories come after the last weighted column and get no entry at all.
        out.weights.push_back(j < p.n_aqnt ? 1.0f : kPassiveWeight);
        std::string n = d.names[size_t(j)];
        n.resize(kNameChars, ' ');
        out.names.push_back(n);
    }
    for (int32_t i = 0; i < at.nql; ++i) {
        std::string stem = d.names[size_t(at.nqn + i)];
        stem.resize(kShortChars, ' ');
        // Column order is variable by variable, then code by code from 1: after 3 quantitative
        // columns, a first variable with 4 categories takes columns 4 to 7.
        for (int32_t code = 1; code <= d.ncat[size_t(i)]; ++code) {
            if (i < p.n_aqlt) out.weights.push_back(1.0f);
            out.names.push_back(stem + code_label(code).substr(0, size_t(kShortChars)));
        }
    }

    int32_t read = 0, bad_weights = 0, sequence = 0;
    if (p.maxc != 0) {
        CaseValues c(d.dataset, nvl, W);
        while (under_limit(p, read)) {
            const int32_t status = next_case(c, d, W);
            if (status == 1) break;
            if (status > 1) return 1;
            ++read;
            if (p.md_codes != kNone && quantitative_missing(p, d, at, c)) continue;
            if (at.weight >= 0 && bad_weight(d, c[at.weight], at.weight)) {
                ++bad_weights;
                continue;
            }
            // The sequence number rises only for accepted cases, so it runs from 1 without gaps.
            // Without a weight variable each case weighs 1.
            CaseRecord r{++sequence, DSNRD(d.dataset, W), at.weight >= 0 ? c[at.weight] : 1.0f, {}};
            // The order of the values is key, quantitative, qualitative. The key keeps its added
            // 0.1, so code 3 is stored as 3.1.
            if (at.key >= 0) r.values.push_back(c[at.key] + 0.1f);
            for (int32_t k = at.quantitative; k < at.quantitative + at.nqn; ++k)
                r.values.push_back(c[k]);
            // The 0.1 lifts codes held slightly low before the fraction is cut: 2.95 becomes 3,
            // but 2.5 becomes 2. A missing qualitative value does not reject the case; its code is
            // written as it stands.
            for (int32_t k = at.qualitative; k < at.qualitative + at.nql; ++k)
                r.values.push_back(std::trunc(c[k] + 0.1f));
            out.cases.push_back(std::move(r));
        }
    }
    program::show(program::Printing::Layout, msg::kRevCasesRead, {read});
    if (const int32_t bad = DSNBAD(d.dataset, W); bad != 0)
        program::show(program::Printing::Layout, msg::kRevBadValues, {bad});
    if (bad_weights > 0)
        program::show(program::Printing::Layout, msg::kRevBadWeights, {bad_weights});
    // Still open after a normal end of data or when the case limit stopped the loop; already
    // closed when maxc is 0.
    if (d.open) {
        if (const int32_t bad = CLSDS(d.dataset, 1, W); bad != 0)
            program::show(program::Printing::Layout, msg::kRevBadDataCases, {bad});
        d.open = false;
    }
    // With every case rejected the totals of the initial statistics would divide by 0.
    if (out.cases.empty())
        return program::fail_phase(program::Printing::Layout, msg::kRevNoCaseRead);
    return 0;
}

}  // namespace korva::revov

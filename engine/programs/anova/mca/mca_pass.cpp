// MCA's data pass: the dataset opened with the variable list, alphabetic variables allowed as
// identifying variables only, every delivered case written to the case work file with its
// flags per analysis (made on the read threads where they read the case), the codes and
// largest codes of the variables gathered, and each analysis completed with its dependent
// mean, outlier bound and categories.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/core/step_failure.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/anova/mca/mca_stats.h"

namespace korva::mca {

namespace {

constexpr int32_t kAlphabetic = 1;

float md_value(int32_t word) { return std::bit_cast<float>(word); }

// True when list position k is used only as an identifying variable: an alphabetic value
// read as a number would give meaningless sums.
bool identifier_only(const McaRun& s, int32_t k) {
    for (const Analysis& a : s.analyses) {
        if (a.dependent == k || a.weight == k) return false;
        if (std::find(a.predictors.begin(), a.predictors.end(), k) != a.predictors.end())
            return false;
    }
    return true;
}

struct CodesOfVariable {
    float md1 = 0, md2 = 0;
};

// What the flag of a case in an analysis reads: the positions, codes and bounds.
struct FlagRule {
    size_t dependent = 0;
    CodesOfVariable y;
    int32_t missing = kBothCodes;
    float maximum = kNoMaximum;
    bool weighted = false;
    size_t weight = 0;
    CodesOfVariable w;
};

// The case record of a case but for its texts, from its working record, on any thread: each
// case's own work, which the sums then take in case order.
class CaseMaker {
public:
    CaseMaker(const McaRun& s, const CaseLayout& layout, const std::vector<int32_t>& locations,
              const std::vector<CodesOfVariable>& codes)
        : layout_(layout), locations_(locations.begin(), locations.end()) {
        for (const Analysis& a : s.analyses) {
            FlagRule r;
            r.dependent = size_t(a.dependent - 1);
            r.y = codes[r.dependent];
            r.missing = a.missing;
            r.maximum = a.maximum;
            r.weighted = a.weight != 0;
            if (r.weighted) {
                r.weight = size_t(a.weight - 1);
                r.w = codes[r.weight];
            }
            rules_.push_back(r);
        }
    }
    void make(const char* working, char* out) const {
        for (size_t k = 0; k < locations_.size(); ++k)
            CaseLayout::put_value(out, k, working + locations_[k]);
        for (size_t i = 0; i < rules_.size(); ++i) layout_.put_flag(out, i, case_flag(rules_[i], out));
    }
    // The texts of a case of one whole line: each alphabetic entry's field as the line holds
    // it.
    void put_line_texts(std::string_view line, char* out) const {
        for (const Field& f : fields_) layout_.put_text(out, f.entry, line.substr(f.at, f.width));
    }
    void add_text_field(size_t entry, int32_t location, int32_t width) {
        fields_.push_back({entry, size_t(location - 1), size_t(width)});
    }

private:
    struct Field {
        size_t entry, at, width;
    };
    static int16_t case_flag(const FlagRule& r, const char* out) {
        const float y = CaseLayout::value(out, r.dependent);
        int16_t flag = 0;
        if (is_missing(y, r.y.md1, r.y.md2, r.missing))
            flag = kDependentMissing;
        else if (y > r.maximum)
            flag = kAboveMaximum;
        if (r.weighted) {
            const float w = CaseLayout::value(out, r.weight);
            if (is_missing(w, r.w.md1, r.w.md2, kBothCodes))
                flag = int16_t(flag + kWeightMissing);
            else if (w <= 0)
                flag = int16_t(flag + kWeightNotPositive);
        }
        return flag;
    }

    // Read by the read threads on every line: on cache lines of their own.
    CaseLayout layout_;
    ApartVector<int32_t> locations_;
    ApartVector<FlagRule> rules_;
    ApartVector<Field> fields_;
};

void add_valid(Analysis& a, const char* record) {
    const double y = CaseLayout::value(record, size_t(a.dependent - 1));
    const double w = a.weight != 0 ? double(CaseLayout::value(record, size_t(a.weight - 1))) : 1.0;
    if (!a.shifted) {
        a.shift = y;
        a.shifted = true;
    }
    const double d = y - a.shift;
    ++a.valid;
    a.sum_w += w;
    a.sum_wy += w * d;
    a.sum_wy2 += w * d * d;
}

// The list entries (their positions) whose codes the analyses read: the largest code of each
// predictor of a one-predictor analysis, the codes 0-31 met of each predictor of the others.
struct GatheredCodes {
    std::vector<size_t> largest, masked;
};

GatheredCodes gathered_codes(const McaRun& s) {
    GatheredCodes g;
    for (const Analysis& a : s.analyses)
        for (const int32_t k : a.predictors)
            (a.single() ? g.largest : g.masked).push_back(size_t(k - 1));
    for (std::vector<size_t>* at : {&g.largest, &g.masked}) {
        std::sort(at->begin(), at->end());
        at->erase(std::unique(at->begin(), at->end()), at->end());
    }
    return g;
}

// The codes of a case.
void gather_codes(McaRun& s, const char* record, const GatheredCodes& g) {
    for (const size_t k : g.largest) {
        const double v = std::trunc(double(CaseLayout::value(record, k)));
        if (v < kLargestSingleCode + 1 && v > s.largest[k]) s.largest[k] = int32_t(v);
    }
    for (const size_t k : g.masked) {
        const double v = std::trunc(double(CaseLayout::value(record, k)));
        if (v >= 0 && v < kMaskCodes) s.masks[k] |= 1u << uint32_t(v);
    }
}

// The bound is OUTD times the standard deviation as the listing defines it, divisor W - W/N,
// so that weights of a common factor leave the limits, and the outliers, as they are: a total
// weight of 1 or less has its mean and limits as any other.
void complete(McaRun& s, Analysis& a) {
    if (a.sum_w > 0) {
        a.mean = a.shift + a.sum_wy / a.sum_w;
        // A single case of a weight above 1 has no deviation (its divisor is 0): the bound is
        // 0 about its own value, which keeps it.
        a.bound = a.valid > 1 ? a.outlier_distance * weighted_deviation(a.sum_wy2, a.sum_wy,
                                                                        a.sum_w, double(a.valid))
                              : 0;
    } else {
        a.mean = 0;
        a.bound = 0;
    }
    a.categories.clear();
    for (size_t i = 0; i < a.predictors.size(); ++i) {
        const size_t k = size_t(a.predictors[i] - 1);
        if (a.single()) {
            a.categories.push_back(s.largest[k]);
            a.masks[i] = 0;
        } else {
            a.masks[i] &= s.masks[k];
            a.categories.push_back(std::popcount(a.masks[i]));
        }
    }
}

}  // namespace

int32_t MCADAT(McaRun& s, Workspace& W) {
    const int32_t count = int32_t(s.variables.size());
    const int32_t dataset =
        program::open_real_input(s.suffix, s.dictionary_print, msg::kMcaDictionarySection,
                                 s.variables, count, s.bad_data, s.filter, s.record_length, W);
    if (dataset < 0) return 1;
    s.dataset = dataset;
    s.dataset_open = true;
    if (s.case_limit == 0) {
        show(msg::kMcaParametersOnly);
        return -1;
    }
    std::vector<bool> numeric(static_cast<size_t>(count), true);
    std::vector<CodesOfVariable> codes(static_cast<size_t>(count));
    for (int32_t k = 1; k <= count; ++k) {
        if (VARTYP(dataset, W, k) == kAlphabetic) {
            if (!identifier_only(s, k)) {
                program::show_error(2, msg::kMcaAlphabetic);
                return 1;
            }
            numeric[size_t(k - 1)] = false;
        }
        codes[size_t(k - 1)] = {md_value(VARMD1(dataset, W, k)), md_value(VARMD2(dataset, W, k))};
    }
    s.largest.assign(size_t(count), 0);
    s.masks.assign(size_t(count), 0u);
    std::vector<int32_t> locations(static_cast<size_t>(count));
    for (int32_t k = 1; k <= count; ++k) locations[size_t(k - 1)] = WRKLOC(dataset, W, k) - 1;
    // An alphabetic identifier's whole text (its value holds only 4 characters) goes with the
    // case: as its field holds it, or the 4 characters of a recode result, which has none.
    std::vector<size_t> text_room(size_t(count), 0);
    for (size_t k = 0; k < size_t(count); ++k)
        if (!numeric[k]) text_room[k] = size_t(std::max(VARWID(dataset, W, int32_t(k) + 1), 4));
    s.layout = CaseLayout(size_t(count), s.analyses.size(), text_room);
    CaseMaker maker(s, s.layout, locations, codes);
    // The positions of the alphabetic entries, so a case visits each once.
    std::vector<size_t> text_at;
    for (size_t k = 0; k < size_t(count); ++k)
        if (!numeric[k]) text_at.push_back(k);
    const GatheredCodes gathered = gathered_codes(s);
    for (const size_t k : text_at)
        maker.add_text_field(k, VARLOC(dataset, W, int32_t(k) + 1), VARWID(dataset, W, int32_t(k) + 1));
    const size_t bytes = s.layout.bytes();
    s.case_file = std::make_unique<WorkRecords>(kCaseUnit, bytes);
    // The read threads make the case record of each case of a whole line.
    const bool worked = open_worked_cases(
        dataset, int32_t(bytes),
        ApartCallable{[maker](const char* working, std::string_view line, char* result) {
            maker.make(working, result);
            maker.put_line_texts(line, result);
            return true;
        }},
        W);
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    std::string text;
    auto take_case = [&](const char* working) {
        char* out = s.case_file->add_room();
        if (out == nullptr) return false;
        // The sums read the case record where the read thread made it: read back at once from
        // the copy's bytes, it would wait for the copy's stores to be written.
        const char* made = out;
        if (worked && working != record.data()) {
            std::memcpy(out, working, bytes);
            made = working;
        } else {
            maker.make(working, out);
            // The case buffer holds the case RDCASE read, or the one case of a run.
            for (const size_t k : text_at) {
                text.assign(size_t(VARWID(dataset, W, int32_t(k) + 1)), ' ');
                if (!copied_text(dataset, int32_t(k) + 1, W, TextRef(text.data(), int(text.size()))))
                    text.assign(working + locations[k], 4);
                s.layout.put_text(out, k, text);
            }
        }
        ++s.cases;
        gather_codes(s, made, gathered);
        for (size_t i = 0; i < s.analyses.size(); ++i)
            if (s.layout.flag(made, i) == 0) add_valid(s.analyses[i], made);
        return true;
    };
    // Texts of cases converted ahead come from the case buffer, which holds the last of a run:
    // runs of one, unless the read threads made the records.
    const bool one_by_one = !text_at.empty() && !worked;
    const CasesEnd end =
        take_cases(dataset, TextRef(record.data(), int(record.size())), s.case_limit,
                   one_by_one ? CaseRecord::CaseBuffer : CaseRecord::Fields, W, take_case);
    if (!s.case_file->written()) end_step();
    if (end == CasesEnd::Failed) return 1;
    show(end == CasesEnd::EndOfData ? msg::kMcaEndOfData : msg::kMcaCaseLimit, {s.cases});
    if (const int32_t bad = DSNBAD(dataset, W); bad > 0) show(msg::kMcaBadValues, {bad});
    const int32_t read = DSNRD(dataset, W);
    CLSDS(dataset, 0, W);
    if (read != 0) show(msg::kMcaCasesRead, {read});
    if (!s.case_file->rewind()) end_step();
    if (s.cases == 0) {
        program::show_error(2, msg::kMcaNoCases);
        return 1;
    }
    for (Analysis& a : s.analyses) complete(s, a);
    return 0;
}

}  // namespace korva::mca

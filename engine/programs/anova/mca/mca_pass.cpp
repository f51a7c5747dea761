// MCA's data pass: the dataset opened with the variable list, alphabetic variables allowed as
// identifying variables only, every delivered case kept with its flags per analysis, the
// codes and largest codes of the variables gathered, and each analysis completed with its
// dependent mean, outlier bound and categories.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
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

int16_t case_flag(const Analysis& a, std::span<const float> values,
                  const std::vector<CodesOfVariable>& codes) {
    const float y = values[size_t(a.dependent - 1)];
    const CodesOfVariable& yc = codes[size_t(a.dependent - 1)];
    int16_t flag = 0;
    if (is_missing(y, yc.md1, yc.md2, a.missing))
        flag = kDependentMissing;
    else if (y > a.maximum)
        flag = kAboveMaximum;
    if (a.weight != 0) {
        const float w = values[size_t(a.weight - 1)];
        const CodesOfVariable& wc = codes[size_t(a.weight - 1)];
        if (is_missing(w, wc.md1, wc.md2, kBothCodes))
            flag = int16_t(flag + kWeightMissing);
        else if (w <= 0)
            flag = int16_t(flag + kWeightNotPositive);
    }
    return flag;
}

void add_valid(Analysis& a, std::span<const float> values) {
    const double y = values[size_t(a.dependent - 1)];
    const double w = a.weight != 0 ? double(values[size_t(a.weight - 1)]) : 1.0;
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

// The codes of the numeric list entries (their positions) of a case.
void gather_codes(McaRun& s, std::span<const float> values, const std::vector<size_t>& numeric) {
    for (const size_t k : numeric) {
        const double v = std::trunc(double(values[k]));
        if (v < kLargestSingleCode + 1 && v > s.largest[k]) s.largest[k] = int32_t(v);
        if (s.usage[k] > 0 && v >= 0 && v < kMaskCodes) s.masks[k] |= 1u << uint32_t(v);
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
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    std::vector<float> values(size_t(count), 0.0f);
    s.identifier_texts.assign(size_t(count), {});
    // An alphabetic identifier's whole text comes from the case buffer, which holds the case
    // only when the cases are taken one by one.
    const bool texts = std::find(numeric.begin(), numeric.end(), false) != numeric.end();
    // The positions of the numeric and of the alphabetic entries, so a case visits each once.
    std::vector<size_t> numeric_at, text_at;
    for (size_t k = 0; k < size_t(count); ++k) (numeric[k] ? numeric_at : text_at).push_back(k);
    auto take_case = [&](const char* working) {
        ++s.cases;
        for (int32_t k = 0; k < count; ++k) values[size_t(k)] = load_f32(working + locations[size_t(k)]);
        gather_codes(s, values, numeric_at);
        for (Analysis& a : s.analyses) {
            const int16_t flag = case_flag(a, values, codes);
            if (flag == 0) add_valid(a, values);
            s.case_flags.push_back(flag);
        }
        s.case_values.insert(s.case_values.end(), values.begin(), values.end());
        for (const size_t k : text_at) {
            std::string text(size_t(VARWID(dataset, W, int32_t(k) + 1)), ' ');
            // A recode result has no field: its 4 characters are all there is.
            if (!copied_text(dataset, int32_t(k) + 1, W, TextRef(text.data(), int(text.size()))))
                text.assign(working + locations[k], 4);
            s.identifier_texts[k].push_back(std::move(text));
        }
        return true;
    };
    const CasesEnd end =
        take_cases(dataset, TextRef(record.data(), int(record.size())), s.case_limit,
                   texts ? CaseRecord::CaseBuffer : CaseRecord::Fields, W, take_case);
    if (end == CasesEnd::Failed) return 1;
    show(end == CasesEnd::EndOfData ? msg::kMcaEndOfData : msg::kMcaCaseLimit, {s.cases});
    if (const int32_t bad = DSNBAD(dataset, W); bad > 0) show(msg::kMcaBadValues, {bad});
    const int32_t read = DSNRD(dataset, W);
    CLSDS(dataset, 0, W);
    if (read != 0) show(msg::kMcaCasesRead, {read});
    if (s.cases == 0) {
        program::show_error(2, msg::kMcaNoCases);
        return 1;
    }
    for (Analysis& a : s.analyses) complete(s, a);
    return 0;
}

}  // namespace korva::mca

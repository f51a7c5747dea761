// MCA's analysis pass: the definition of one analysis printed, its predictor categories
// coded, every case of the data pass tested against the analysis's rules and added to the
// category table and the pairwise cross-classifications, and the residual case records kept
// when residuals are asked for.
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/step_failure.h"
#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/anova/mca/mca_stats.h"

namespace korva::mca {

namespace {

// The test names by TEST code 1 to 4.
constexpr std::string_view kTestNames[] = {"  CUTOFF", " PCTMEAN", "PCTRATIO", "    NONE"};

FixedText<4> word(int32_t number) {
    FixedText<4> w;
    w.ref().assign(TextView(message_text(number)));
    return w;
}

void print_definition(const McaRun& s, const Analysis& a, Workspace& W) {
    const FixedText<4> no = word(msg::kMcaWordNo);
    const FixedText<4> yes = word(msg::kMcaWordYes);
    char number[4];
    std::snprintf(number, sizeof number, "%2d", a.number % 100);
    section(3, msg::kMcaAnalysisSection, number);
    TAGLEV(4);
    section(4, msg::kMcaDefinitionSection);
    HBEGIN(2);
    show(msg::kMcaAnalysisHeading, {a.number, s.title.str()});
    HEND();
    const bool md1 = a.missing == kMd1Only || a.missing == kBothCodes;
    const bool md2 = a.missing == kMd2Only || a.missing == kBothCodes;
    show(msg::kMcaDependentLine,
         {variable_name(s, W, a.dependent).str(), variable_number(s, a.dependent), a.maximum,
          (md1 ? no : yes).str(), (md2 ? no : yes).str(),
          (a.outlier_rule == kExclude ? no : yes).str(), a.mean - a.bound, a.bound + a.mean,
          (a.weight != 0 ? yes : no).str()});
    if (a.weight != 0) show(msg::kMcaWeightLine, {variable_number(s, a.weight)});
    const int32_t m = int32_t(a.predictors.size());
    if (m >= 2) {
        const bool tables = (a.print_code & kPrintTables) != 0;
        const bool history = (a.print_code & kPrintHistory) != 0;
        const int32_t test = a.test >= kCutoff && a.test <= kNoTest ? a.test : kNoTest;
        show(msg::kMcaIterationLine, {(tables ? yes : no).str(), a.iterations,
                                      kTestNames[test - 1], a.criterion,
                                      (history ? yes : no).str()});
    }
    show(msg::kMcaPredictorCount, {m});
    show(m >= 2 ? msg::kMcaPredictorColumns : msg::kMcaSinglePredictorColumns);
    for (int32_t i = 0; i < m; ++i) {
        const int32_t k = a.predictors[size_t(i)];
        show(msg::kMcaPredictor,
             {variable_number(s, k), variable_name(s, W, k).str(), a.categories[size_t(i)]});
    }
    if (m == 1) show(msg::kMcaOneWayNote);
}

// Category coding and table layout; false when the table is over its limit.
bool lay_out(const Analysis& a, AnalysisPass& p) {
    p.m = int32_t(a.predictors.size());
    p.n.clear();
    p.offset.clear();
    p.code_table.assign(size_t(p.m), {});
    int32_t total = 0;
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < p.m; ++i) {
        p.offset.push_back(total);
        if (p.m == 1) {
            const int32_t n = a.categories[0] + 1;
            p.n.push_back(n);
            for (int32_t k = 0; k < n; ++k) codes.push_back(k);
        } else {
            int32_t n = 0;
            for (int32_t c = 0; c < kMaskCodes; ++c) {
                if ((a.masks[size_t(i)] >> c & 1u) == 0) continue;
                p.code_table[size_t(i)][size_t(c)] = int16_t(++n);
                codes.push_back(c);
            }
            p.n.push_back(n);
        }
        total += p.n.back();
    }
    int64_t squares = 0;
    for (int32_t n : p.n) squares += int64_t(n) * n;
    const int64_t pairs = (int64_t(total) * total - squares) / 2;
    const int64_t entries = (p.m == 1 ? 4 : 5) * int64_t(total) + pairs;
    if (entries > kTableLimit) return false;
    p.categories.assign(size_t(total), Category{});
    for (int32_t j = 0; j < total; ++j) p.categories[size_t(j)].code = codes[size_t(j)];
    p.block.assign(size_t(p.m) * size_t(p.m), 0);
    int32_t start = 0;
    for (int32_t i = 0; i < p.m; ++i)
        for (int32_t l = i + 1; l < p.m; ++l) {
            p.block[size_t(i * p.m + l)] = start;
            start += p.n[size_t(i)] * p.n[size_t(l)];
        }
    p.cells.assign(size_t(pairs), 0.0);
    return true;
}

// The totals and counts of a pass, apart from the category table while the cases are added,
// so that they stay in registers.
struct PassTotals {
    int64_t n_used = 0;
    double sw = 0, swy = 0, swy2 = 0;
    int32_t excluded_dependent = 0, bad_weight = 0, bad_predictor = 0, outliers = 0;

    void store(AnalysisPass& p) const {
        p.n_used = n_used;
        p.sw = sw;
        p.swy = swy;
        p.swy2 = swy2;
        p.excluded_dependent = excluded_dependent;
        p.bad_weight = bad_weight;
        p.bad_predictor = bad_predictor;
        p.outliers = outliers;
    }
};

// Every case record of the case file in turn, over whole blocks: tested by the analysis's rules
// (its flag, outlier test and predictor codes), and each case used added to the category table,
// the pair blocks and the totals, in case order; then each(record, used, category), category
// being the case's category (from 0, within the predictor) of each predictor it coded before a
// bad code (all of them for a case used). M: the predictors, or 0 for any number. The
// positions, bounds, code tables and totals are the loop's own, so that they stay in registers
// and the compiler need not read them again after each sum it stores.
template <size_t M, class EachCase>
void add_cases(const McaRun& s, const Analysis& a, AnalysisPass& p, PassTotals& totals,
               const EachCase& each) {
    const size_t m = M != 0 ? M : size_t(p.m);
    constexpr size_t kRoom = M != 0 ? M : size_t(kMaxPredictors);
    const size_t bytes = s.layout.bytes();
    const size_t flag_at = s.layout.flag_at(size_t(a.number - 1));
    const size_t dependent_at = CaseLayout::value_at(size_t(a.dependent - 1));
    const bool weighted = a.weight != 0;
    const size_t weight_at = weighted ? CaseLayout::value_at(size_t(a.weight - 1)) : 0;
    const bool exclude_outliers = a.outlier_rule == kExclude;
    const bool single = m == 1;
    const double mean = a.mean, bound = a.bound, shift = p.shift;
    const int32_t single_categories = p.n[0];
    std::array<size_t, kRoom> value_at{};
    std::array<int32_t, kRoom> first{};
    std::array<std::array<int16_t, kMaskCodes>, kRoom> code_table{};
    for (size_t i = 0; i < m; ++i) {
        value_at[i] = CaseLayout::value_at(size_t(a.predictors[i] - 1));
        first[i] = p.offset[i];
        code_table[i] = p.code_table[i];
    }
    struct Pair {
        size_t i, l;
        int32_t block, n;  // the block's start, the categories of i
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < m; ++i)
        for (size_t l = i + 1; l < m; ++l) pairs.push_back({i, l, p.block[i * m + l], p.n[i]});
    PassTotals t;
    Category* const categories = p.categories.data();
    double* const cells = p.cells.data();
    std::array<int32_t, kRoom> category{};
    for (std::span<const char> block = s.case_file->next_records(); !block.empty();
         block = s.case_file->next_records()) {
        const char* const end = block.data() + block.size();
        for (const char* record = block.data(); record != end; record += bytes) {
            size_t coded = 0;
            bool used = false;
            const int16_t flag = load_i16(record + flag_at);
            const bool valid = (flag & (kDependentMissing | kAboveMaximum)) == 0;
            const double y = load_f32(record + dependent_at);
            // Outliers are counted either way; only OUTL=EXCL leaves them out.
            const bool outlier = valid && std::fabs(y - mean) > bound;
            t.outliers += outlier ? 1 : 0;
            if (!valid || (outlier && exclude_outliers)) {
                ++t.excluded_dependent;
            } else if (weighted && (flag & (kWeightMissing | kWeightNotPositive)) != 0) {
                ++t.bad_weight;
            } else {
                for (; coded < m; ++coded) {
                    const double v = load_f32(record + value_at[coded]);
                    // Fractions dropped: the conversion to an integer cuts toward zero.
                    if (single) {
                        if (!(v >= 0 && v <= kLargestSingleCode)) break;
                        const int32_t k = int32_t(v + 1);
                        if (k > single_categories) break;
                        category[0] = k - 1;
                    } else {
                        // Above -1: the code without its fraction is 0 or more.
                        if (!(v > -1 && v < kMaskCodes)) break;
                        const int16_t k = code_table[coded][size_t(int32_t(v))];
                        if (k == 0) break;
                        category[coded] = k - 1;
                    }
                }
                used = coded == m;
                if (!used) ++t.bad_predictor;
            }
            if (used) {
                const double w = weighted ? double(load_f32(record + weight_at)) : 1.0;
                const double d = y - shift;
                const double wd = w * d;
                ++t.n_used;
                t.sw += w;
                t.swy += wd;
                t.swy2 += d * wd;
                for (size_t i = 0; i < m; ++i) {
                    Category& c = categories[first[i] + category[i]];
                    ++c.count;
                    c.w += w;
                    c.s += wd;
                    c.q += d * wd;
                }
                for (const Pair& q : pairs)
                    cells[q.block + category[q.l] * q.n + category[q.i]] += w;
            }
            each(record, used, std::span<const int32_t>(category.data(), coded));
        }
    }
    totals = t;
}

// The pass's totals stored and its case counts shown; false when the analysis has no case
// used, or a constant dependent variable (reported).
bool conclude(AnalysisPass& p, const PassTotals& totals) {
    totals.store(p);
    show(msg::kMcaCaseCounts,
         {p.excluded_dependent, p.bad_weight, p.bad_predictor, int32_t(p.n_used), p.outliers});
    if (p.n_used > 0 && clamped_variance(p.swy2, p.swy, p.sw) > 0) return true;
    if (p.n_used > 0) {
        program::show_error(2, msg::kMcaDependentConstant);
        return false;
    }
    EBEGIN(2);
    show(msg::kMcaNoCaseUsed);
    if (p.bad_predictor > 0) show(msg::kMcaPredictorCodeRange);
    EEND();
    return false;
}

}  // namespace

bool MCAPASS(const McaRun& s, const Analysis& a, AnalysisPass& p, Workspace& W) {
    p = AnalysisPass{};
    p.a = &a;
    print_definition(s, a, W);
    if (!lay_out(a, p)) {
        program::show_error(2, msg::kMcaTableTooLarge);
        return false;
    }
    p.shift = a.mean;
    s.case_file->rewind();
    PassTotals totals;
    const auto no_residuals = [](const char*, bool, std::span<const int32_t>) {};
    if (!(a.residuals() && p.m >= 2)) {
        // The common numbers of predictors with their loops unrolled.
        if (p.m == 1)
            add_cases<1>(s, a, p, totals, no_residuals);
        else if (p.m == 2)
            add_cases<2>(s, a, p, totals, no_residuals);
        else
            add_cases<0>(s, a, p, totals, no_residuals);
        return conclude(p, totals);
    }
    const size_t text_entry = a.identifier != 0 ? size_t(a.identifier - 1) : 0;
    const bool text = a.identifier != 0 && s.layout.text_room(text_entry) > 0;
    p.residual_text = text ? s.layout.text_room(text_entry) : 0;
    p.residuals = std::make_unique<WorkRecords>(kResidualUnit, p.residual_layout().bytes());
    const ResidualLayout residual_layout = p.residual_layout();
    ResidualCase r;
    r.categories.assign(size_t(p.m), 0);
    int32_t k = 0;
    const auto keep_residual = [&](const char* record, bool used,
                                   std::span<const int32_t> category) {
        r.status = used ? 0 : 1;
        r.identifier = a.identifier != 0 ? CaseLayout::value(record, text_entry) : float(k + 1);
        r.identifier_text.assign(text ? s.layout.text(record, text_entry) : std::string_view());
        r.y = CaseLayout::value(record, size_t(a.dependent - 1));
        r.w = a.weight != 0 ? CaseLayout::value(record, size_t(a.weight - 1)) : 1.0f;
        // A predictor not coded keeps the category of the last case that coded it.
        for (size_t i = 0; i < category.size(); ++i) r.categories[i] = int16_t(category[i] + 1);
        char* out = p.residuals->add_room();
        if (out == nullptr) end_step();
        residual_layout.put(r, out);
        ++k;
    };
    add_cases<0>(s, a, p, totals, keep_residual);
    if (!p.residuals->rewind()) end_step();
    return conclude(p, totals);
}

}  // namespace korva::mca

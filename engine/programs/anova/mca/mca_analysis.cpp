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

// What the analysis makes of a case.
enum class Verdict { ExcludedDependent, BadWeight, BadPredictor, Used };

// The rules of an analysis applied to one case record: its flag, outlier test and predictor
// codes, with the positions and bounds taken once.
class CaseTest {
public:
    CaseTest(const McaRun& s, const Analysis& a, const AnalysisPass& p)
        : layout_(s.layout),
          index_(size_t(a.number - 1)),
          dependent_(size_t(a.dependent - 1)),
          weighted_(a.weight != 0),
          weight_(weighted_ ? size_t(a.weight - 1) : 0),
          mean_(a.mean),
          bound_(a.bound),
          exclude_outliers_(a.outlier_rule == kExclude),
          single_(p.m == 1),
          single_categories_(p.n[0]),
          code_table_(p.code_table) {
        for (const int32_t k : a.predictors) predictors_.push_back(size_t(k - 1));
    }

    // The case's verdict, y and w, and whether it is an outlier; the category (from 1,
    // within the predictor) of each predictor up to a bad code.
    Verdict test(const char* record, std::span<int16_t> category, float& y, float& w,
                 bool& outlier) const {
        const int16_t flag = layout_.flag(record, index_);
        y = CaseLayout::value(record, dependent_);
        w = weighted_ ? CaseLayout::value(record, weight_) : 1.0f;
        outlier = false;
        if ((flag & (kDependentMissing | kAboveMaximum)) != 0) return Verdict::ExcludedDependent;
        // Outliers are counted either way; only OUTL=EXCL leaves them out.
        outlier = std::fabs(double(y) - mean_) > bound_;
        if (outlier && exclude_outliers_) return Verdict::ExcludedDependent;
        if (weighted_ && (flag & (kWeightMissing | kWeightNotPositive)) != 0)
            return Verdict::BadWeight;
        return code_case(record, category) ? Verdict::Used : Verdict::BadPredictor;
    }

private:
    bool code_case(const char* record, std::span<int16_t> category) const {
        for (size_t i = 0; i < predictors_.size(); ++i) {
            const double v = CaseLayout::value(record, predictors_[i]);
            // Fractions dropped: the conversion to an integer cuts toward zero, as trunc does.
            if (single_) {
                if (!(v >= 0 && v <= kLargestSingleCode)) return false;
                const int32_t k = int32_t(v + 1);
                if (k > single_categories_) return false;
                category[0] = int16_t(k);
            } else {
                // Above -1: the code without its fraction is 0 or more.
                if (!(v > -1 && v < kMaskCodes)) return false;
                const int16_t k = code_table_[i][size_t(int32_t(v))];
                if (k == 0) return false;
                category[i] = k;
            }
        }
        return true;
    }

    const CaseLayout& layout_;
    size_t index_, dependent_;
    bool weighted_;
    size_t weight_;
    double mean_, bound_;
    bool exclude_outliers_, single_;
    int32_t single_categories_;
    const std::vector<std::array<int16_t, kMaskCodes>>& code_table_;
    std::vector<size_t> predictors_;
};

// The totals and counts of a pass, apart from the category table while the cases are added,
// so that they stay in registers.
struct PassTotals {
    int64_t n_used = 0;
    double sw = 0, swy = 0, swy2 = 0;
    int32_t excluded_dependent = 0, bad_weight = 0, bad_predictor = 0, outliers = 0;

    void count(Verdict v, bool outlier) {
        if (outlier) ++outliers;
        switch (v) {
            case Verdict::ExcludedDependent: ++excluded_dependent; break;
            case Verdict::BadWeight: ++bad_weight; break;
            case Verdict::BadPredictor: ++bad_predictor; break;
            case Verdict::Used: break;
        }
    }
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

void add_case(AnalysisPass& p, PassTotals& t, std::span<const int16_t> category, double y,
              double w) {
    const double d = y - p.shift;
    ++t.n_used;
    t.sw += w;
    t.swy += w * d;
    t.swy2 += d * (w * d);
    for (int32_t i = 0; i < p.m; ++i) {
        Category& c = p.categories[size_t(p.offset[size_t(i)] + category[size_t(i)] - 1)];
        ++c.count;
        c.w += w;
        c.s += w * d;
        c.q += d * (w * d);
    }
    for (int32_t i = 0; i < p.m; ++i)
        for (int32_t l = i + 1; l < p.m; ++l)
            p.cells[size_t(p.block[size_t(i * p.m + l)] +
                           (category[size_t(l)] - 1) * p.n[size_t(i)] + category[size_t(i)] -
                           1)] += w;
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
    const bool residuals = a.residuals() && p.m >= 2;
    std::vector<int16_t> category(size_t(p.m), 0);
    const size_t text_entry = a.identifier != 0 ? size_t(a.identifier - 1) : 0;
    const bool text = a.identifier != 0 && s.layout.text_room(text_entry) > 0;
    if (residuals) {
        p.residual_text = text ? s.layout.text_room(text_entry) : 0;
        p.residuals = std::make_unique<WorkRecords>(kResidualUnit, p.residual_layout().bytes());
    }
    const ResidualLayout residual_layout = p.residual_layout();
    ResidualCase r;
    s.case_file->rewind();
    const CaseTest rules(s, a, p);
    PassTotals totals;
    int32_t k = 0;
    float y = 0, w = 0;
    bool outlier = false;
    for (const char* record = s.case_file->next(); record != nullptr;
         record = s.case_file->next(), ++k) {
        const Verdict v = rules.test(record, category, y, w, outlier);
        totals.count(v, outlier);
        const bool used = v == Verdict::Used;
        if (used) add_case(p, totals, category, y, w);
        if (residuals) {
            r.status = used ? 0 : 1;
            r.identifier =
                a.identifier != 0 ? CaseLayout::value(record, text_entry) : float(k + 1);
            r.identifier_text.assign(text ? s.layout.text(record, text_entry)
                                          : std::string_view());
            r.y = y;
            r.w = w;
            r.categories = category;
            char* out = p.residuals->add_room();
            if (out == nullptr) end_step();
            residual_layout.put(r, out);
        }
    }
    totals.store(p);
    if (residuals && !p.residuals->rewind()) end_step();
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

}  // namespace korva::mca

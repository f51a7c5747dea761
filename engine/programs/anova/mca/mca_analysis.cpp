// MCA's analysis pass: the definition of one analysis printed, its predictor categories
// coded, every case of the data pass tested against the analysis's rules and added to the
// category table and the pairwise cross-classifications, and the residual case records kept
// when residuals are asked for.
#include <array>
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
#include "engine/programs/anova/mca/mca_case_loop.h"
#include "engine/programs/anova/mca/mca_case_rules.h"
#include "engine/programs/anova/mca/mca_pass_sums.h"
#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/anova/mca/mca_stats.h"
#include "platform/read_threads.h"

namespace korva::mca {

namespace {

// The test names by TEST code 1 to 4.
constexpr std::string_view kTestNames[] = {"  CUTOFF", " PCTMEAN", "PCTRATIO", "    NONE"};

// Gives a message word a fixed four-character field, the form in which the yes and no answers are
// printed.
FixedText<4> word(int32_t number) {
    FixedText<4> w;
    w.ref().assign(TextView(message_text(number)));
    return w;
}

// Runs before the tables are laid out, so the definition is in the listing even when the analysis
// is then refused.
void print_definition(const McaRun& s, const Analysis& a, Workspace& W) {
    const FixedText<4> no = word(msg::kMcaWordNo);
    const FixedText<4> yes = word(msg::kMcaWordYes);
    char number[4];
    // The remainder keeps the number to two digits, which with the terminator fit the buffer.
    std::snprintf(number, sizeof number, "%2d", a.number % 100);
    section(3, msg::kMcaAnalysisSection, number);
    TAGLEV(4);
    section(4, msg::kMcaDefinitionSection);
    HBEGIN(2);
    show(msg::kMcaAnalysisHeading, {a.number, s.title.str()});
    HEND();
    // The answers for the missing-data codes and for outliers are inverted when printed: a code
    // that is checked, or outliers that are excluded, show as "no". The weight answer is direct.
    const bool md1 = a.missing == kMd1Only || a.missing == kBothCodes;
    const bool md2 = a.missing == kMd2Only || a.missing == kBothCodes;
    show(msg::kMcaDependentLine,
         {variable_name(s, W, a.dependent).str(), variable_number(s, a.dependent), a.maximum,
          (md1 ? no : yes).str(), (md2 ? no : yes).str(),
          (a.outlier_rule == kExclude ? no : yes).str(), a.mean - a.bound, a.bound + a.mean,
          (a.weight != 0 ? yes : no).str()});
    if (a.weight != 0) show(msg::kMcaWeightLine, {variable_number(s, a.weight)});
    const int32_t m = int32_t(a.predictors.size());
    // Only two or more predictors are iterated, so the iteration settings are left out for a
    // single one.
    if (m >= 2) {
        const bool tables = (a.print_code & kPrintTables) != 0;
        const bool history = (a.print_code & kPrintHistory) != 0;
        // A code outside the table is printed as NONE, which also keeps the index test - 1 within
        // the four names.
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

// The pass's totals stored and its case counts shown; false when the analysis has no case
// used, or a constant dependent variable (reported).
bool conclude(AnalysisPass& p) {
    // The counts come before any verdict, so a failed analysis still shows where its cases went.
    show(msg::kMcaCaseCounts,
         {p.excluded_dependent, p.bad_weight, p.bad_predictor, int32_t(p.n_used), p.outliers});
    // Testing the count first keeps the variance from being worked out on empty sums.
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

// Sizes the tables of a pass and sets the places that CaseRules copies, so it must run before any
// case is added. A false return leaves the category table and pair cells unallocated.
bool lay_out(const Analysis& a, AnalysisPass& p) {
    p.m = int32_t(a.predictors.size());
    p.n.clear();
    p.offset.clear();
    p.code_table.assign(size_t(p.m), {});
    int32_t total = 0;
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < p.m; ++i) {
        // Each predictor's categories lie together in one table: with 3, 4 and 2 categories the
        // offsets are 0, 3 and 7, and the total is 9.
        p.offset.push_back(total);
        if (p.m == 1) {
            // A single predictor takes its codes directly, from 0 to categories[0], so its code
            // table stays zero and is not consulted.
            const int32_t n = a.categories[0] + 1;
            p.n.push_back(n);
            for (int32_t k = 0; k < n; ++k) codes.push_back(k);
        } else {
            int32_t n = 0;
            for (int32_t c = 0; c < kMaskCodes; ++c) {
                if ((a.masks[size_t(i)] >> c & 1u) == 0) continue;
                // Ordinals start at 1 because 0 marks a code outside the mask: codes 1, 2 and 4
                // get 1, 2 and 3, and CaseRules subtracts the 1 again.
                p.code_table[size_t(i)][size_t(c)] = int16_t(++n);
                codes.push_back(c);
            }
            p.n.push_back(n);
        }
        total += p.n.back();
    }
    int64_t squares = 0;
    for (int32_t n : p.n) squares += int64_t(n) * n;
    // Sums the products over pairs of different predictors without a double loop: for 3, 4 and 2
    // categories, (81 - 29) / 2 = 26 = 12 + 6 + 8. The 64-bit arithmetic lets the size be tested
    // before it is narrowed.
    const int64_t pairs = (int64_t(total) * total - squares) / 2;
    const int64_t entries = (p.m == 1 ? 4 : 5) * int64_t(total) + pairs;
    if (entries > kTableLimit) return false;
    p.categories.assign(size_t(total), Category{});
    for (int32_t j = 0; j < total; ++j) p.categories[size_t(j)].code = codes[size_t(j)];
    // Only places with i < l are filled. In the example the blocks start at 0, 12 and 18, and
    // within a block the category of i varies fastest, as PairBlock::cell expects.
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


// Returns false when the tables are too large or conclude rejects the totals. The pass keeps a
// pointer to the analysis, which must therefore outlive it.
bool MCAPASS(const McaRun& s, const Analysis& a, AnalysisPass& p, Workspace& W) {
    p = AnalysisPass{};
    p.a = &a;
    print_definition(s, a, W);
    if (!lay_out(a, p)) {
        program::show_error(2, msg::kMcaTableTooLarge);
        return false;
    }
    // The sums are taken on deviations from this value, so swy is not a sum of raw values. It must
    // be set before CaseRules copies it.
    p.shift = a.mean;
    // Each analysis reads the case file from its start.
    s.case_file->rewind();
    // Without residual records the sums can be shared among the reading threads; the other path
    // takes the cases one by one, in file order.
    if (!(a.residuals() && p.m >= 2)) {
        add_pass_sums(s, a, p, read_threads());
        return conclude(p);
    }
    const size_t text_entry = a.identifier != 0 ? size_t(a.identifier - 1) : 0;
    const bool text = a.identifier != 0 && s.layout.text_room(text_entry) > 0;
    // The room for the identifier text is set before the residual layout is asked for and the
    // record size taken from it.
    p.residual_text = text ? s.layout.text_room(text_entry) : 0;
    p.residuals = std::make_unique<WorkRecords>(kResidualUnit, p.residual_layout().bytes());
    const ResidualLayout residual_layout = p.residual_layout();
    ResidualCase r;
    // Stored categories count from 1, so 0 remains until a case has coded that predictor.
    r.categories.assign(size_t(p.m), 0);
    int32_t k = 0;
    const auto keep_residual = [&](const char* record, bool used,
                                   std::span<const int32_t> category) {
        r.status = used ? 0 : 1;
        // Without an identifying variable the case's sequence number is used; it also counts the
        // cases left out, starting at 1.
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
    add_cases(s, CaseRules<0>(s, a, p), p, keep_residual);
    // Sets the written records back to the first one for reading; a failure here ends the step.
    if (!p.residuals->rewind()) end_step();
    return conclude(p);
}

}  // namespace korva::mca

// ONEWAY's tables: per table a section with the variables named, one row per group with a
// case, the total row and the analysis of variance with the warnings of its edge cases.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/oneway/oneway_state.h"
#include "engine/programs/correlation/oneway/oneway_stats.h"

namespace korva::oneway {

namespace {

// Means and standard deviations past this are shown in the exponent form.
constexpr double kFixedLimit = 9999999.0;
constexpr int32_t kNameWidth = 24;

// A variable as the listing shows it: its number from the requested list, not its position there,
// and its name.
struct Named {
    int32_t number;
    std::string name;
};

// Positions count from 1, so position 1 reads requested[0], while VARNAM takes the position
// unchanged. The dataset must still be open.
Named variable(const OnewayRun& s, Workspace& W, int32_t position) {
    FixedText<kNameWidth> name;
    VARNAM(s.dataset, W, position, name.ref());
    return Named{s.requested[size_t(position - 1)], std::string(name.str())};
}

// Writes n + 1 records, a single space and then n empty ones, so blank_lines(1) gives two.
void blank_lines(int32_t n) {
    write_unit_record(kResultsUnit, std::string_view(" "));
    for (int32_t k = 0; k < n; ++k) write_unit_record(kResultsUnit, std::string_view());
}

// Names the table's variables above its rows, then any counts of rejected cases, and ends with the
// column headings, so the group rows must follow directly. A position of 0 means that the filter
// or weight is absent and must not reach variable(), which would index before the start of the
// requested list.
void variable_lines(const OnewayRun& s, const Table& t, Workspace& W) {
    const Named control = variable(s, W, t.control);
    if (t.f1 == 0) {
        program::show(program::Printing::Direct, msg::kOneControl,
                      {control.number, std::string_view(control.name)});
        blank_lines(1);
    } else {
        const Named f1 = variable(s, W, t.f1);
        program::show(
            program::Printing::Direct, msg::kOneControlFiltered,
            {control.number, std::string_view(control.name), f1.number, std::string_view(f1.name)});
        program::show(program::Printing::Direct, msg::kOneFilterBounds,
                      {t.filter1.low, t.filter1.high});
    }
    const Named dependent = variable(s, W, t.dependent);
    program::show(program::Printing::Direct, msg::kOneDependent,
                  {dependent.number, std::string_view(dependent.name)});
    if (t.f2 != 0) {
        const Named f2 = variable(s, W, t.f2);
        program::show(program::Printing::Direct, msg::kOneSecondFilter,
                      {f2.number, std::string_view(f2.name)});
        // With a second filter, the weight shares one message with that filter's bounds; without
        // one, it gets a message of its own below.
        if (t.weight != 0) {
            const Named weight = variable(s, W, t.weight);
            program::show(
                program::Printing::Direct, msg::kOneWeightBounds,
                {weight.number, std::string_view(weight.name), t.filter2.low, t.filter2.high});
        } else {
            program::show(program::Printing::Direct, msg::kOneFilterBounds,
                          {t.filter2.low, t.filter2.high});
        }
    } else {
        blank_lines(1);
        if (t.weight != 0) {
            const Named weight = variable(s, W, t.weight);
            program::show(program::Printing::Direct, msg::kOneWeight,
                          {weight.number, std::string_view(weight.name)});
        }
    }
    if (t.weight != 0 && t.weight_rejects > 0)
        program::show(program::Printing::Direct, msg::kOneWeightRejects, {t.weight_rejects});
    if (t.code_rejects > 0)
        program::show(program::Printing::Direct, msg::kOneCodeRejects, {t.code_rejects});
    program::show(program::Printing::Direct, msg::kOneColumns);
}

// Mean and standard deviation share one repeated format item, so both must fit for either to be
// shown in fixed form. The limit matches F12.3: -9999999.000 fills exactly 12 columns, and one
// more digit would overflow the field.
bool fixed_form(double mean, double sd) {
    return std::fabs(mean) <= kFixedLimit && std::fabs(sd) <= kFixedLimit;
}

// A coefficient of variation as a print item: one without a mean shows asterisks.
FormatValue variation_item(double cv) {
    // The exact comparison works because variation() returns the kNoVariation constant itself and
    // not a computed value.
    return cv == kNoVariation ? FormatValue::undefined() : FormatValue(cv);
}

void group_row(const OnewayRun& s, const Table& t, const GroupRow& g, Workspace& W) {
    const FixedText<8> label = CODLAB(s.dataset, W, t.control, int16_t(g.code));
    // Both forms take 24 columns, so the choice does not move the columns to their right.
    const std::string spread = fixed_form(g.mean, g.sd) ? "2F12.3" : "2E12.5";
    if (g.analysed) {
        // The two formats must stay the same width. In the row for a single case, 8X stands in for
        // 2X,F6.1 and 13X for F7.1,6X, which leaves the two shares blank and the other columns
        // aligned. The sum of weights is cut to an integer here, so 12.7 prints as 12.
        put("(I9,3X,A8,I5,I11,2X,F6.1," + spread + ",4X,F7.1,3X,E14.7,F7.1,6X,E12.7)",
            {g.code, label.str(), int32_t(g.n), int32_t(g.w), g.weight_share, g.mean, g.sd,
             variation_item(g.cv), g.sum, g.sum_share, g.sum_squares});
    } else {
        // A group of one case has no standard deviation, nor a coefficient of variation.
        put("(I9,3X,A8,I5,I11,8X," + spread + ",4X,F7.1,3X,E14.7,13X,E12.7)",
            {g.code, label.str(), int32_t(g.n), int32_t(g.w), g.mean, FormatValue::undefined(),
             FormatValue::undefined(), g.sum, g.sum_squares});
    }
    write_unit_record(kResultsUnit, std::string_view());
}

// Called only with at least two analysed groups, so the between-groups degrees of freedom are
// positive.
void analysis_of_variance(const Table& t, const TableResults& r) {
    blank_lines(3);
    const int32_t k = r.analysed;
    // table_results sets the eta values to NaN when the table has no spread, and F to NaN when
    // there is no within-groups sum of squares, so these items go through of_finite instead of
    // being passed as plain numbers.
    const FormatValue eta = FormatValue::of_finite(r.eta);
    const FormatValue eta_squared = FormatValue::of_finite(r.eta_squared);
    const FormatValue adjusted_eta = FormatValue::of_finite(r.adjusted_eta);
    const FormatValue adjusted_eta_squared = FormatValue::of_finite(r.adjusted_eta_squared);
    // A weighted table gets a note and the sums of squares and eta values, but neither F nor its
    // degrees of freedom.
    if (t.weight != 0) {
        program::show(program::Printing::Direct, msg::kOneWeightedNote);
        program::show(program::Printing::Direct, msg::kOneAnova,
                      {r.total_ss, k, eta, k, eta_squared, k, adjusted_eta, k,
                       adjusted_eta_squared, r.between_ss, r.within_ss});
    } else {
        program::show(program::Printing::Direct, msg::kOneAnovaF,
                      {r.total_ss, k, eta, k, eta_squared, k, adjusted_eta, k,
                       adjusted_eta_squared, r.between_ss, r.within_ss, r.between_df,
                       int32_t(r.within_df), FormatValue::of_finite(r.f)});
    }
}

// Prints the table; false when it has no analysis of variance (no group, or fewer than two
// groups of two or more cases), a result asked for and not given.
bool print_table(const OnewayRun& s, const Table& t, Workspace& W) {
    char number[8];
    std::snprintf(number, sizeof number, "%5d", t.number);
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(4, tag, parent);
    SECOUT(tag, 4, parent, message_text(msg::kOneTableSection) + number, 0, 0);
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kOneTableHeading, {s.title.str(), t.number});
    HEND();
    variable_lines(s, t, W);
    const TableResults r = table_results(t);
    for (const GroupRow& g : r.rows) group_row(s, t, g, W);
    // No group has two cases, so there is no total row to print. The singles count tells a table
    // without any cases from one whose groups hold one case each; in the latter the rows above
    // have already been printed.
    if (r.analysed == 0) {
        if (r.singles == 0) {
            program::show_error(2, msg::kOneNoGroups);
        } else {
            program::show(program::Printing::Direct, msg::kOneSingleCaseGroups, {r.singles});
            program::show_error(2, msg::kOneOneGroup);
        }
        return false;
    }
    // The total covers only groups of two or more cases, so it can be less than the sum of the
    // rows above. The message is chosen by the same limit as the form of the group rows.
    program::show(program::Printing::Direct,
                  fixed_form(r.mean, r.sd) ? msg::kOneTotal : msg::kOneTotalExponent,
                  {int32_t(r.n), int32_t(r.w), r.mean, r.sd, variation_item(r.cv), r.sum,
                   r.sum_share, r.sum_squares});
    if (r.singles > 0)
        program::show(program::Printing::Direct, msg::kOneSingleCaseGroups, {r.singles});
    if (r.adjusted_negative) program::show_error(1, msg::kOneAdjustedNegative);
    // Just one group was analysed: its total row stands, but there is nothing to compare it with.
    // Returning false makes the run end the step as failed after the remaining tables are printed.
    if (r.between_df <= 0) {
        program::show_error(2, msg::kOneOneGroup);
        return false;
    }
    analysis_of_variance(t, r);
    // With no spread inside the groups F has no value, and this warning explains the gap in the
    // lines just printed.
    if (r.within_ss == 0) program::show_error(1, msg::kOneNoWithin);
    if (r.last_sum_share == 0) program::show_error(1, msg::kOneZeroSum);
    return true;
}

}  // namespace

// A failing table does not stop the loop; the result is only lowered to false, so each table is
// printed before the caller ends the step.
bool ONETAB(OnewayRun& s, Workspace& W) {
    bool all = true;
    for (const Table& t : s.tables)
        if (!print_table(s, t, W)) all = false;
    return all;
}

}  // namespace korva::oneway

// TABUNI: a univariate table with its totals, mode, grouped median and n-tiles, mean, standard
// deviation, variance, coefficient of variation, skewness, kurtosis, minimum and maximum,
// printed in panels of 12 categories; or, when nothing of it is to be printed, its summary
// record for the end summary. Printed values are in the variable's own units (divided by S).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/tabulation/tables/tables_bivariate.h"
#include "engine/programs/tabulation/tables/tables_lines.h"
#include "engine/programs/tabulation/tables/tables_state.h"
#include "engine/programs/tabulation/tables/univariate_statistics.h"
#include "engine/programs/tabulation/tables/univariate_summary.h"

namespace korva::tables {

namespace {

// Handles one univariate table, the one that s.table and s.request hold when TABUNI is called.
// TABUNI limits the n-tile count, has the statistics computed, and then prints the table, reports
// that it has no valid case, or writes a summary record that TABSUM reads at the end of the run.
// UnivariatePrinter prints a heading, the statistics and then the panels from left to right
// through the sorted codes. Its parts share s.line_count, which decides where a new page starts.
constexpr int32_t kPanelColumns = 12;
constexpr int32_t kPanelPageLimit = 61;

// Values in fields of 10 from column 13, after a label from column 2.
std::string value_row(char control, std::string_view label, const std::vector<std::string>& v) {
    std::string l = blank_line(control);
    // Eleven characters from column 2 end in column 12, so a long label cannot run into the first
    // value field.
    put_left(l, 2, label.substr(0, std::min<std::size_t>(label.size(), 11)));
    // Field j ends in column 22 + 10 * j: the first fills 13 to 22, the twelfth of a full panel
    // 123 to 132.
    for (std::size_t j = 0; j < v.size(); ++j) put_right(l, 22 + 10 * int32_t(j), 10, v[j]);
    return l;
}

std::string fixed(double v, int32_t decimals) {
    return formatted_line("(F10." + std::to_string(decimals) + ")", {FormatValue::of_finite(v)}).substr(0);
}

std::string trimmed(std::string t) {
    // Text of blanks alone becomes empty, since find_first_not_of then gives npos and erase takes
    // everything.
    t.erase(0, t.find_first_not_of(' '));
    return t;
}

// Prints the current table for TABUNI. It holds references to the state and the statistics, so
// both must outlive it, and its running sums start at zero only on construction, so one object
// prints one table.
class UnivariatePrinter {
public:
    UnivariatePrinter(TablesState& s, Workspace& W, const UnivariateStatistics& u)
        : s_(s), W_(W), r_(s.request), u_(u) {}
    // False when the table ends after its statistics (no panels and no zero-weight note).
    bool print();

private:
    void heading();
    void statistics();
    void panel(int32_t first, int32_t last);
    int32_t lines_per_panel() const;

    TablesState& s_;
    Workspace& W_;
    TableRequest& r_;
    const UnivariateStatistics& u_;
    // Carried from panel to panel, so the cumulative rows go on across a panel or page break; the
    // panels must therefore be printed once each and in key order.
    double cumulative_ = 0, cumulative_percent_ = 0;
    bool labels_ = false;
};

void UnivariatePrinter::heading() {
    TABHDT(s_);
    emit(format_message(msg::kTabUniVariable, {r_.row_var, r_.row_name.str()}));
    if (r_.mean_pos != 0)
        emit(format_message(msg::kTabUniMeanVariable, {r_.mean_var, r_.mean_name.str()}));
    if (r_.filter_name.view().trimmed_size() != 0)
        emit(format_message(msg::kTabFilterName, {r_.filter_name.str()}));
    // The '+' control prints over the line before it, so each call must come straight after the
    // emit whose right-hand side it fills.
    auto overprint = [&](std::string text) {
        std::string l = blank_line('+');
        put_left(l, 105, text);
        emit(l);
    };
    const bool weighted = r_.weight_pos != 0;
    if (weighted) overprint(label_text(msg::kTabUniWeightLabel) + formatted_line("(I6)", {r_.weight_var}));
    emit(format_message(msg::kTabUniScale, {r_.row_scale}));
    if (weighted) overprint(std::string(r_.weight_name.str()));
    // An absent missing-data code shows as six blanks; its marker value has ten digits and would
    // not fit the field.
    auto code6 = [](int32_t code, int32_t absent) {
        std::string t(6, ' ');
        if (code != absent) put_right(t, 6, 6, std::to_string(code));
        return t;
    };
    const std::string md1 = code6(r_.row_md1, kAbsentMd1), md2 = code6(r_.row_md2, kAbsentMd2);
    emit(format_message(msg::kTabUniMissingCodes, {std::string_view(md1), std::string_view(md2)}));
    if (weighted)
        overprint(label_text(msg::kTabUniWeightScale) + formatted_line("(I9)", {r_.weight_scale}));
    // Set, not added to, because the heading starts a new page; the repetition line then adds its
    // own.
    s_.line_count = 10;
    if (r_.repeat_name.view().trimmed_size() != 0) {
        emit(format_message(msg::kTabUniRepetition,
                            {r_.repeat_low, r_.repeat_high, r_.repeat_name.str()}));
        s_.line_count += 1;
    }
}

void UnivariatePrinter::statistics() {
    const int32_t ds = r_.decs_digit - '0', ds2 = r_.decs_digit2 - '0';
    auto totals = [&](int64_t unweighted, int32_t label, int64_t weighted) {
        const std::string text = message_text(label).substr(0, 6);
        std::string l = format_message(msg::kTabUniTotals, {unweighted, std::string_view(text), weighted});
        l.resize(std::size_t(kLineWidth), ' ');
        // An unweighted table shows only the left-hand count, so the weighted part from column 24
        // on is blanked.
        if (r_.weight_pos == 0) blank_columns(l, 24, kLineWidth);
        emit(l);
        s_.line_count += 1;
    };
    emit(blank_line());
    totals(u_.tu, msg::kTabUniAllLabel, u_.tw);
    // The valid total is the base of the percentages in the panels, so it is shown only when there
    // are some.
    if (r_.any_percent()) totals(u_.vu, msg::kTabUniValidLabel, u_.vw);
    const bool mean = r_.flag(kMean), median = r_.flag(kMedian);
    if (mean || median) {
        totals(u_.su, msg::kTabUniBaseLabel, u_.sw);
        if (r_.row_range_given) {
            buffered_error(s_, msg::kTabUniRangeNote, {r_.row_low, r_.row_high});
            emit("0" + label_text(msg::kTabUniBaseNote));
            s_.line_count += 2;
        }
    }
    const double scale = r_.row_scale;
    if (mean) {
        const std::string l1 = label_text(msg::kTabUniMeanLabel, 30), l2 = label_text(msg::kTabUniSdLabel, 30),
                          l3 = label_text(msg::kTabUniCvLabel, 30), l4 = label_text(msg::kTabUniSkewLabel, 30);
        const std::string d = std::to_string(ds), d2 = std::to_string(ds2);
        // Mean and standard deviation are held in units of the last decimal: with scale 10 a mean
        // of 253 prints as 25.3. The coefficient of variation and the skewness are pure ratios and
        // are not divided. A mean of 0 leaves the coefficient undefined.
        emit(formatted_line("(1H0,A,2H =,F14." + d + ",4(3X,A,2H =,F14." + d2 + "))",
                            {std::string_view(l1), FormatValue::of_finite(u_.mean / scale), std::string_view(l2),
                             FormatValue::of_finite(u_.sd / scale), std::string_view(l3), u_.mean != 0 ? FormatValue::of_finite(u_.cv) : FormatValue::undefined(),
                             std::string_view(l4), FormatValue::of_finite(u_.skewness)}));
        const std::string t1 = label_text(msg::kTabUniVarianceLabel, 30),
                          t2 = label_text(msg::kTabUniKurtosisLabel, 30);
        // Variance is in squared units and needs the squared scale: 400 with scale 10 prints as
        // 400 / 100 = 4.
        emit(formatted_line("(21X,2(3X,A,2H =,F14." + d2 + "))",
                            {std::string_view(t1), FormatValue::of_finite(u_.variance / (scale * scale)),
                             std::string_view(t2), FormatValue::of_finite(u_.kurtosis)}));
        s_.line_count += 3;
    }
    if (median) {
        const std::string t1 = label_text(msg::kTabUniMedianLabel), t2 = label_text(msg::kTabUniModeLabel);
        emit(formatted_line("(1H0,2(A,F14." + std::to_string(ds) + ",3X))",
                            {std::string_view(t1), FormatValue::of_finite(u_.median / scale), std::string_view(t2),
                             FormatValue::of_finite(u_.mode)}));
        s_.line_count += 2;
    }
    if (u_.ntiles_done) {
        std::vector<FormatValue> items = {FormatValue(int32_t(r_.ntil))};
        std::vector<double> cuts;
        // There is one cut point fewer than parts, so ntil 4 takes three and ntil 1 none.
        for (int32_t k = 0; k + 1 < r_.ntil; ++k) cuts.push_back(s_.cut_points[std::size_t(k)] / scale);
        for (double c : cuts) items.emplace_back(FormatValue::of_finite(c));
        std::vector<std::string> records;
        format_write(patched_message(msg::kTabUniNtiles, 38, 37, ds2),
                     std::span<const FormatValue>(items.data(), items.size()), records);
        if (!records.empty()) emit(records[0]);
        s_.line_count += 2;
    }
}

// Works out the lines of a panel for both the page test in print and the count in panel. The base
// of 3 is the double-spaced code row and the frequencies; with cumulative rows and percentages it
// comes to 3 + 1 + 2 = 6. The label row is counted by panel itself.
int32_t UnivariatePrinter::lines_per_panel() const {
    int32_t p = r_.flag(kNoFrequencies) ? 2 : 3;
    if (r_.flag(kCumulative)) ++p;
    if (r_.flag(kUnweighted)) ++p;
    if (r_.any_percent()) p += r_.flag(kCumulative) ? 2 : 1;
    return p;
}

// Gathers the values of up to twelve categories first and prints afterwards, since the loop goes
// by category and the page by row. The range is half open: last is not included.
void UnivariatePrinter::panel(int32_t first, int32_t last) {
    const CurrentTable& t = s_.table;
    std::vector<std::string> codes, freq, cum, unw, pct, cum_pct, labels;
    std::vector<double> means;
    for (int32_t k = first; k < last; ++k) {
        const std::size_t i = std::size_t(k);
        const double f = double(t.weighted[i]);
        cumulative_ += f;
        const bool counted = u_.valid(t.key[i]);
        // Without a valid total no percentage has a value.
        const double percent = u_.vw == 0 ? std::nan("") : counted ? f * 100 / double(u_.vw) : 0;
        // A code that is not valid adds 0 here but still adds its weight to the cumulative
        // frequency. Weights 30, 10 and 50 with the second not valid have vw 80: percentages 37.5,
        // 0 and 62.5, cumulative 37.5, 37.5 and 100, against cumulative frequencies 30, 40 and 90.
        cumulative_percent_ += percent;
        codes.push_back(std::to_string(t.key[i]));
        freq.push_back(std::to_string(t.weighted[i]));
        cum.push_back(std::to_string(int64_t(cumulative_)));
        unw.push_back(std::to_string(t.count[i]));
        pct.push_back(trimmed(fixed(percent, r_.decp_digit - '0')));
        cum_pct.push_back(trimmed(fixed(cumulative_percent_, r_.decp_digit - '0')));
        // CODLAB takes a 16-bit code, so a larger one is looked up at the limit: 40000 as 32767.
        if (labels_)
            labels.push_back(std::string(
                CODLAB(s_.dataset, W_, r_.row_pos, int16_t(std::clamp(t.key[i], -32768, 32767))).str()));
        // With factor 0.1, sum 750 and weight 30 the mean is 75 / 30 = 2.5. The 0 for a category
        // without weight only avoids the division and keeps the fields in step; it is blanked
        // below.
        means.push_back(f != 0 ? double(r_.mean_factor) * double(t.mean_sum[i]) / f : 0);
    }
    emit(value_row('0', label_text(labels_ ? msg::kTabUniCodesLabelled : msg::kTabUniCodes), codes));
    if (labels_) {
        std::string l = blank_line();
        for (std::size_t j = 0; j < labels.size(); ++j) put_right(l, 22 + 10 * int32_t(j), 10, labels[j]);
        emit(l);
        s_.line_count += 1;
    }
    if (!r_.flag(kNoFrequencies)) {
        emit(value_row(' ', label_text(msg::kTabUniFrequencies), freq));
        if (r_.flag(kCumulative)) emit(value_row(' ', label_text(msg::kTabUniCumulative), cum));
    }
    if (r_.flag(kUnweighted)) emit(value_row(' ', label_text(msg::kTabUniUnweighted), unw));
    if (r_.any_percent()) {
        emit(value_row(' ', label_text(msg::kTabUniPercent), pct));
        if (r_.flag(kCumulative))
            emit(value_row(' ', label_text(msg::kTabUniCumulativePercent), cum_pct));
    }
    if (r_.mean_pos != 0) {
        std::vector<FormatValue> items;
        for (double m : means) items.emplace_back(FormatValue::of_finite(m));
        std::vector<std::string> records;
        format_write(patched_message(msg::kTabUniMeanRow, 23, 22, r_.decs_digit - '0'),
                     std::span<const FormatValue>(items.data(), items.size()), records);
        std::string l = records.empty() ? blank_line() : records[0];
        // Brought to full width first, so that the blanking below can reach the last field of the
        // line.
        l.resize(std::size_t(kLineWidth), ' ');
        // A category without weight has no mean.
        for (int32_t k = first; k < last; ++k)
            if (t.weighted[std::size_t(k)] == 0)
                blank_columns(l, 13 + 10 * (k - first), 22 + 10 * (k - first));
        emit(l);
    }
    s_.line_count += lines_per_panel();
}

bool UnivariatePrinter::print() {
    // Must be set before the first panel, which takes both its code label and its label row from
    // it.
    labels_ = VARNCL(s_.dataset, W_, r_.row_pos) > 0;
    heading();
    statistics();
    // Without frequencies and percentages no panel follows, and the false result makes TABUNI
    // leave out the zero-weight note too.
    if (r_.flag(kNoFrequencies) && !r_.any_percent()) return false;
    const int32_t n = s_.table.key_count;
    for (int32_t first = 0; first < n; first += kPanelColumns) {
        // The first panel stays on the page just headed. Later ones need room: with 5 lines per
        // panel, a count of 56 gives 61 and starts a new page.
        if (first > 0 && s_.line_count + lines_per_panel() >= kPanelPageLimit) heading();
        panel(first, std::min(n, first + kPanelColumns));
    }
    return true;
}

void zero_weight_note(TablesState& s) {
    if (s.request.zero_weight_count != 0)
        buffered_error(
            s, msg::kTabUniZeroWeights,
            {s.request.zero_weight_count, int32_t(s.request.table_no), s.request.repeat_number});
}

// Stores the scaled statistics in the variable's own units, and the total divided by the weight
// scale, because TABSUM has no access to the scales of a table long past.
void write_summary(TablesState& s, const UnivariateStatistics& u) {
    const TableRequest& r = s.request;
    const double scale = r.row_scale;
    UnivariateSummary sum;
    sum.ntil = r.ntil;
    sum.row_var = r.row_var;
    sum.row_name = r.row_name;
    sum.table_number = float(s.table_number);
    sum.weight_var = r.weight_var;
    sum.weighted_total = float(double(u.sw) / r.weight_scale);
    sum.mode = float(u.mode);
    sum.median = float(u.median / scale);
    sum.mean = float(u.mean / scale);
    sum.sd = u.sd / scale;
    sum.skewness = u.skewness;
    sum.kurtosis = u.kurtosis;
    sum.minimum = float(u.minimum / scale);
    sum.maximum = float(u.maximum / scale);
    sum.filter_name = r.filter_name;
    sum.repeat_name = r.repeat_name;
    // All ten slots are copied, but TABSUM reads only the first ntil - 1; the others may still
    // hold values from an earlier table.
    for (std::size_t k = 0; k < 10; ++k) sum.cut_points[k] = float(s.cut_points[k] / scale);
    sum.median_asked = r.flag(kMedian);
    sum.mean_asked = r.flag(kMean);
    unit_write(kSummaryUnit, encode_summary(sum));
    // These flags are only ever turned on here, since the summary heading has to cover all
    // summarised tables together.
    s.any_mean = s.any_mean || sum.mean_asked;
    s.any_median = s.any_median || sum.median_asked;
}

}  // namespace

void TABUNI(TablesState& s, Workspace& W) {
    BUFRST();
    TableRequest& r = s.request;
    s.page_number = 0.001;
    // The repetition becomes the decimals of the table number: table 12, repetition 3 is 12.03.
    s.table_number = r.table_no + r.repeat_number / 100.0;
    // NTIL takes 0 to 10; a value outside is said, and the table goes on with the nearest.
    if (r.ntil > 10) {
        buffered_error(s, msg::kTabUniTilesCut, {int32_t(r.ntil), int32_t(r.table_no)});
        // Changed in the request itself and before the statistics are computed, so the printer and
        // the summary record work with the same limit.
        r.ntil = 10;
    } else if (r.ntil < 0) {
        buffered_error(s, msg::kTabUniTilesNegative, {int32_t(r.ntil), int32_t(r.table_no)});
    }
    const UnivariateStatistics u = univariate_statistics(s.table, r, s.missing, s.cut_points);
    // A base smaller than the number of parts cannot be split that way; the n-tiles are reported
    // as left out and the rest of the table still goes ahead.
    if (r.ntil > 0 && r.ntil > u.sw)
        left_out_statistic(s, msg::kTabUniTooManyTiles, {int32_t(r.ntil), int32_t(r.table_no)});
    // Any one of these prints the table; a request with none of them goes to the end summary
    // instead.
    const bool printed = r.flag(kUnweighted) || r.any_percent() || !r.flag(kNoFrequencies);
    bool note = true;
    if (printed) {
        note = UnivariatePrinter(s, W, u).print();
    } else if (u.sw < 1) {
        // Reported in place of a record, so TABSUM gets no line for a table whose statistics have
        // no base. The zero-weight note may still follow, as note stays true.
        left_out_statistic(s, msg::kTabUniNoValidCase, {s.table_number});
    } else {
        write_summary(s, u);
    }
    if (note) zero_weight_note(s);
    BUFFLS();
}

}  // namespace korva::tables

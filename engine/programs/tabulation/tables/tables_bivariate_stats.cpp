// TABBST and TABCHI: the bivariate table compacted to its kept cells, the notes that explain
// what was left out, and the chi-square family (chi-square, V, C, the large-sample deviate,
// Yates' value, Fisher's test and the risk measures of a 2 x 2 table).
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/tabulation/tables/fisher_exact.h"
#include "engine/programs/tabulation/tables/tables_bivariate.h"
#include "engine/programs/tabulation/tables/tables_lines.h"

namespace korva::tables {

namespace {

// Reduces a bivariate table to the cells its statistics may use, prints notes on what was left out
// and computes the chi-square family. TABBST drives the work: compact shrinks the current table in
// place, exclusion_notes reports from the same excluded codes, and one CrossView, copied from the
// shrunken table and so built after compact, goes to each statistic requested. A key holds the row
// code in its low 16 bits and the column code in its high 16, both signed. What is printed is
// added to s.line_count, which page_beyond compares with a limit before a block is started.
int16_t key_row(int32_t key) { return int16_t(uint32_t(key) & 0xffffu); }
int16_t key_col(int32_t key) { return int16_t(uint32_t(key) >> 16); }

bool md1_applies(const TablesState& s) { return s.missing == kMd1Only || s.missing == kBoth; }

// Steps 2 and 3 of TABBST: the kept cells, columns and rows, in order.
void compact(TablesState& s, int32_t row_excluded, int32_t col_excluded) {
    CurrentTable& t = s.table;
    const TableRequest& r = s.request;
    int32_t kept = 0;
    for (int32_t i = 0; i < t.key_count; ++i) {
        const std::size_t k = std::size_t(i);
        const int32_t rc = key_row(t.key[k]), cc = key_col(t.key[k]);
        if (rc < r.row_low) continue;
        // Cells stand in ascending row order, so the first row past the range ends the scan.
        // Columns restart within each row, so a column out of range only skips its own cell.
        if (rc > r.row_high) break;
        if (cc < r.col_low || cc > r.col_high || rc == row_excluded || cc == col_excluded) continue;
        // kept never passes i, so copying down in place overwrites no cell still to be read. The
        // four arrays run in parallel and have to move together.
        const std::size_t to = std::size_t(kept++);
        t.key[to] = t.key[k];
        t.count[to] = t.count[k];
        t.weighted[to] = t.weighted[k];
        t.mean_sum[to] = t.mean_sum[k];
    }
    t.key_count = kept;
    int32_t cols = 0;
    int64_t weighted = 0, unweighted = 0;
    for (int32_t j = 0; j < t.col_code_count; ++j) {
        const std::size_t k = std::size_t(j);
        // TABMRG leaves a margin of 0 for a code whose cells were all out of range or excluded.
        // The test uses the unweighted count, and the codes that stay keep their ascending order,
        // which CrossView::column_of needs.
        if (t.col_margin[k] == 0) continue;
        weighted += t.col_margin_w[k];
        unweighted += t.col_margin[k];
        const std::size_t to = std::size_t(cols++);
        t.col_code[to] = t.col_code[k];
        t.col_margin[to] = t.col_margin[k];
        t.col_margin_w[to] = t.col_margin_w[k];
    }
    t.col_code_count = cols;
    // The sums are taken in 64 bits and capped at the 32-bit maximum, so a very large total is
    // held at that maximum instead of wrapping to a negative number.
    s.pair.weighted_total = int32_t(std::min<int64_t>(weighted, INT32_MAX));
    s.pair.unweighted_total = int32_t(std::min<int64_t>(unweighted, INT32_MAX));
    int32_t rows = 0;
    for (int32_t i = 0; i < t.row_code_count; ++i) {
        const std::size_t k = std::size_t(i);
        // Only margins move here, since the table's row codes live in the keys. Rows were numbered
        // in key order, so the remaining margins still line up with the rows CrossView finds.
        if (t.row_margin[k] == 0) continue;
        const std::size_t to = std::size_t(rows++);
        t.row_margin[to] = t.row_margin[k];
        t.row_margin_w[to] = t.row_margin_w[k];
    }
    t.row_code_count = rows;
}

void note(TablesState& s, int32_t limit, int32_t label, int32_t format,
          std::initializer_list<FormatValue> values) {
    page_beyond(s, limit);
    // The items hold views, not copies, so text has to live until format_write has run.
    std::vector<FormatValue> items = {FormatValue(std::string_view())};
    const std::string text = label_text(label);
    items[0] = FormatValue(std::string_view(text));
    items.insert(items.end(), values.begin(), values.end());
    std::vector<std::string> records;
    format_write(message_format(format), std::span<const FormatValue>(items.data(), items.size()),
                 records);
    if (!records.empty()) emit(records[0]);
    s.line_count += 2;
}

void exclusion_notes(TablesState& s, int32_t row_excluded, int32_t col_excluded) {
    const TableRequest& r = s.request;
    // The limits rise by 2 from note to note because each note adds 2 to the line count. Starting
    // at 50 with all four notes, the count goes 52, 54, 56, 58 and no limit is exceeded, so the
    // block stays on one page. A new note needs its limit fitted into this series.
    if (r.row_range_given)
        note(s, 50, msg::kTabRowRangeNote, msg::kTabRangeNote, {r.row_low, r.row_high});
    if (r.col_range_given)
        note(s, 52, msg::kTabColRangeNote, msg::kTabRangeNote, {r.col_low, r.col_high});
    if (col_excluded != kAbsentMd1)
        note(s, 54, msg::kTabColMissingNote, msg::kTabCodeNote, {col_excluded});
    if (row_excluded != kAbsentMd1)
        note(s, 56, msg::kTabRowMissingNote, msg::kTabCodeNote, {row_excluded});
    if (r.weight_pos != 0) {
        page_beyond(s, 58);
        FixedText<kOverprintWidth> marker;
        EBGLIN(1, marker.ref());
        BUFLIN(marker.view());
        emit(" " + label_text(msg::kTabWeightedNote1));
        emit(" " + label_text(msg::kTabWeightedNote2));
        EENLIN(marker.ref());
        BUFLIN(marker.view());
        s.line_count += 3;
    }
    if (r.flag(kMdRow)) ++s.line_count;
    if (r.flag(kMdCol)) ++s.line_count;
}

// A line of a label and a value with the format "(A,F10.d)".
void value_line(int32_t label, double value, int32_t decimals) {
    const std::string text = " " + message_text(label);
    emit(formatted_line("(A,F10." + std::to_string(decimals) + ")",
                        {std::string_view(text), FormatValue::of_finite(value)}));
}

// The risk measures of a 2 x 2 table, in single precision.
void risk_measures(TablesState& s, float a, float b, float c, float d) {
    const int32_t d2 = s.request.decs_digit2 - '0';
    // One empty cell makes a ratio, its logarithm or a reciprocal below undefined, so the whole
    // group is left out with a message.
    if (a * b * c * d == 0) {
        left_out_statistic(s, msg::kTabEbmsZeroCell);
        return;
    }
    emit("0" + label_text(msg::kTabEbmsHeading));
    const float qa = a / (a + b), qc = c / (c + d);
    // The difference is absolute, so its sign does not tell which row has the higher risk; the
    // relative risk does. With cells 10, 30 / 20, 20 the risks are 0.25 and 0.5, the difference
    // 0.25, the reduction 0.5 and the number needed to treat 4.
    const float arr = std::fabs(qc - qa);
    value_line(msg::kTabEbmsFirstRow, qa, d2);
    value_line(msg::kTabEbmsSecondRow, qc, d2);
    value_line(msg::kTabEbmsRiskDifference, arr, d2);
    value_line(msg::kTabEbmsRiskReduction, arr / qc, d2);
    if (arr == 0) {
        emit(" " + label_text(msg::kTabEbmsNoDifference));
    } else {
        const std::string text = " " + message_text(msg::kTabEbmsNeedToTreat);
        emit(formatted_line("(A,I10)", {std::string_view(text), int64_t(std::lround(1 / arr))}));
    }
    // 95% limits, symmetric on the log scale and then turned back by exp; spread is the standard
    // error of the logarithm. For cells 10, 30 / 20, 20 the relative risk is 0.5 and the spread
    // sqrt(0.075 + 0.025) = 0.316, which gives about 0.27 to 0.93.
    auto limits = [&](int32_t label, float value, float spread) {
        const std::string text = " " + message_text(label);
        const float lo = std::exp(std::log(value) - 1.96f * spread);
        const float hi = std::exp(std::log(value) + 1.96f * spread);
        emit(formatted_line("(A,4X,2F10.4)", {std::string_view(text), FormatValue::of_finite(lo), FormatValue::of_finite(hi)}));
    };
    const float rr = qa / qc;
    value_line(msg::kTabEbmsRelativeRisk, rr, d2);
    limits(msg::kTabEbmsRiskLimits, rr, std::sqrt(b / a / (a + b) + d / c / (c + d)));
    const float odds = (a * d) / (b * c);
    value_line(msg::kTabEbmsOddsRatio, odds, d2);
    limits(msg::kTabEbmsOddsLimits, odds, std::sqrt(1 / a + 1 / b + 1 / c + 1 / d));
    // The heading counts 2 for its '0' control character, and nine lines follow it. Both branches
    // on arr print exactly one line, so the sum holds either way.
    s.line_count += 11;
}

}  // namespace

// Walks the cells once and opens a new row whenever the row code changes, so cells of one row must
// be adjacent. begin and end are a half-open range of indexes into cells; totals and n are
// weighted.
CrossView::CrossView(const CurrentTable& t) {
    cells.reserve(std::size_t(t.key_count));
    for (int32_t i = 0; i < t.key_count; ++i) {
        const std::size_t k = std::size_t(i);
        CrossCell c{key_row(t.key[k]), key_col(t.key[k]), double(t.weighted[k])};
        if (rows.empty() || rows.back().code != c.row)
            rows.push_back(CrossRow{c.row, int32_t(cells.size()), int32_t(cells.size()), 0});
        rows.back().end = int32_t(cells.size()) + 1;
        rows.back().total += c.f;
        n += c.f;
        cells.push_back(c);
    }
    for (int32_t j = 0; j < t.col_code_count; ++j)
        cols.push_back(CrossColumn{t.col_code[std::size_t(j)], double(t.col_margin_w[std::size_t(j)])});
}

// Binary search over the ascending column codes; gives the index from 0, or -1 when the table has
// no such column.
int32_t CrossView::column_of(int16_t code) const {
    const auto at = std::lower_bound(cols.begin(), cols.end(), code,
                                     [](const CrossColumn& c, int16_t v) { return c.code < v; });
    return at != cols.end() && at->code == code ? int32_t(at - cols.begin()) : -1;
}

// A count equal to the limit still fits; only a larger one calls TABHDS.
void page_beyond(TablesState& s, int32_t limit) {
    if (s.line_count > limit) TABHDS(s);
}

void error_text(TablesState& s, int32_t number) {
    FixedText<kOverprintWidth> marker;
    EBGLIN(1, marker.ref());
    BUFLIN(marker.view());
    emit(" " + label_text(number));
    EENLIN(marker.ref());
    BUFLIN(marker.view());
    s.line_count += 2;
}

void TABCHI(TablesState& s, const CrossView& v) {
    const TableRequest& r = s.request;
    const int32_t ds = r.decs_digit - '0', ds2 = r.decs_digit2 - '0';
    const double n = v.n;
    const int32_t nrows = int32_t(v.rows.size());
    int32_t k = int32_t(v.cols.size()), small = 0;
    int16_t first_cols[2] = {0, 0};
    int32_t kept_cols = 0;
    float chi = 0;
    for (const CrossColumn& col : v.cols) {
        double tc = 0;
        for (const CrossCell& c : v.cells)
            if (c.col == col.code) tc += c.f;
        // A column may have cases yet a weighted total of 0. It would give expected values of 0 to
        // divide by, so it is skipped and taken off k, the number of columns that the degrees of
        // freedom use.
        if (tc == 0) {
            --k;
            continue;
        }
        if (kept_cols < 2) first_cols[kept_cols] = col.code;
        ++kept_cols;
        for (const CrossRow& row : v.rows) {
            const double e = row.total * tc / n;
            if (e < 5) ++small;
            // A combination with no stored cell counts as an observed 0 and still adds its
            // expected value to the sum.
            double o = 0;
            for (int32_t i = row.begin; i < row.end; ++i)
                if (v.cells[std::size_t(i)].col == col.code) o = v.cells[std::size_t(i)].f;
            chi += float((o - e) * (o - e) / e);
        }
    }
    if (nrows < 2 || k < 2) {
        // With a single row or column there is no test. The matrices receive -1 as a mark for
        // this, a value no real chi-square or V can take.
        if (s.matrix_mode) {
            s.pair.value[kChiSquare] = -1;
            s.pair.value[kCramerV] = -1;
        } else {
            s.pair.value[kChiSquare] = chi;
        }
        left_out_statistic(s, msg::kTabTooFewForChi);
        return;
    }
    const bool two_by_two = nrows == 2 && k == 2;
    FisherResult fisher;
    if (two_by_two) {
        double cell[2][2] = {{0, 0}, {0, 0}};
        for (int32_t i = 0; i < 2; ++i)
            for (int32_t j = v.rows[std::size_t(i)].begin; j < v.rows[std::size_t(i)].end; ++j) {
                const CrossCell& c = v.cells[std::size_t(j)];
                // Columns are matched by code and not by position, because v.cols may still list a
                // column of weight 0. A combination without a cell keeps its 0.
                for (int32_t m = 0; m < 2; ++m)
                    if (c.col == first_cols[m]) cell[i][m] = c.f;
            }
        const double a = cell[0][0], b = cell[0][1], c = cell[1][0], d = cell[1][1];
        // Yates' value; a difference below N/2 is corrected to 0, never past it.
        const double diff = std::max(0.0, std::fabs(a * d - b * c) - n / 2);
        // Replaces the sum built above, so V, C and the stored pair value of a 2 x 2 table all
        // rest on the corrected figure. Cells 10, 30 / 20, 20 give |200 - 600| - 40 = 360 and 80 *
        // 360 * 360 / 2400000 = 4.32, against 5.33 uncorrected.
        chi = float(n * diff * diff / ((a + b) * (c + d) * (a + c) * (b + d)));
        if (r.flag(kFisher))
            fisher = TABFSH(int64_t(a), int64_t(b), int64_t(c), int64_t(d));
        if (r.ebms && !s.matrix_mode) risk_measures(s, float(a), float(b), float(c), float(d));
    } else if ((r.flag(kFisher) || r.ebms) && !s.matrix_mode) {
        page_beyond(s, 54);
        left_out_statistic(s, msg::kTabNotTwoByTwo);
    }
    const int32_t df = (nrows - 1) * (k - 1);
    // Normal approximation for many degrees of freedom, printed only from 30 up. A chi-square of
    // 45 with df 30 gives sqrt(90) - sqrt(59) = 1.81.
    const double z = std::sqrt(2.0 * chi) - std::sqrt(2.0 * df - 1);
    const double v_value = std::sqrt(chi / n / std::min(nrows - 1, k - 1));
    const double phi2 = chi / n;
    const double contingency = std::sqrt(phi2 / (phi2 + 1));
    // Stored before the return for matrix mode, which prints nothing here and leaves its results
    // in s.pair.
    s.pair.value[kChiSquare] = chi;
    s.pair.value[kCramerV] = v_value;
    if (two_by_two && r.flag(kFisher) && !s.matrix_mode) {
        page_beyond(s, 56);
        emit("0" + label_text(msg::kTabFisherHeading));
        value_line(msg::kTabFisherObserved, fisher.observed, ds2);
        value_line(msg::kTabFisherOneTail, fisher.one_tailed, ds2);
        value_line(msg::kTabFisherTwoTail, fisher.two_tailed, ds2);
        s.line_count += 4;
    }
    if (s.matrix_mode || !r.flag(kChiFamily)) return;
    // The label becomes a quoted literal inside the format, so a lone apostrophe in that text
    // would end it early. The rest of the format comes from the catalogue and must take the
    // degrees of freedom and N, in that order, after the two label and value pairs.
    std::string format = "(1H0,T5,'" + label_text(msg::kTabChiLabel) + "',F12." +
                         std::to_string(ds) + ",2(3X,A,F9." + std::to_string(ds) + ")," +
                         label_text(msg::kTabChiRest);
    format = format.substr(0, std::min<std::size_t>(format.find_last_not_of(' ') + 1, 120));
    const std::string v_label = label_text(msg::kTabCramerLabel);
    const std::string c_label = label_text(msg::kTabContingencyLabel);
    emit(formatted_line(format, {double(chi), std::string_view(v_label), FormatValue::of_finite(v_value),
                                 std::string_view(c_label), FormatValue::of_finite(contingency), df,
                                 int64_t(std::llround(n))}));
    s.line_count += 2;
    if (two_by_two) {
        error_text(s, msg::kTabYatesNote);
        return;
    }
    if (double(small) / nrows >= 0.1) error_text(s, msg::kTabSmallExpected);
    if (df >= 30) {
        emit(formatted_line(patched_message(msg::kTabLargeSample, 58, 57, ds2), {FormatValue::of_finite(z)}));
        s.line_count += 2;
    }
}

void TABBST(TablesState& s, Workspace& W) {
    BUFRST();
    const TableRequest& r = s.request;
    // An MD1 code is excluded only when the request flags that side and the missing-data choice
    // includes MD1. TABMRG applies the same condition, so the margins and the kept cells agree.
    const int32_t row_excluded = r.flag(kMdRow) && md1_applies(s) ? r.row_md1 : kAbsentMd1;
    const int32_t col_excluded = r.flag(kMdCol) && md1_applies(s) ? r.col_md1 : kAbsentMd1;
    compact(s, row_excluded, col_excluded);
    if (!s.matrix_mode) exclusion_notes(s, row_excluded, col_excluded);
    const CrossView v(s.table);
    if (r.flag(kLambdaFamily) || r.flag(kTauFamily) || r.flag(kGamma)) TABORD(s, v);
    if (r.ebms || r.flag(kChiFamily) || r.flag(kFisher)) TABCHI(s, v);
    if (r.flag(kSpearman) || r.flag(kMannWhitney)) TABRNK(s, W, v);
    if (r.flag(kWilcoxon)) TABWIL(s, v);
    if (r.flag(kTTest)) TABTTS(s, W, v);
    BUFFLS();
}

}  // namespace korva::tables

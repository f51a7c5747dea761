// TABORD, TABRNK, TABWIL with TABSRT, and TABTTS: Kendall's S and the taus, gamma and the
// lambdas; mid-ranks with the Mann-Whitney test and Spearman's rho; Wilcoxon's signed-rank test
// on row code minus column code; t tests of the column code between pairs of rows. The work
// arrays are sized to the table.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/tabulation/tables/tables_bivariate.h"
#include "engine/programs/tabulation/tables/tables_lines.h"

namespace korva::tables {

namespace {


std::string digit_text(int32_t d) { return std::to_string(d); }

// Sums of a list of margins t: t(t-1)/2, t(t-1)(2t+5), t(t-1)(t-2), t(t-1).
struct TieSums {
    // pairs counts the pairs tied on this margin; largest is the greatest margin and largest_cells
    // the sum of the largest cell in each, both for the lambdas.
    double pairs = 0, var_term = 0, cubic = 0, square = 0, largest = 0, largest_cells = 0;
    void add(double t, double largest_cell) {
        pairs += t * (t - 1) / 2;
        var_term += t * (t - 1) * (2 * t + 5);
        cubic += t * (t - 1) * (t - 2);
        square += t * (t - 1);
        largest = std::max(largest, t);
        largest_cells += largest_cell;
    }
};

// Mid-ranks of categories with totals (ranks handed out consecutively), and the tie sum
// of (t^3 - t) / 12.
std::vector<double> mid_ranks(const std::vector<double>& totals, double& ties) {
    // Totals 2 and 3 give ranks 1.5 and 4: the first category holds ranks 1-2, the second 3-5. The
    // tie sum is 6/12 + 24/12 = 2.5.
    std::vector<double> ranks(totals.size());
    double next = 1;
    ties = 0;
    for (std::size_t k = 0; k < totals.size(); ++k) {
        const double t = totals[k];
        // An empty category gets the next free rank but uses none up.
        ranks[k] = t > 0 ? next + (t - 1) / 2 : next;
        next += t;
        ties += (t * t * t - t) / 12;
    }
    return ranks;
}

// A rank statistic that the table cannot give: its message with the row and column variables.
void rank_left_out(TablesState& s, int32_t number) {
    const TableRequest& r = s.request;
    const std::string rows = program::variable_identifier(r.row_var);
    const std::string cols = program::variable_identifier(r.col_var);
    left_out_statistic(s, number, {std::string_view(rows), std::string_view(cols)});
}

// A rank statistic's line: format 4528 with its label and value, the test's name in columns
// 7-18.
void rank_line(TablesState& s, const std::string& format, int32_t name, int32_t label, double v) {
    const std::string text = label_text(label);
    std::string line = formatted_line(format, {std::string_view(text), FormatValue::of_finite(v)});
    line.resize(std::size_t(kLineWidth), ' ');
    put_left(line, 7, label_text(name, 12));
    emit(line);
    s.line_count += 2;
}

}  // namespace

// Computes S from the cells, stores seven coefficients in s.pair.value for TABMTX, and prints them
// with S and its deviate outside matrix mode. The cells must come in ascending row order, since a
// later cell of another row is taken as the higher row.
void TABORD(TablesState& s, const CrossView& v) {
    const TableRequest& r = s.request;
    int32_t distinct_cols = 0;
    {
        std::vector<int16_t> cols;
        for (const CrossCell& c : v.cells) cols.push_back(c.col);
        std::sort(cols.begin(), cols.end());
        distinct_cols = int32_t(std::unique(cols.begin(), cols.end()) - cols.begin());
    }
    // With one row or one column every pair is tied on that side, and the denominator of tau b
    // would be 0.
    if (v.rows.size() < 2 || distinct_cols < 2) {
        left_out_statistic(s, msg::kTabTooFewForOrdinal);
        return;
    }
    // For the table 3, 1 / 1, 4 the first cell finds 4 cases that are higher on both variables,
    // giving 3 * 4 = 12; the second finds 1 in reverse order, giving -1. S is 11 and untied is 13.
    double S = 0, untied = 0;
    for (std::size_t i = 0; i < v.cells.size(); ++i) {
        const CrossCell& c = v.cells[i];
        double diff = 0, apart = 0;
        for (std::size_t j = i + 1; j < v.cells.size(); ++j) {
            const CrossCell& d = v.cells[j];
            if (d.row == c.row) continue;
            if (c.col < d.col) diff += d.f;
            if (c.col > d.col) diff -= d.f;
            if (c.col != d.col) apart += d.f;
        }
        S += c.f * diff;
        untied += c.f * apart;
    }
    TieSums rows, cols;
    for (const CrossRow& row : v.rows) {
        double largest = 0;
        for (int32_t i = row.begin; i < row.end; ++i)
            largest = std::max(largest, v.cells[std::size_t(i)].f);
        rows.add(row.total, largest);
    }
    int32_t non_empty = 0;
    for (const CrossColumn& col : v.cols) {
        double total = 0, largest = 0;
        for (const CrossCell& c : v.cells)
            if (c.col == col.code) {
                total += c.f;
                largest = std::max(largest, c.f);
            }
        if (total > 0) ++non_empty;
        cols.add(total, largest);
    }
    const double n = v.n, p0 = n * (n - 1) / 2;
    const double m = std::min<double>(double(v.rows.size()), non_empty);
    auto& out = s.pair.value;
    // In the 3, 1 / 1, 4 table n is 9 and p0 is 36. Tau a is 22/72 = 0.306; each margin has 6 + 10
    // = 16 tied pairs, so tau b is 11/20 = 0.55; tau c is 44/81 = 0.543 and gamma 11/13 = 0.846.
    out[kTauA] = 2 * S / (n * (n - 1));
    out[kTauB] = S / (std::sqrt(p0 - cols.pairs) * std::sqrt(p0 - rows.pairs));
    out[kTauC] = 2 * S * m / ((m - 1) * n * n);
    out[kGammaValue] = S / untied;
    // The last term is the variance without ties, n(n - 1)(2n + 5)/18, less the part taken by
    // ties; the first two terms vanish when either margin has no ties.
    const double var_s = rows.square * cols.square / (2 * n * (n - 1)) +
                         cols.cubic * rows.cubic / (9 * n * (n - 1) * (n - 2)) +
                         (n * (n - 1) * (2 * n + 5) - rows.var_term - cols.var_term) / 18;
    // The row lambda measures how much better the row is predicted once the column is known: the
    // largest cell of each column against the largest row. In the same table that is (7 - 5)/(9 -
    // 5) = 0.5.
    const double rows_num = cols.largest_cells - rows.largest, rows_den = n - rows.largest;
    const double cols_num = rows.largest_cells - cols.largest, cols_den = n - cols.largest;
    out[kLambdaRows] = rows_num / rows_den;
    out[kLambdaCols] = cols_num / cols_den;
    out[kLambdaSym] = (rows_num + cols_num) / (rows_den + cols_den);
    if (s.matrix_mode) return;

    page_beyond(s, 55);
    // The deviate draws S one unit towards 0 before dividing, a continuity correction: S = 11
    // counts as 10, S = -11 as -10.
    const double sd = std::sqrt(var_s);
    // No pair is untied either way at S = 0: the deviate is 0 there.
    const double z = S > 0 ? (S - 1) / sd : S < 0 ? (S + 1) / sd : 0;
    const std::string l37 = label_text(msg::kTabKendallS, 50), l38 = label_text(msg::kTabKendallSd, 50),
                      l39 = label_text(msg::kTabKendallZ, 50), l40 = label_text(msg::kTabKendallVar, 50);
    emit(formatted_line("(1H0,4(3X,A,2H =,F13." + digit_text(r.decs_digit2 - '0') + "))",
                        {std::string_view(l37), FormatValue::of_finite(S), std::string_view(l38), FormatValue::of_finite(sd),
                         std::string_view(l39), FormatValue::of_finite(z), std::string_view(l40), FormatValue::of_finite(var_s)}));
    s.line_count += 2;
    std::vector<std::string> labels;
    // The loop relies on seven consecutive message numbers, from tau a to the column lambda, in
    // the order in which the values stand below.
    for (int32_t k = msg::kTabTauALabel; k <= msg::kTabLambdaColsLabel; ++k)
        labels.push_back(label_text(k, 50));
    std::string line = formatted_line(
        "(1H0,7(3X,A,2H =,F7." + digit_text(r.decs_digit - '0') + "))",
        {std::string_view(labels[0]), FormatValue::of_finite(out[kTauA]), std::string_view(labels[1]),
         FormatValue::of_finite(out[kTauB]), std::string_view(labels[2]), FormatValue::of_finite(out[kTauC]),
         std::string_view(labels[3]), FormatValue::of_finite(out[kGammaValue]), std::string_view(labels[4]),
         FormatValue::of_finite(out[kLambdaSym]), std::string_view(labels[5]), FormatValue::of_finite(out[kLambdaRows]),
         std::string_view(labels[6]), FormatValue::of_finite(out[kLambdaCols])});
    line.resize(std::size_t(kLineWidth), ' ');
    // The line is composed whole, then the families not asked for are blanked by column. The
    // column limits depend on the widths of the format and the labels, so a change in either moves
    // them.
    if (!r.flag(kTauFamily)) blank_columns(line, 5, 52);
    if (!r.flag(kGamma)) blank_columns(line, 56, 69);
    if (!r.flag(kLambdaFamily)) blank_columns(line, 73, 133);
    emit(line);
    s.line_count += 2;
    if (r.flag(kLambdaFamily)) {
        emit(format_message(msg::kTabLambdaNote));
        s.line_count += 1;
    }
}

// The column ranks serve both tests, the row ranks Spearman's rho alone. In matrix mode the
// Mann-Whitney test is passed over and rho is stored without being printed.
void TABRNK(TablesState& s, Workspace&, const CrossView& v) {
    const TableRequest& r = s.request;
    const int32_t d2 = r.decs_digit2 - '0';
    const std::string value_format = patched_message(msg::kTabRankValue, 16, 15, d2);
    const std::string z_format = patched_message(msg::kTabRankZ, 29, 28, d2);
    page_beyond(s, 56);
    std::vector<double> col_totals, row_totals;
    for (const CrossColumn& c : v.cols) col_totals.push_back(c.total);
    for (const CrossRow& row : v.rows) row_totals.push_back(row.total);
    double kc = 0, kr = 0;
    const std::vector<double> col_rank = mid_ranks(col_totals, kc);
    const std::vector<double> row_rank = mid_ranks(row_totals, kr);
    double n = 0;
    for (double t : col_totals) n += t;
    auto rank_of_col = [&](int16_t code) {
        const int32_t j = v.column_of(code);
        return j < 0 ? 0.0 : col_rank[std::size_t(j)];
    };

    if (r.flag(kMannWhitney) && !s.matrix_mode) {
        if (v.rows.size() != 2) {
            rank_left_out(s, msg::kTabMannWhitneyRows);
        } else {
            // r1 is the rank sum of the first row, with the column as the ranked variable. If row
            // one holds 2 cases in the first column and row two 3 in the second, r1 is 3 and u = 6
            // + 3 - 3 = 6; the other row's value is 6 - 6 = 0, and the smaller one is printed.
            double r1 = 0;
            for (int32_t i = v.rows[0].begin; i < v.rows[0].end; ++i)
                r1 += v.cells[std::size_t(i)].f * rank_of_col(v.cells[std::size_t(i)].col);
            const double na = v.rows[0].total, nb = v.rows[1].total;
            double u = na * nb + na * (na + 1) / 2 - r1;
            u = std::min(u, na * nb - u);
            page_beyond(s, 57);
            rank_line(s, value_format, msg::kTabMannWhitney, msg::kTabMannWhitneyU, u);
            // The normal deviate is added when either row has more than 10 cases. ties is here the
            // plain sum of t^3 - t, not divided by 12 as in mid_ranks.
            if (na > 10 || nb > 10) {
                double ties = 0;
                for (double t : col_totals) ties += t * t * t - t;
                const double all = na + nb;
                const double z = std::fabs(u - na * nb / 2) /
                                 std::sqrt(na * nb / 12 * (all + 1 - ties / (all * (all - 1))));
                emit(formatted_line(z_format, {FormatValue::of_finite(z)}));
                s.line_count += 1;
            }
        }
    }
    if (!r.flag(kSpearman)) return;
    // x and y are the rank variations left after the ties of rows and columns. If one category
    // holds all cases, its tie sum equals a and x or y is 0, which would make the divisor of rho
    // 0.
    const double a = (n * n * n - n) / 12, x = a - kr, y = a - kc;
    if (n > 3 && x != 0 && y != 0) {
        double d = 0;
        // row moves forward with the cells, so the cells must be in row order; the while loop also
        // steps over rows without cells.
        std::size_t row = 0;
        for (std::size_t i = 0; i < v.cells.size(); ++i) {
            while (int32_t(i) >= v.rows[row].end) ++row;
            const CrossCell& c = v.cells[i];
            const double gap = row_rank[row] - rank_of_col(c.col);
            // A cell with a weight below 1 counts as 1 here.
            d += std::max(c.f, 1.0) * gap * gap;
        }
        const double rho = (x + y - d) / (2 * std::sqrt(x * y));
        s.pair.value[kRho] = rho;
        if (s.matrix_mode) return;
        page_beyond(s, 58);
        rank_line(s, value_format, msg::kTabSpearman, msg::kTabSpearmanRho, rho);
    } else {
        rank_left_out(s, msg::kTabSpearmanFew);
    }
}

// A Shell sort by absolute value, ascending, that moves each weight along with its value. TABWIL
// needs it so that equal sizes of opposite sign end up side by side.
void TABSRT(std::vector<double>& values, std::vector<double>& weights, int32_t count) {
    if (count < 2) return;
    int32_t gap = 1;
    if (count >= 3) {
        int32_t j = 0;
        while ((1 << j) < count) ++j;
        // 2^j is the first power of two not below count, and the gap starts at 2^(j - 1) - 1: ten
        // values start at 7 and go on with 3 and 1.
        gap = (1 << (j - 1)) - 1;
    }
    for (;;) {
        for (int32_t i = gap; i < count; ++i) {
            const double v = values[std::size_t(i)], w = weights[std::size_t(i)];
            int32_t k = i;
            while (k >= gap && std::fabs(values[std::size_t(k - gap)]) > std::fabs(v)) {
                values[std::size_t(k)] = values[std::size_t(k - gap)];
                weights[std::size_t(k)] = weights[std::size_t(k - gap)];
                k -= gap;
            }
            values[std::size_t(k)] = v;
            weights[std::size_t(k)] = w;
        }
        if (gap == 1) break;
        gap = std::max(1, (gap - 1) / 2);
    }
}

void TABWIL(TablesState& s, const CrossView& v) {
    if (s.matrix_mode) return;
    const TableRequest& r = s.request;
    const int32_t d2 = r.decs_digit2 - '0';
    std::vector<double> diffs, weights;
    double n = 0;
    for (const CrossCell& c : v.cells) {
        const double d = double(c.row) - double(c.col);
        // Equal codes have no sign and are left out of both the ranking and n.
        if (d == 0) continue;
        n += c.f;
        // Equal signed differences are merged, so after sorting at most two entries share an
        // absolute value, d and -d; the ranking loop counts on that when it looks one entry ahead.
        const auto at = std::find(diffs.begin(), diffs.end(), d);
        if (at == diffs.end()) {
            diffs.push_back(d);
            weights.push_back(c.f);
        } else {
            weights[std::size_t(at - diffs.begin())] += c.f;
        }
    }
    TABSRT(diffs, weights, int32_t(diffs.size()));
    double next = 1, w_plus = 0, ties = 0;
    for (std::size_t k = 0; k < diffs.size();) {
        const bool pair = k + 1 < diffs.size() && diffs[k + 1] == -diffs[k];
        const std::size_t end = pair ? k + 2 : k + 1;
        double t = 0;
        for (std::size_t i = k; i < end; ++i) t += std::round(weights[i]);
        // Take differences 1 (weight 2), -1 (weight 1) and 2 (weight 3): the first two share ranks
        // 1-3 and the mid-rank 2, the third takes ranks 4-6 and the mid-rank 5. w_plus is 2 * 2 +
        // 5 * 3 = 19.
        const double mid = next + (t - 1) / 2;
        for (std::size_t i = k; i < end; ++i)
            if (diffs[i] > 0) w_plus += mid * weights[i];
        ties += (t - 1) * t * (t + 1) / 2;
        next += t;
        k = end;
    }
    if (s.line_count >= 53) {
        TABHDS(s);
    } else {
        emit(blank_line());
    }
    // The rank sum of the negative side is what remains of n(n + 1)/2: with n = 6 and w_plus = 19
    // it is 2, and that is the value taken.
    const double t_value = std::min(w_plus, n * (n + 1) / 2 - w_plus);
    const std::string format = patched_message(msg::kTabWilcoxonValue, 50, 49, d2);
    const std::string l54 = label_text(msg::kTabWilcoxonWPlus), l55 = label_text(msg::kTabWilcoxonT);
    emit(formatted_line(format, {std::string_view(l54), FormatValue::of_finite(w_plus)}));
    emit(formatted_line(format, {std::string_view(l55), FormatValue::of_finite(t_value)}));
    s.line_count += 4;
    if (n > 15) {
        // The mean of T is n(n + 1)/4. ties holds half the sum of t^3 - t, which suits the common
        // divisor 24.
        const double z = (std::fabs(t_value - n * (n + 1) / 4) - 0.25) /
                         std::sqrt(((2 * n + 1) * n * (n + 1) - ties) / 24);
        emit(formatted_line(patched_message(msg::kTabWilcoxonZ, 28, 27, d2), {FormatValue::of_finite(z)}));
        s.line_count += 1;
    }
}

void TABTTS(TablesState& s, Workspace& W, const CrossView& v) {
    if (s.matrix_mode) return;
    // Two cells hold no pair of rows with a spread: the tests asked for are left out.
    if (v.cells.size() <= 2) {
        left_out_statistic(s, msg::kTabNoTTest);
        return;
    }
    const TableRequest& r = s.request;
    // n is the weighted case count and sd the spread with n as divisor, not n - 1; the pooled
    // value below allows for this.
    struct Group {
        int16_t code;
        double n = 0, mean = 0, sd = 0;
    };
    std::vector<Group> groups;
    for (const CrossRow& row : v.rows) {
        Group g{row.code};
        double sum = 0, squares = 0;
        for (int32_t i = row.begin; i < row.end; ++i) {
            const CrossCell& c = v.cells[std::size_t(i)];
            g.n += c.f;
            sum += c.f * c.col;
            squares += c.f * double(c.col) * c.col;
        }
        if (g.n > 0) {
            g.mean = sum / g.n;
            // A small negative rounding residue of the variance is a spread of 0.
            g.sd = std::sqrt(std::max(0.0, squares / g.n - g.mean * g.mean));
        }
        groups.push_back(g);
    }
    const std::string d2 = digit_text(r.decs_digit2 - '0');
    const std::string format = "(2(I9,A13,2F13." + d2 + "),F13." + d2 + ",I14)";
    bool any = false;
    struct SkippedPair {
        int16_t code_a, code_b;
        int32_t reason;
    };
    std::vector<SkippedPair> skipped;
    for (std::size_t a = 0; a < groups.size(); ++a)
        for (std::size_t b = a + 1; b < groups.size(); ++b) {
            const Group &ga = groups[a], &gb = groups[b];
            const int64_t df = std::llround(ga.n + gb.n) - 2;
            // n * sd * sd gives back a row's sum of squares, since sd was formed with n as
            // divisor. A df of 0 is kept out of the division and handled just below.
            const double pooled =
                df == 0 ? 0 : std::sqrt((ga.n * ga.sd * ga.sd + gb.n * gb.sd * gb.sd) / double(df));
            if (df == 0 || pooled == 0 || ga.n == 0 || gb.n == 0) {
                const int32_t reason = ga.n == 0 || gb.n == 0 ? msg::kTabPairEmptyRow
                                       : df == 0              ? msg::kTabPairNoDegrees
                                                              : msg::kTabPairNoSpread;
                // Kept until the table is finished, so that the messages do not fall between its
                // lines.
                skipped.push_back({ga.code, gb.code, reason});
                continue;
            }
            // Rows with one case each at column codes 1 and 3, and at 5 and 7, have means 2 and 6
            // and sd 1; df is 2, pooled is 1.414, and t = -4 / 1.414 = -2.83.
            const double t = (ga.mean - gb.mean) / (pooled * std::sqrt(1 / ga.n + 1 / gb.n));
            // The heading waits for the first pair that can be compared and comes again once the
            // line count reaches 58.
            if (!any || s.line_count >= 58) {
                TABHDS(s);
                emit(format_message(msg::kTabTTestHeading));
                emit(" " + label_text(msg::kTabTTestColumns, 132));
                emit(blank_line());
                s.line_count += 4;
                any = true;
            }
            const FixedText<8> la = CODLAB(s.dataset, W, r.row_pos, ga.code);
            const FixedText<8> lb = CODLAB(s.dataset, W, r.row_pos, gb.code);
            const std::string ta(la.str()), tb(lb.str());
            emit(formatted_line(format, {int32_t(ga.code), std::string_view(ta), FormatValue::of_finite(ga.mean),
                                         FormatValue::of_finite(ga.sd), int32_t(gb.code), std::string_view(tb),
                                         FormatValue::of_finite(gb.mean), FormatValue::of_finite(gb.sd), FormatValue::of_finite(t), df}));
            s.line_count += 1;
        }
    // When no pair could be compared, one message stands for them all and the separate reasons are
    // not printed.
    if (!any) {
        left_out_statistic(s, msg::kTabNoTTest);
        return;
    }
    // Some pairs compared: each pair left out is named after them.
    for (const SkippedPair& p : skipped) {
        const std::string reason = label_text(p.reason);
        left_out_statistic(s, msg::kTabPairNotCompared,
                           {s.table_number, int32_t(p.code_a), int32_t(p.code_b), std::string_view(reason)});
    }
}

}  // namespace korva::tables

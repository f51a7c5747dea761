// ZOVURUZ with two groups (DSTWO): the weighted statistics and their table (statistics),
// the stepwise selection by the distance D' T^-1 D of the group means (stepwise), the
// classification tables of each step (classify) and the final classification
// (final_classification).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/zovuruz/zovuruz_analysis.h"
#include "engine/programs/zovuruz/zovuruz_selection.h"
#include "engine/programs/zovuruz/zovuruz_state.h"

namespace korva::zovuruz {

namespace {

// Separates two groups with a linear function that gains one variable per step, and reports after
// each step how many cases land in their own group. DSTWO reads the data, checks memory, and then
// runs statistics before stepwise, because the selection and every function are computed from the
// means and covariances stored in TwoGroups. Each step turns the selected variables and their
// inverse into a Function, whose sign assigns a case to a group. The final classification stores
// the assigned groups in the run, and DSTWO writes them out last if asked.
constexpr int32_t kCoefficientsPerLine = 10;

// The function of the selected variables: a = INV D, a0 = -a.m with the count-weighted
// midpoint m of the group means.
struct Function {
    // Variable numbers from 1 in selection order; a[i] belongs to vars[i].
    std::vector<int32_t> vars;
    std::vector<double> a;
    double a0 = 0;
    double value(std::span<const float> x) const {
        double f = a0;
        for (size_t i = 0; i < vars.size(); ++i) f += a[i] * double(x[size_t(vars[i] - 1)]);
        return f;
    }
};

struct TwoGroups {
    ZovuruzRun& s;
    GroupStatistics stats;
    int32_t steps = 0;

    // Group 1 minus group 2. With a positive definite inverse this sign puts the mean of group 1
    // at a higher function value than that of group 2, which assigned() relies on.
    double difference(int32_t v) const { return stats.mean(1, v) - stats.mean(2, v); }

    // The order of vars must match the rows of inv. For one variable with means 6 and 2, counts 10
    // and 30 and inv = 0.25: a = 0.25 * 4 = 1, m = (60 + 60) / 40 = 3 and a0 = -3, so a case with
    // value 5 scores 2 and goes to group 1.
    Function function(const std::vector<int32_t>& vars, const Square& inv) const {
        Function f;
        f.vars = vars;
        std::vector<double> d;
        for (const int32_t v : vars) d.push_back(difference(v));
        f.a = times(inv, int32_t(vars.size()), d);
        const double n1 = s.basic_counts[0], n2 = s.basic_counts[1];
        for (size_t i = 0; i < vars.size(); ++i) {
            const double m = (n1 * stats.mean(1, vars[i]) + n2 * stats.mean(2, vars[i])) / (n1 + n2);
            f.a0 -= f.a[i] * m;
        }
        return f;
    }
};

// 1 when f > 0, 2 when f < 0, 0 when f = 0.
int32_t assigned(double f) { return f > 0 ? 1 : f < 0 ? 2 : 0; }

using Table = std::array<std::array<int32_t, 2>, 2>;

// The table of one sample block by block of the groups.
Table classify(const TwoGroups& t, const Function& f, bool test) {
    Table table{};
    for (int32_t g = 1; g <= 2; ++g) {
        const Block b = test ? t.s.test_block(g) : t.s.basic_block(g);
        // Rows are the true group, columns the assigned one. A case with f = 0 is counted in
        // neither column, so a row can add up to less than its block.
        for (int32_t i = b.first; i < b.first + b.count; ++i)
            if (const int32_t h = assigned(f.value(t.s.cases.x(i))); h > 0) ++table[size_t(g - 1)][size_t(h - 1)];
    }
    return table;
}

// Divides by all cases of the sample, so a case with f = 0 counts as not correctly assigned. With
// 40 and 45 on the diagonal and 100 cases the result is 85. An empty sample gives 0.
double percent(const Table& t, int32_t cases) {
    return cases > 0 ? float(t[0][0] + t[1][1]) * 100.0f / float(cases) : 0.0;
}

// Statistics and their table; result 1 for an empty group or a constant variable.
int32_t statistics(TwoGroups& t) {
    t.stats = basic_statistics(t.s);
    if (t.stats.empty_group > 0) {
        show(msg::kZovTwoEmptyGroup, {t.stats.empty_group});
        return 1;
    }
    open_section(msg::kZovTwoStatsSection);
    // The heading is three records: the title and the two lines of column headings.
    const std::array<FormatValue, 2> groups{1, 2};
    show_values(msg::kZovTwoStatsHeading, groups);
    // With two groups, row 3 of the means is the total over both.
    for (int32_t j = 1; j <= t.s.ctl.nvar; ++j)
        print_layout("(1X,2X,A4,3X,2(2F12.4,4X),F10.4)",
                     {std::string_view(t.s.var_labels[size_t(j - 1)]), t.stats.mean(1, j),
                      t.stats.deviation(1, j), t.stats.mean(2, j), t.stats.deviation(2, j),
                      t.stats.mean(3, j)});
    // A variable constant in both groups ends the analysis here, after the table that shows its
    // zero deviations has been printed.
    for (int32_t j = 1; j <= t.s.ctl.nvar; ++j)
        if (t.stats.constant(j)) return fail(msg::kZovTwoConstant);
    return 0;
}

// One case line of the final classification: the assigned group in its own column when it
// is not the case's group.
void case_line(const std::string& id, int32_t h, double f, bool own_column) {
    const std::string group = h == 0 ? " " : std::to_string(h);
    // The group digit moves by one column, and the gap after it shrinks from 10 to 9, so the
    // function value stays aligned in both layouts.
    print_layout(own_column ? "(3X,A4,13X,A1,10X,F7.3)" : "(3X,A4,14X,A1,9X,F7.3)",
                 {std::string_view(id), std::string_view(group), f});
}

void final_block(TwoGroups& t, const Function& f, Block b, int32_t g) {
    const bool listing = t.s.ctl.print_groups;
    for (int32_t i = b.first; i < b.first + b.count; ++i) {
        const double value = f.value(t.s.cases.x(i));
        const int32_t h = assigned(value);
        // The assignment is stored whether or not the listing is on; a case with f = 0 stores
        // nothing. Group 0 stands for cases of unknown group, which are listed in the own-group
        // column.
        if (h > 0) t.s.set_output(i, 1, float(h));
        if (listing) case_line(t.s.cases.id(i), h, value, g == 0 || h == g);
    }
}

// The final classification of every sample with the function of vars.
void final_classification(TwoGroups& t, const std::vector<int32_t>& vars, const Square& inv) {
    const bool listing = t.s.ctl.print_groups;
    const Function f = t.function(vars, inv);
    if (listing) {
        open_section(msg::kZovTwoClassSection);
        show(msg::kZovTwoColumns);
    }
    for (int32_t g = 1; g <= 2; ++g) {
        if (listing) show(msg::kZovTwoGroup, {g});
        final_block(t, f, t.s.basic_block(g), g);
    }
    show(msg::kZovTwoAtMeans);
    for (int32_t g = 1; g <= 2; ++g) {
        double value = f.a0;
        for (size_t i = 0; i < vars.size(); ++i) value += f.a[i] * t.stats.mean(g, vars[i]);
        show(msg::kZovTwoMean, {g, value});
    }
    if (t.s.nt > 0) {
        if (listing) {
            print_layout("(//,10X,59('*'),//)");
            show(msg::kZovTwoTest);
        }
        for (int32_t g = 1; g <= 2; ++g) {
            if (listing) show(msg::kZovTwoTestGroup, {g});
            final_block(t, f, t.s.test_block(g), g);
        }
    }
    if (t.s.na > 0) {
        if (listing) show(msg::kZovTwoAnonymous);
        final_block(t, f, t.s.anonymous_block(), 0);
    }
}

// Labels of up to count variables from position first, cut at the end of the list: with 13
// variables, first = 10 and count = 10 give 3 labels.
std::vector<FormatValue> labels_of(const ZovuruzRun& s, const std::vector<int32_t>& vars,
                                   size_t first, size_t count) {
    std::vector<FormatValue> out;
    for (size_t i = first; i < std::min(vars.size(), first + count); ++i)
        out.emplace_back(std::string_view(s.var_labels[size_t(vars[i] - 1)]));
    return out;
}

void print_table(const Table& table) {
    show(msg::kZovTwoTableRule);
    for (int32_t g = 1; g <= 2; ++g)
        print_layout("(15X,I5,3X,2I7,///)", {g, table[size_t(g - 1)][0], table[size_t(g - 1)][1]});
}

void print_step(const TwoGroups& t, const Selection& sel, const Function& f, const Table& basic,
                const Table& test, double pct) {
    const std::vector<int32_t>& vars = sel.selected();
    const int32_t p = sel.size();
    show(msg::kZovTwoStep, {p});
    show_labels(msg::kZovTwoSelected, labels_of(t.s, vars, 0, vars.size()));
    show(msg::kZovTwoFunction);
    show_values(msg::kZovTwoLabels, labels_of(t.s, vars, 0, kCoefficientsPerLine));
    print_layout("(/)");
    std::vector<FormatValue> line{f.a0};
    // The first line carries the constant and up to ten coefficients. Further ones follow in lines
    // of ten, where 18X skips the width of the constant and its gap (8 + 10) to keep the columns
    // aligned. 23 variables give lines of 10, 10 and 3.
    for (size_t i = 0; i < std::min(vars.size(), size_t(kCoefficientsPerLine)); ++i)
        line.emplace_back(f.a[i]);
    print_values("(F8.3,10X,10F10.3)", line);
    for (size_t first = kCoefficientsPerLine; first < vars.size(); first += kCoefficientsPerLine) {
        show_values(msg::kZovTwoMoreLabels, labels_of(t.s, vars, first, kCoefficientsPerLine));
        print_layout("(/)");
        std::vector<FormatValue> more;
        for (size_t i = first; i < std::min(vars.size(), first + kCoefficientsPerLine); ++i)
            more.emplace_back(f.a[i]);
        print_values("(18X,10F10.3)", more);
    }
    print_layout("(/)");
    if (p == 1) show(msg::kZovTwoSingle);
    show(msg::kZovTwoTableBasic, {1, 2});
    print_table(basic);
    show(msg::kZovTwoPct, {pct});
    if (t.s.nt > 0) {
        show(msg::kZovTwoTableTest, {1, 2});
        print_table(test);
        show(msg::kZovTwoPct, {percent(test, t.s.nt)});
    }
}

// The steps, then the final classification of the last one.
int32_t stepwise(TwoGroups& t) {
    Selection sel(t.stats.total, t.s.ctl.nvar, t.steps);
    double previous = 0;
    for (int32_t p = 1; p <= t.steps; ++p) {
        // The criterion for a candidate is D' INV D over the variables selected so far plus the
        // candidate. The candidate goes last in vars, so inv must have order p with its row and
        // column last too.
        const int32_t v = sel.choose([&](int32_t candidate, const Square& inv) {
            std::vector<int32_t> vars = sel.selected();
            vars.push_back(candidate);
            std::vector<double> d;
            for (const int32_t u : vars) d.push_back(t.difference(u));
            const std::vector<double> a = times(inv, p, d);
            double c = 0;
            for (int32_t i = 0; i < p; ++i) c += d[size_t(i)] * a[size_t(i)];
            return c;
        });
        // Stops the analysis when no variable can be chosen or the chosen one cannot be taken in.
        if (v == 0 || !sel.take(v)) return fail(msg::kZovSingular);
        const Function f = t.function(sel.selected(), sel.inverse());
        const Table basic = classify(t, f, false);
        const Table test = t.s.nt > 0 ? classify(t, f, true) : Table{};
        const double pct = percent(basic, t.s.nb);
        // Compares with the step just before, not with the best so far: after 80, 85, 83 and 84
        // percent only the third step counts as lowered. The cases are then classified with the
        // variables of the step before, paired with its inverse, and the selection still goes on.
        // The first step cannot get here because previous starts at 0, so before is not empty.
        if (pct < previous) {
            show(msg::kZovTwoLowered);
            const std::vector<int32_t> before(sel.selected().begin(), sel.selected().end() - 1);
            final_classification(t, before, sel.previous());
        }
        sel.keep_step();
        print_step(t, sel, f, basic, test, pct);
        previous = pct;
        // With all basic cases correct, another variable could not raise the percentage.
        if (pct == 100.0) break;
    }
    // Runs after any classification made for a lowered step, so the last selected set is the last
    // to store its assignments.
    final_classification(t, sel.selected(), sel.inverse());
    return 0;
}

}  // namespace

int32_t DSTWO(ZovuruzRun& s, Workspace& W) {
    if (DSDATA(s, W) != 0) return 1;
    // A case limit of 0 ends the run successfully after the data step, without any analysis.
    if (s.ctl.case_limit == 0) return 0;
    const int32_t n = s.ctl.nvar;
    // No more steps than there are variables, since each step adds one.
    TwoGroups t{s, {}, std::min(s.ctl.step_limit, n)};
    // The requirement grows with the squares of the variable count and the step count, so those
    // products are formed in 64 bits. For n = 20 and 5 steps it is 400 + 120 + 40 + 75 - 1 = 634.
    // It is checked before any statistics are computed.
    const int64_t need = int64_t(n) * n + 6 * n + 8 * t.steps + 3 * int64_t(t.steps) * t.steps - 1;
    if (memory_short(s, need, msg::kZovMemoryTwo)) return 1;
    if (s.ctl.print_data) DSLST2(s);
    if (statistics(t) != 0) return 1;
    if (stepwise(t) != 0) return 1;
    return s.ctl.write ? write_output(s) : 0;
}

}  // namespace korva::zovuruz

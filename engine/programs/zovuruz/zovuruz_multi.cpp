// ZOVURUZ with three to twenty groups (DSMULT): the weighted statistics and their tables
// (statistics), the stepwise selection by trace(T^-1 B) (stepwise), the classification by
// the smallest distance to the group means measured with the total covariance (classify), the
// final classification of the samples (final_sample, anonymous) and the canonical functions.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/zovuruz/zovuruz_analysis.h"
#include "engine/programs/zovuruz/zovuruz_canonical.h"
#include "engine/programs/zovuruz/zovuruz_selection.h"
#include "engine/programs/zovuruz/zovuruz_state.h"

namespace korva::zovuruz {

namespace {

// Eight groups and the TOT. column fill the nine value fields of the means layout, 9(F10.4,2X), so
// the two must change together.
constexpr int32_t kMeansPerChunk = 8;
constexpr int32_t kTablePerChunk = 10;
constexpr int32_t kPairsPerLine = 7;
constexpr std::string_view kSeparator = "(///,' ',60('*'),///)";

// Distances of a case to the group means over the selected variables: with INV = L L',
// d(h) = |L'(x - m_h)|^2, from L'x and the L'm_h of the groups.
class Classifier {
public:
    // Factors a copy of inv and stores each group's mean vector with its image L'm, so that assign
    // needs one image per case. The vars are numbered from 1 and must stand in the order of the
    // rows of inv.
    Classifier(const GroupStatistics& stats, const std::vector<int32_t>& vars, const Square& inv)
        : vars_(vars), p_(int32_t(vars.size())), groups_(stats.groups), l_(p_) {
        for (int32_t k = 1; k <= p_; ++k)
            for (int32_t i = 1; i <= p_; ++i) l_(i, k) = inv(i, k);
        // Has to come before the loop, because image() reads the factor from l_. If it fails, the
        // images come from a half-finished factor, but assign then does not use them.
        factor_ = cholesky();
        for (int32_t g = 1; g <= groups_; ++g) {
            std::vector<double> m;
            for (const int32_t v : vars_) m.push_back(stats.mean(g, v));
            means_.push_back(m);
            images_.push_back(image(m));
        }
        // Only the address is kept, so the caller's matrix must outlive the classifier and stay
        // unchanged while it is in use.
        inv_ = &inv;
    }
    // The assigned group (lowest among equal distances) and the distances d(1..G).
    int32_t assign(std::span<const float> x, std::vector<double>& d) const {
        d.assign(size_t(groups_), 0.0);
        std::vector<double> xs;
        for (const int32_t v : vars_) xs.push_back(double(x[size_t(v - 1)]));
        // With INV = L L', the form (x-m)'INV(x-m) equals |L'x - L'm|^2. For one variable with INV
        // = 4, x = 3 and m = 1, L is 2, the images are 6 and 2, and d = 16 = 4 * 2^2.
        if (factor_) {
            const std::vector<double> z = image(xs);
            for (int32_t g = 0; g < groups_; ++g) {
                double t = 0;
                for (int32_t i = 0; i < p_; ++i) {
                    const double e = z[size_t(i)] - images_[size_t(g)][size_t(i)];
                    t += e * e;
                }
                d[size_t(g)] = t;
            }
        } else {
            // Without a factor the same form is summed from the caller's inverse, since l_ may be
            // partly overwritten by then.
            for (int32_t g = 0; g < groups_; ++g) d[size_t(g)] = quadratic(xs, means_[size_t(g)]);
        }
        // The strict comparison keeps the earlier group on a tie: distances 2.0, 1.5, 1.5 give
        // group 2.
        int32_t best = 0;
        for (int32_t g = 1; g < groups_; ++g)
            if (d[size_t(g)] < d[size_t(best)]) best = g;
        return best + 1;
    }

private:
    // L of INV = L L' in the lower triangle of l_; false when INV is not positive definite.
    bool cholesky() {
        // Works in place by columns; column j needs the finished columns before it. INV = (4 2; 2
        // 5) gives 2 and 1 in the first column and sqrt(5 - 1*1) = 2 in the second.
        for (int32_t j = 1; j <= p_; ++j) {
            double d = l_(j, j);
            for (int32_t k = 1; k < j; ++k) d -= l_(j, k) * l_(j, k);
            // Written as a negation so that a NaN pivot is refused as well as a zero or negative
            // one.
            if (!(d > 0)) return false;
            l_(j, j) = std::sqrt(d);
            for (int32_t i = j + 1; i <= p_; ++i) {
                double v = l_(i, j);
                for (int32_t k = 1; k < j; ++k) v -= l_(i, k) * l_(j, k);
                l_(i, j) = v / l_(j, j);
            }
        }
        return true;
    }
    // Computes L'y. The sum starts at i = j because the entries above the diagonal of l_ still
    // hold INV, not zeros.
    std::vector<double> image(const std::vector<double>& y) const {
        std::vector<double> z(size_t(p_), 0.0);
        for (int32_t j = 1; j <= p_; ++j) {
            double t = 0;
            for (int32_t i = j; i <= p_; ++i) t += l_(i, j) * y[size_t(i - 1)];
            z[size_t(j - 1)] = t;
        }
        return z;
    }
    double quadratic(const std::vector<double>& x, const std::vector<double>& m) const {
        double t = 0;
        for (int32_t k = 1; k <= p_; ++k)
            for (int32_t i = 1; i <= p_; ++i)
                t += (x[size_t(i - 1)] - m[size_t(i - 1)]) * (*inv_)(i, k) *
                     (x[size_t(k - 1)] - m[size_t(k - 1)]);
        return t;
    }

    std::vector<int32_t> vars_;
    // p_ must be declared before l_, which is sized from it during construction.
    int32_t p_, groups_;
    Square l_;
    bool factor_ = false;
    const Square* inv_ = nullptr;
    std::vector<std::vector<double>> means_, images_;
};

using Table = std::vector<std::vector<int32_t>>;

// State shared by the steps of one run: statistics() must fill stats before the selection and the
// classifiers read it, and steps caps the number of selected variables.
struct MultiGroups {
    ZovuruzRun& s;
    GroupStatistics stats;
    int32_t steps = 0;

    int32_t groups() const { return s.ctl.ng; }
    std::string_view label(int32_t g) const { return s.ctl.labels[size_t(g - 1)]; }
};

// The table of the basic or the test sample.
Table classify(const MultiGroups& m, const Classifier& c, bool test) {
    const int32_t groups = m.groups();
    // Rows are the cases' own groups, columns the assigned ones. Each case adds 1, whatever its
    // weight.
    Table table(size_t(groups), std::vector<int32_t>(size_t(groups), 0));
    std::vector<double> d;
    for (int32_t g = 1; g <= groups; ++g) {
        const Block b = test ? m.s.test_block(g) : m.s.basic_block(g);
        for (int32_t i = b.first; i < b.first + b.count; ++i)
            ++table[size_t(g - 1)][size_t(c.assign(m.s.cases.x(i), d) - 1)];
    }
    return table;
}

// The diagonal holds the cases assigned to their own group: 20, 30 and 25 right out of 100 give
// 75. With no cases the result is 0 and nothing is divided.
double percent(const Table& t, int32_t cases) {
    int32_t right = 0;
    for (size_t g = 0; g < t.size(); ++g) right += t[g][g];
    return cases > 0 ? float(right) * 100.0f / float(cases) : 0.0;
}

// Statistics and their tables; result 1 for an empty group or a constant variable.
int32_t statistics(MultiGroups& m) {
    m.stats = basic_statistics(m.s);
    if (m.stats.empty_group > 0) return fail(msg::kZovMultiEmptyGroup, {m.stats.empty_group});
    const int32_t groups = m.groups(), n = m.s.ctl.nvar;
    open_section(msg::kZovMeansSection);
    show(msg::kZovMeansHeading);
    // The first pass prints means, the second deviations. Twelve groups give the chunks 1-8 and
    // 9-12; in the first pass each chunk ends with the total mean, stored as group G + 1.
    for (int32_t pass = 0; pass < 2; ++pass) {
        if (pass == 1) show(msg::kZovDeviations);
        for (int32_t first = 1; first <= groups; first += kMeansPerChunk) {
            const int32_t last = std::min(groups, first + kMeansPerChunk - 1);
            if (first > 1) print_layout("(/)");
            std::vector<FormatValue> labels;
            for (int32_t g = first; g <= last; ++g) labels.emplace_back(m.label(g));
            if (pass == 0) labels.emplace_back("TOT.");
            show_values(msg::kZovMeansGroups, labels);
            for (int32_t j = 1; j <= n; ++j) {
                std::vector<FormatValue> line{std::string_view(m.s.var_labels[size_t(j - 1)])};
                for (int32_t g = first; g <= last; ++g)
                    line.emplace_back(pass == 0 ? m.stats.mean(g, j) : m.stats.deviation(g, j));
                if (pass == 0) line.emplace_back(m.stats.mean(groups + 1, j));
                print_values("(1X,2X,A4,7X,9(F10.4,2X))", line);
            }
        }
    }
    // Comes after the tables, so the listing still shows the means and deviations when a constant
    // variable stops the run.
    for (int32_t j = 1; j <= n; ++j)
        if (m.stats.constant(j)) return fail(msg::kZovMultiConstant);
    return 0;
}

void print_table(const MultiGroups& m, const Table& table) {
    const int32_t groups = m.groups();
    for (int32_t first = 1; first <= groups; first += kTablePerChunk) {
        const int32_t last = std::min(groups, first + kTablePerChunk - 1);
        std::vector<FormatValue> labels;
        for (int32_t h = first; h <= last; ++h) labels.emplace_back(m.label(h));
        show_values(msg::kZovMultiTableHead, labels);
        show(msg::kZovMultiTableRule);
        for (int32_t g = 1; g <= groups; ++g) {
            std::vector<FormatValue> row{m.label(g)};
            for (int32_t h = first; h <= last; ++h) row.emplace_back(table[size_t(g - 1)][size_t(h - 1)]);
            print_values("(/,16X,A4,3X,10I7)", row);
        }
    }
}

// One case of the final classification: ID, assigned group and the (distance, group) pairs,
// 7 a line; the assigned group one column further right when it is not the case's own.
void case_line(const std::string& id, int32_t h, const std::vector<double>& d, bool own_column) {
    std::vector<FormatValue> line{std::string_view(id), h};
    const size_t groups = d.size();
    size_t g = 0;
    // g runs on into the continuation loop: 17 groups print 7, 7 and 3 pairs.
    for (; g < std::min(groups, size_t(kPairsPerLine)); ++g) {
        line.emplace_back(d[g]);
        line.emplace_back(int32_t(g + 1));
    }
    // I5,7X and I6,6X both take 12 columns, so only the group number shifts and the distances stay
    // aligned with the 30X of the continuation lines.
    print_values(own_column ? "(6X,A4,8X,I5,7X,7(F8.3,' (',I2,') '),3X)"
                            : "(6X,A4,8X,I6,6X,7(F8.3,' (',I2,') '),3X)",
                 line);
    while (g < groups) {
        std::vector<FormatValue> more;
        for (size_t k = 0; k < size_t(kPairsPerLine) && g < groups; ++k, ++g) {
            more.emplace_back(d[g]);
            more.emplace_back(int32_t(g + 1));
        }
        print_values("(30X,7(F8.3,' (',I2,') '),3X)", more);
    }
}

// Group 0 stands for no own group, as with anonymous cases, and then no number is shifted. The
// assigned group is stored even without a listing, because the output dataset takes it from the
// record.
void final_block(MultiGroups& m, const Classifier& c, Block b, int32_t g, bool listing) {
    std::vector<double> d;
    for (int32_t i = b.first; i < b.first + b.count; ++i) {
        const int32_t h = c.assign(m.s.cases.x(i), d);
        m.s.set_output(i, 1, float(h));
        if (listing) case_line(m.s.cases.id(i), h, d, g == 0 || h == g);
    }
}

// The basic or the test sample.
void final_sample(MultiGroups& m, const Classifier& c, bool test) {
    const bool listing = m.s.ctl.print_groups;
    if (listing) {
        open_section(msg::kZovMultiClassSection);
        show(test ? msg::kZovMultiTest : msg::kZovMultiBasic);
        show(msg::kZovMultiColumns);
    }
    for (int32_t g = 1; g <= m.groups(); ++g) {
        if (listing) show(msg::kZovMultiGroup, {g, m.label(g)});
        final_block(m, c, test ? m.s.test_block(g) : m.s.basic_block(g), g, listing);
    }
}

// Listed whenever there are anonymous cases.
void anonymous(MultiGroups& m, const Classifier& c) {
    show(msg::kZovAnonymous);
    show(msg::kZovAnonymousColumns);
    print_layout("(//)");
    final_block(m, c, m.s.anonymous_block(), 0, true);
}

// The final results of the variables vars with their inverse.
int32_t final_results(MultiGroups& m, const std::vector<int32_t>& vars, const Square& inv) {
    const Classifier c(m.stats, vars, inv);
    final_sample(m, c, false);
    // A failure here leaves the test and anonymous samples without a final classification.
    if (DSEIGN(m.s, m.stats, vars) != 0) return 1;
    if (m.s.nt > 0) {
        print_layout(kSeparator);
        final_sample(m, c, true);
    }
    if (m.s.na > 0) {
        print_layout(kSeparator);
        anonymous(m, c);
    }
    return 0;
}

void print_step(const MultiGroups& m, const Selection& sel, const Table& basic, const Table& test,
                double pct) {
    show(msg::kZovMultiStep, {sel.size()});
    std::vector<FormatValue> labels;
    for (const int32_t v : sel.selected()) labels.emplace_back(std::string_view(m.s.var_labels[size_t(v - 1)]));
    show_labels(msg::kZovMultiSelected, labels);
    show(msg::kZovMultiTableBasic);
    print_table(m, basic);
    show(msg::kZovMultiPct, {pct});
    if (m.s.nt > 0) {
        show(msg::kZovMultiTableTest);
        print_table(m, test);
        show(msg::kZovMultiPct, {percent(test, m.s.nt)});
    }
}

// trace(INV BS) over the selected variables and the candidate.
double trace_criterion(const MultiGroups& m, const Selection& sel, int32_t v, const Square& inv) {
    // The candidate goes last, the place it must have in inv as well. The double sum is the trace:
    // for a single variable with B = 3 and T = 12, INV is 1/12 and the criterion 0.25.
    std::vector<int32_t> vars = sel.selected();
    vars.push_back(v);
    double t = 0;
    for (size_t i = 0; i < vars.size(); ++i)
        for (size_t k = 0; k < vars.size(); ++k)
            t += inv(int32_t(i) + 1, int32_t(k) + 1) * m.stats.between(vars[k], vars[i]);
    return t;
}

// The steps, then the final results of the last one.
int32_t stepwise(MultiGroups& m) {
    Selection sel(m.stats.total, m.s.ctl.nvar, m.steps);
    double previous = 0;
    for (int32_t p = 1; p <= m.steps; ++p) {
        const int32_t v = sel.choose(
            [&](int32_t candidate, const Square& inv) { return trace_criterion(m, sel, candidate, inv); });
        // Finding no candidate, or failing to take one in, ends the whole analysis with an error,
        // even after earlier steps succeeded.
        if (v == 0 || !sel.take(v)) return fail(msg::kZovSingular);
        const Classifier c(m.stats, sel.selected(), sel.inverse());
        const Table basic = classify(m, c, false);
        const Table test = m.s.nt > 0 ? classify(m, c, true) : Table{};
        const double pct = percent(basic, m.s.nb);
        // A lower basic percentage does not stop the selection. With 71, 78 and 75 percent, step 3
        // first prints the final results of the first two variables from sel.previous(), then goes
        // on as usual. The output values set here are set again by the closing call.
        if (pct < previous) {
            show(msg::kZovMultiLowered);
            const std::vector<int32_t> before(sel.selected().begin(), sel.selected().end() - 1);
            if (final_results(m, before, sel.previous()) != 0) return 1;
        }
        sel.keep_step();
        print_step(m, sel, basic, test, pct);
        previous = pct;
        // No later step can improve on 100 percent, so the remaining ones are dropped.
        if (pct >= 100.0) break;
    }
    return final_results(m, sel.selected(), sel.inverse());
}

}  // namespace

int32_t DSMULT(ZovuruzRun& s, Workspace& W) {
    if (DSDATA(s, W) != 0) return 1;
    // A case limit of 0 ends the run successfully after the data pass, without an analysis.
    if (s.ctl.case_limit == 0) return 0;
    const int64_t n = s.ctl.nvar, g = s.ctl.ng;
    MultiGroups m{s, {}, std::min(s.ctl.step_limit, s.ctl.nvar)};
    const int64_t st = m.steps;
    // Counted in 64 bits. With n = 10, g = 3, st = 10 and 100 basic cases: 26*10 = 260, 3g = 9,
    // the larger of 30 and 200 + 27 + 10 + 870 - 1 = 1106, plus 1, which makes 1376 words.
    const int64_t need = (2 * n + g + 3) * n + 3 * g +
                         std::max(n * g, 2 * int64_t(s.nb) + (2 * g + 3) * g + n + (8 * st + 7) * st - 1) + 1;
    if (memory_short(s, need, msg::kZovMemoryMulti)) return 1;
    if (s.ctl.print_data) DSLSTM(s);
    if (statistics(m) != 0) return 1;
    if (stepwise(m) != 0) return 1;
    // Written last, because the records hold the final groups and scores only after stepwise() has
    // finished.
    return s.ctl.write ? write_output(s) : 0;
}

}  // namespace korva::zovuruz

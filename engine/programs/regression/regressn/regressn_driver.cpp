// REGRESSN's regressions, one per accepted statement: degrees of freedom, the matrix loaded,
// the heading, partial correlations, the standard method's sweep or the stepwise methods, the
// results and inverse listings and the residual pass. A failing regression prints its message
// and the run goes on with the next.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/sweep_operator.h"
#include "engine/programs/regression/regressn/regressn_equation.h"

namespace korva::regressn {

namespace {

// A pivot must be strictly above this; at or below it the position counts as collinear with those
// already swept in.
constexpr double kSmallestPivot = 1.0e-15;
constexpr double kLargeInverse = 10000.0;

// Goes from list position to master index to variable number; the matrix and statuses use
// positions, the listings use numbers.
int16_t label_of(const RegressnRun& s, const Equation& e, int32_t p) {
    return s.master[size_t(e.master_index(p))];
}

// Partial correlations of the regression's variables with its PART variables held constant.
void REGPCR(const RegressnRun& s, Equation& e) {
    // Works on a full square copy of the matrix, so e.a is left as loaded. Each PART variable
    // found leaves the remaining list and its effect is taken out of the pairs still there; the
    // next one then starts from those adjusted values.
    std::vector<int32_t> remaining(size_t(e.n));
    for (int32_t p = 0; p < e.n; ++p) remaining[size_t(p)] = p;
    std::vector<double> r(size_t(e.n) * size_t(e.n));
    const auto cell = [&](int32_t i, int32_t j) -> double& { return r[size_t(i) * size_t(e.n) + size_t(j)]; };
    for (int32_t i = 0; i < e.n; ++i)
        for (int32_t j = 0; j < e.n; ++j) cell(i, j) = e.at(i, j);
    std::vector<int16_t> controls;
    for (int32_t p = 0; p < e.n; ++p) {
        // At this point a negative status marks a PART variable, not a position swept in.
        if (e.status[size_t(p)] >= 0) continue;
        controls.push_back(label_of(s, e, p));
        std::erase(remaining, p);
        for (int32_t i : remaining) {
            for (int32_t j : remaining) {
                if (j > i) continue;
                // With r(i,j) = 0.5, r(i,p) = 0.6 and r(j,p) = 0.8 this gives (0.5 - 0.48) / (0.8
                // x 0.6) = 0.042. Row and column p are not written during their own step, as p has
                // already left the remaining list.
                const double value = (cell(i, j) - cell(i, p) * cell(j, p)) /
                                     (std::sqrt(1 - cell(i, p) * cell(i, p)) *
                                      std::sqrt(1 - cell(j, p) * cell(j, p)));
                // Both halves are kept current, since a later control p is read as the column for
                // rows above and below it.
                cell(i, j) = cell(j, i) = value;
            }
        }
        // Turned positive so that the control can enter the regression like other predictors;
        // REGSWP would take a negative status as already swept in.
        e.status[size_t(p)] = int16_t(-e.status[size_t(p)]);
    }
    std::vector<FormatValue> numbers;
    for (int16_t c : controls) numbers.emplace_back(int32_t(c));
    put(message_format(msg::kRegPartialControls), numbers);
    const int32_t m = int32_t(remaining.size());
    Packed partial(size_t(m) * size_t(m + 1) / 2);
    std::vector<int16_t> labels;
    for (int32_t i = 0; i < m; ++i) {
        labels.push_back(label_of(s, e, remaining[size_t(i)]));
        for (int32_t j = 0; j <= i; ++j)
            partial[size_t(program::packed_index(i, j))] =
                cell(remaining[size_t(i)], remaining[size_t(j)]);
    }
    REGMPR(s, partial, labels, m);
}

void print_heading(const RegressnRun& s, const Equation& e) {
    const Regression& r = *e.r;
    const int32_t y = e.master_index(e.y);
    const std::string id = identifier_of(s.master[size_t(y)]);
    if (r.method == kStandard) {
        program::show(program::Printing::Direct, msg::kRegStandardHeading,
                      {std::string_view(id), s.names[size_t(y)].str()});
        return;
    }
    program::show(program::Printing::Direct,
                  r.method == kStepwise ? msg::kRegStepwiseHeading : msg::kRegDescendingHeading);
    // The scale of y is the root of its sum of squares, so dividing by the root of df gives its
    // standard deviation: a scale of 20 with df 100 shows 2. Scales must therefore be filled
    // before the heading is printed.
    program::show(program::Printing::Direct, msg::kRegStepwiseOptions,
                  {std::string_view(id), s.names[size_t(y)].str(), double(r.enter),
                   e.scales[size_t(e.y)] / std::sqrt(e.df), double(r.remove)});
    std::vector<FormatValue> numbers;
    for (int32_t p = 0; p < e.n; ++p)
        if (p != e.y) numbers.emplace_back(int32_t(label_of(s, e, p)));
    put("(/I10,13I5)", numbers);
}

void print_inverse(const RegressnRun& s, const Equation& e) {
    // The standard method shows every position, y included; the stepwise methods show just the
    // positions in the final equation.
    std::vector<int32_t> shown;
    if (e.r->method == kStandard) {
        for (int32_t p = 0; p < e.n; ++p) shown.push_back(p);
        program::show(program::Printing::Direct, msg::kRegInverseHeading);
        program::show(program::Printing::Direct, msg::kRegInverseNote);
    } else {
        shown = e.terms;
        put("('1')");
        program::show(program::Printing::Direct, msg::kRegInverseHeading);
    }
    const int32_t m = int32_t(shown.size());
    Packed inverse(size_t(m) * size_t(m + 1) / 2);
    std::vector<int16_t> labels;
    for (int32_t i = 0; i < m; ++i) {
        const int32_t pi = shown[size_t(i)];
        labels.push_back(label_of(s, e, pi));
        for (int32_t j = 0; j <= i; ++j) {
            const int32_t pj = shown[size_t(j)];
            // The swept block holds minus the inverse.
            const bool both_swept = e.status[size_t(pi)] < 0 && e.status[size_t(pj)] < 0;
            // Pairs with an unswept position, such as y, are not part of the inverse and keep
            // their sign.
            inverse[size_t(program::packed_index(i, j))] = both_swept ? -e.at(pi, pj) : e.at(pi, pj);
        }
    }
    REGMPR(s, inverse, labels, m);
}

// The standard method: every predictor swept at once.
bool solve_standard(RegressnRun& s, Equation& e) {
    // The range runs over the whole list, y included; REGSWP passes over a position whose status
    // is 0 when it searches a range.
    if (!REGSWP(e.a, 0, e.n - 1, e.n, e.status, 1, e.det)) {
        program::show_error(2, msg::kRegSingular, {e.number});
        return false;
    }
    // After the sweep the diagonal of y holds the share of its sum of squares left unexplained:
    // 0.25 there means an R squared of 0.75.
    e.se = estimate_error(e.at(e.y, e.y), e.scales[size_t(e.y)], e.df);
    e.terms.clear();
    for (int32_t p = 0; p < e.n; ++p)
        if (p != e.y) e.terms.push_back(p);
    s.print_mode = inverse_print_mode(e);
    return true;
}

// One regression; false when it is left out for an error (no degrees of freedom, a correlation
// above 1, collinear predictors, a step without a variable) or its residual dataset is not
// written.
bool run_regression(RegressnRun& s, const Regression& r, int32_t number, Workspace& W) {
    open_named_section(4, msg::kRegRegressionSection, number);
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kRegRegressionHeading, {number});
    HEND();
    Equation e;
    e.r = &r;
    e.number = number;
    e.n = int32_t(r.variables.size());
    e.y = r.dependent;
    e.status = r.status;
    // The list length counts y, which stands in for the constant: 100 cases with 9 predictors and
    // y leave 90, or 91 through the origin. The stepwise methods start from the value before any
    // predictor is in, 99 or 100. no_constant is added as a number, so it must be 0 or 1.
    e.df = r.method == kStandard ? s.n - e.n + r.no_constant : s.n - 1 + r.no_constant;
    if (e.df <= 0) {
        program::show_error(2, msg::kRegNoDegreesOfFreedom, {number});
        return false;
    }
    if (!load_matrix(s, e)) return false;
    for (int32_t p = 0; p < e.n; ++p) {
        const int32_t i = e.master_index(p);
        // The scales must belong to the matrix load_matrix chose: raw sums of squares through the
        // origin, sums about the means otherwise.
        e.scales.push_back(r.no_constant ? s.sq[size_t(i)] : s.rss[size_t(i)]);
        e.means.push_back(s.means[size_t(i)]);
    }
    print_heading(s, e);
    if (r.partial != 0) {
        // Must come before the solution, because it turns the PART statuses positive.
        REGPCR(s, e);
        load_matrix(s, e);
    }
    if (r.method == kStandard) {
        if (!solve_standard(s, e)) return false;
    } else if (!REGSTP(s, e) || e.terms.empty()) {
        // A breakdown or a perfect fit ends the steps after the last one printed.
        return !e.left_out;
    }
    // With a single predictor the inverse is just 1, so it is not listed.
    if (r.print_inverse != 0 && e.n > 2) print_inverse(s, e);
    if (r.method == kStandard) {
        if (r.print_inverse != 0) put("('1')");
        REGPRT(s, e);
    }
    if (r.residual_options != 0) {
        open_named_section(4, msg::kRegResidualSection);
        return REGRSD(s, e, W);
    }
    return true;
}

}  // namespace

// One triangle is stored, so (i,j) and (j,i) name the same element and a write to one changes
// both.
double Equation::at(int32_t i, int32_t j) const { return a[size_t(program::packed_index(i, j))]; }
double& Equation::at(int32_t i, int32_t j) { return a[size_t(program::packed_index(i, j))]; }

std::string identifier_of(int32_t number) { return program::variable_identifier(number); }

// A sweep flips the sign of a status, which also keeps the position from being chosen again in the
// same call. On false, the matrix, statuses and det keep whatever sweeps were already done, so the
// caller cannot go on with them without reloading.
bool REGSWP(std::vector<double>& a, int32_t first, int32_t last, int32_t n,
            std::vector<int16_t>& status, int32_t g, double& det) {
    if (first > last) return false;
    int32_t bound = 0;  // L of a removal: above every status in play
    if (g < 0) {
        // A removed position must not qualify twice, so its status is first moved below -bound.
        // With g = -1 and a status of -1, bound is 2 and the mark is -4 + 1 = -3, below g; the
        // closing loop adds 4 and leaves 1. Taking bound from g - 1 and the statuses keeps marks
        // apart from ordinary values.
        bound = std::abs(g - 1);
        for (int32_t k = first; k < n; ++k) bound = std::max(bound, int32_t(std::abs(status[size_t(k)])));
    }
    const auto diagonal = [&](int32_t k) {
        const double d = a[size_t(program::packed_index(k, k))];
        // Sweeping a position in makes its diagonal negative, so the sign is turned back to give a
        // positive pivot for a removal.
        return status[size_t(k)] < 0 ? -d : d;
    };
    for (;;) {
        int32_t k = -1;
        if (first == last) {
            // A single position is taken whatever its status, and the loop ends after one sweep.
            k = first;
        } else {
            // Starts far below real diagonals, so that a qualifying position with a tiny or
            // negative one is still chosen and fails the pivot test, rather than being passed over
            // silently.
            double best = -2.0e9;
            for (int32_t c = first; c <= last; ++c) {
                const int16_t st = status[size_t(c)];
                if (st == 0 || st < g) continue;
                if (diagonal(c) > best) {
                    best = diagonal(c);
                    k = c;
                }
            }
            if (k < 0) break;
        }
        const double pivot = diagonal(k);
        // Written as a negation so that a NaN pivot fails too. Two predictors correlated at 1 give
        // a first pivot of 1 and a second of 1 - 1 = 0, which ends here.
        if (!(pivot > kSmallestPivot)) return false;
        program::sweep_pivot(a, n, k);
        // Two predictors correlated at 0.6 give pivots 1 and 0.64, so det is 0.64; removing one
        // has the pivot 1 / 0.64 = 1.5625 and brings det back to 1.
        det *= pivot;  // a removal divides by the pivot it once entered with
        status[size_t(k)] = int16_t(g >= 0 ? -status[size_t(k)] : -2 * bound - status[size_t(k)]);
        if (first == last) break;
    }
    if (g < 0)
        for (int32_t k = first; k < n; ++k)
            if (status[size_t(k)] < -bound) status[size_t(k)] = int16_t(status[size_t(k)] + 2 * bound);
    return true;
}

bool load_matrix(const RegressnRun& s, Equation& e) {
    // Picks the listed variables out of the master matrix in list order and resets det, undoing
    // earlier sweeps. Statuses are not touched.
    const Packed& source = e.r->no_constant ? s.raw_normalised : s.correlations;
    e.a.assign(size_t(e.n) * size_t(e.n + 1) / 2, 0.0);
    e.det = 1.0;
    for (int32_t i = 0; i < e.n; ++i) {
        for (int32_t j = 0; j <= i; ++j) {
            const double v =
                source[size_t(program::packed_index(e.master_index(i), e.master_index(j)))];
            // There is no tolerance above 1. Exactly 1 passes, and between two predictors of the
            // standard method it then fails in the sweep as a zero pivot.
            if (e.r->no_constant == 0 && i != j && v > 1.0) {
                program::show_error(2, msg::kRegCorrelationAboveOne,
                                    {int32_t(s.master[size_t(e.master_index(j))])});
                return false;
            }
            e.at(i, j) = v;
        }
    }
    return true;
}

// The diagonal of a swept predictor is, apart from sign, 1 / (1 - R squared on the other
// predictors), so 10000 is passed when that R squared exceeds 0.9999. Meaningful only after the
// sweep.
int32_t inverse_print_mode(const Equation& e) {
    for (int32_t p = 0; p < e.n; ++p)
        if (std::fabs(e.at(p, p)) > kLargeInverse) return 1;
    return 0;
}

// The matrix, terms, df, det and se must all describe the same state of the sweep. Coefficients
// come back by list position, which REGPRT turns into names.
FitSummary fit_of(const RegressnRun& s, const Equation& e) {
    EquationView v;
    v.a = e.a;
    v.n = e.n;
    v.y = e.y;
    v.terms = e.terms;
    v.scales = e.scales;
    v.means = e.means;
    v.cases = s.n;
    v.df = e.df;
    v.det = e.det;
    v.se = e.se;
    v.no_constant = e.r->no_constant != 0;
    return summarise(v);
}

// Depends on the signs REGSWP leaves: with y at 0 and statuses 0, -1, 1, -1 the terms are 1 and 3.
// Call it again after positions enter or leave.
void collect_terms(Equation& e) {
    e.terms.clear();
    for (int32_t p = 0; p < e.n; ++p)
        if (p != e.y && e.status[size_t(p)] < 0) e.terms.push_back(p);
}

void REGPRT(const RegressnRun& s, Equation& e) {
    e.fit = fit_of(s, e);
    const FitSummary& f = e.fit;
    program::show(
        program::Printing::Direct, msg::kRegResults,
        {FormatValue::of_finite(e.se), FormatValue::of_finite(f.f), FormatValue::of_finite(f.r),
         FormatValue::of_finite(f.adjusted_r), FormatValue::of_finite(f.r2),
         FormatValue::of_finite(f.adjusted_r2), FormatValue::of_finite(e.det),
         int32_t(std::lround(e.df)), FormatValue::of_finite(f.constant)});
    for (const Coefficient& c : f.coefficients) {
        const int32_t i = e.master_index(c.position);
        const FormatValue values[] = {FormatValue::of_finite(c.b),          FormatValue::of_finite(c.se_b),
                                      FormatValue::of_finite(c.beta),       FormatValue::of_finite(c.se_beta),
                                      FormatValue::of_finite(c.partial_r2), FormatValue::of_finite(c.part_r2),
                                      FormatValue::of_finite(c.t),          FormatValue::of_finite(c.others_r2),
                                      s.names[size_t(i)].str()};
        // The second format has room for a dummy's code after the variable number; both tab to
        // column 12, so the figures line up.
        put_variable_row(s, i, "(I6,T12,8F11.4,3X,A24)", "(I6,'-',I3,T12,8F11.4,3X,A24)", values);
    }
}

// The number advances for failed regressions too, so messages match the order of the statements.
// One failure makes the result false without stopping the rest.
bool REGRUN(RegressnRun& s, Workspace& W) {
    program::open_section(msg::kRegRegressionsSection);
    int32_t number = 0;
    bool all = true;
    for (const Regression& r : s.regressions)
        if (!run_regression(s, r, ++number, W)) all = false;
    return all;
}

}  // namespace korva::regressn

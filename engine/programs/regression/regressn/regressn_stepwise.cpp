// REGRESSN's stepwise methods: forward selection with removal from the forced predictors, or
// removal from the full equation. Each step moves one predictor, or the dummies of one
// categorical variable together, after testing the move's F against FINR or FOUT.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/sweep_operator.h"
#include "engine/programs/regression/regressn/regressn_equation.h"

namespace korva::regressn {

namespace {

// Least diagonal a plain predictor may have and still be tested. Outside the equation the diagonal
// is the share of its variance that the predictors already in leave unexplained, so a smaller one
// means near collinearity.
constexpr double kTolerance = 0.001;

// A possible move: positions first..last (one predictor, or one group of dummies).
struct Move {
    int32_t first = -1;
    int32_t last = -1;
    double v = 0;  // the change of A(y,y) it causes, negative for a removal
    int32_t k() const { return last - first + 1; }
};

// Best candidate of each kind in one round; an empty member means that no predictor qualified.
struct Scan {
    std::optional<Move> entry, removal;
};

// Category entries come first in the master list, so comparing the index with their count is
// enough.
bool is_dummy(const RegressnRun& s, const Equation& e, int32_t p) {
    return e.master_index(p) < s.category_count();
}

// The sign of the status records membership: negative once swept in, positive while outside. The
// size, 1 free or 2 forced, stays readable through abs.
bool inside(const Equation& e, int32_t p) { return e.status[size_t(p)] < 0; }

// Runs one equation's method. After start, each round of run settles df and the standard error for
// the previous move, scans for candidates, reports, then chooses and sweeps the next move. The
// scan also refreshes the terms and groups_ that the report reads, so it has to come first.
class Stepper {
public:
    Stepper(RegressnRun& s, Equation& e)
        : s_(s), e_(e), printing_(e.r->step_print_off == 0) {}

    bool run();

private:
    bool start();
    // The scan of every predictor; false on a breakdown (message printed).
    bool scan(Scan& out);
    void scan_groups(Scan& out);
    void report();
    // Returns false with left_out as it was, which is how a failure at a later step differs from
    // one at the start.
    bool fail_at_step() {
        program::show_error(2, msg::kRegBreakdown, {step_});
        return false;
    }
    // The predictors (or the forced ones) that must enter first do not sweep in: no step is
    // made, and the regression is left out.
    bool fail_at_start() {
        e_.left_out = true;
        return fail_at_step();
    }
    // Divides V per degree of freedom gained by the residual per degree left after the entry. With
    // df 20, A(y,y) 0.5, V 0.1 and k 1, F is 19 * 0.1 / 0.4 = 4.75.
    double entry_f(const Move& m) const {
        return (e_.df - m.k()) * m.v / (yy() - m.v) / m.k();
    }
    // V is negative here, so F is too, and the largest F belongs to the predictor that is missed
    // least. With df 20, V -0.02, A(y,y) 0.5 and k 1, F is -0.8.
    double removal_f(const Move& m) const { return e_.df * m.v / yy() / m.k(); }
    double yy() const { return e_.at(e_.y, e_.y); }
    // Candidates are compared by their F, so that a group of k dummies competes with a single
    // predictor on its k degrees of freedom; for single predictors this is the order of V.
    // Ties keep the first in list order.
    void consider_entry(Scan& out, const Move& m) const {
        if (!out.entry || entry_f(m) > entry_f(*out.entry)) out.entry = m;
    }
    void consider_removal(Scan& out, const Move& m) const {
        if (!out.removal || removal_f(m) > removal_f(*out.removal)) out.removal = m;
    }
    double considered_v(int32_t p) const;  // V of a plain predictor, NaN below the tolerance
    void step_line(int32_t p, const std::optional<double>& v, bool last_of_group,
                   const std::optional<Move>& group);
    void finish();

    RegressnRun& s_;
    Equation& e_;
    bool printing_;
    int32_t step_ = 0;
    int32_t last_move_ = 0;  // +position entered, -position removed (from 1), 0 none
    // Size of the last move, kept because df is adjusted for it only in the following round.
    int32_t last_k_ = 0;
    double move_f_ = 0;
    bool last_state_ = false;  // the next decision ends the method
    std::vector<Move> groups_;
};

// Brings in the predictors that precede step 1 and charges df for them: n - 1 for the descending
// method, as one position is the dependent, or the forced count. With neither, the equation starts
// empty and df is untouched.
bool Stepper::start() {
    const Regression& r = *e_.r;
    if (r.method == kDescending) {
        if (!REGSWP(e_.a, 0, e_.n - 1, e_.n, e_.status, 1, e_.det)) return fail_at_start();
        program::show(program::Printing::Direct, msg::kRegDescendingStart);
        e_.df -= e_.n - 1;
    } else if (r.forced_count > 0) {
        if (!REGSWP(e_.a, 0, e_.n - 1, e_.n, e_.status, 2, e_.det)) return fail_at_start();
        e_.df -= r.forced_count;
        program::show(program::Printing::Direct, msg::kRegForcedEntered, {r.forced_count});
    }
    return true;
}

double Stepper::considered_v(int32_t p) const {
    const double a = e_.at(p, p);
    const double d = inside(e_, p) ? -a : a;
    if (d < kTolerance) return std::numeric_limits<double>::quiet_NaN();
    const double c = e_.at(p, e_.y);
    // The sign comes from the diagonal: 0.8 outside with c = 0.4 gives V = 0.2, while -2 inside
    // gives V = -0.08.
    return c * c / a;
}

bool Stepper::scan(Scan& out) {
    for (int32_t p = 0; p < e_.n; ++p) {
        if (p == e_.y) continue;
        const double a = e_.at(p, p);
        // A diagonal of the wrong sign means rounding has spoiled the matrix, so the method stops
        // rather than rank candidates on it.
        if ((inside(e_, p) ? -a : a) < 0) return fail_at_step();
        const double v = considered_v(p);
        // A dummy is never a candidate by itself; scan_groups judges all the free dummies of its
        // variable together.
        if (std::isnan(v) || is_dummy(s_, e_, p)) continue;
        if (inside(e_, p)) {
            // Forced predictors stay in whatever their F.
            if (std::abs(e_.status[size_t(p)]) != 2) consider_removal(out, Move{p, p, v});
        } else if (v > 0) {
            consider_entry(out, Move{p, p, v});
        }
    }
    collect_terms(e_);
    scan_groups(out);
    return true;
}

// Finds V for each group by sweeping a small copy, leaving the equation's own matrix alone. It
// relies on the dummies of one variable lying next to each other and sharing one status, since the
// first dummy's status stands for the whole group.
void Stepper::scan_groups(Scan& out) {
    groups_.clear();
    for (int32_t p = 0; p < e_.n;) {
        if (p == e_.y || !is_dummy(s_, e_, p) || std::abs(e_.status[size_t(p)]) == 2) {
            ++p;
            continue;
        }
        const int16_t variable = s_.master[size_t(e_.master_index(p))];
        int32_t last = p;
        while (last + 1 < e_.n && last + 1 != e_.y && is_dummy(s_, e_, last + 1) &&
               s_.master[size_t(e_.master_index(last + 1))] == variable)
            ++last;
        // The group's block and its column of y, with a y diagonal of 0.
        const int32_t k = last - p + 1;
        // Order k + 1, with y last. As its diagonal starts at 0, the sweep leaves minus V there:
        // for k = 1 that is -c * c / a, which agrees with considered_v.
        std::vector<double> work(size_t(k + 1) * size_t(k + 2) / 2, 0.0);
        std::vector<int16_t> status(size_t(k + 1), 0);
        for (int32_t i = 0; i < k; ++i) {
            status[size_t(i)] = e_.status[size_t(p + i)];
            for (int32_t j = 0; j <= i; ++j)
                work[size_t(program::packed_index(i, j))] = e_.at(p + i, p + j);
            work[size_t(program::packed_index(k, i))] = e_.at(p + i, e_.y);
        }
        double det = 1;
        // A group whose block does not sweep is neither a candidate nor given group figures in the
        // step table.
        if (REGSWP(work, 0, k - 1, k + 1, status, status[0], det)) {
            const Move m{p, last, -work[size_t(program::packed_index(k, k))]};
            groups_.push_back(m);
            if (m.v < 0) {
                consider_removal(out, m);
            } else if (m.v > 0) {
                consider_entry(out, m);
            }
        }
        p = last + 1;
    }
}

void Stepper::step_line(int32_t p, const std::optional<double>& v, bool last_of_group,
                        const std::optional<Move>& group) {
    const int32_t i = e_.master_index(p);
    const std::string_view star = inside(e_, p) ? "*" : " ";
    if (v) {
        put("(T8,I2,T18,I4,T28,A24,T54,F12.4,T121,A)",
            {step_, int32_t(s_.master[size_t(i)]), s_.names[size_t(i)].str(), FormatValue::of_finite(std::fabs(*v)), star});
    } else {
        put("(T8,I2,T18,I4,T28,A24,T121,A)", {step_, int32_t(s_.master[size_t(i)]), s_.names[size_t(i)].str(), star});
    }
    // The '+' carriage control prints over the line just written, adding the category code beside
    // the variable number.
    if (const CategoryEntry* c = s_.category_of(i)) put("('+',T22,'-',I3)", {int32_t(c->code)});
    if (last_of_group && group) {
        const double f = group->v < 0 ? removal_f(*group) : entry_f(*group);
        put("('+',T72,2F16.4)", {FormatValue::of_finite(group->v), FormatValue::of_finite(std::copysign(std::sqrt(std::fabs(f)), f))});
    }
}

// An equation without terms prints no results, but the step table can still follow. A group's move
// is announced under its first dummy.
void Stepper::report() {
    if (!e_.terms.empty()) {
        if (step_ > 0) {
            const int32_t p = std::abs(last_move_) - 1;
            const int32_t i = e_.master_index(p);
            program::show(program::Printing::Direct,
                          last_move_ > 0 ? msg::kRegEntered : msg::kRegRemoved,
                          {step_, int32_t(s_.master[size_t(i)]), s_.names[size_t(i)].str()});
            program::show(
                program::Printing::Direct, msg::kRegMoveF,
                {FormatValue::of_finite(move_f_),
                 FormatValue::of_finite(std::copysign(std::sqrt(std::fabs(move_f_)), move_f_))});
        }
        REGPRT(s_, e_);
    }
    if (!printing_) return;
    program::show(program::Printing::Direct, msg::kRegStepTable);
    for (int32_t p = 0; p < e_.n; ++p) {
        if (p == e_.y) continue;
        const double v = considered_v(p);
        std::optional<Move> group;
        bool last_of_group = false;
        // Group figures go on the line of the group's last dummy, after the V of every member has
        // been listed.
        for (const Move& g : groups_) {
            if (g.last == p) {
                group = g;
                last_of_group = true;
            }
        }
        step_line(p, std::isnan(v) ? std::nullopt : std::optional<double>(v), last_of_group, group);
    }
}

void Stepper::finish() {
    collect_terms(e_);
    if (e_.terms.empty()) return;
    int32_t mode = 0;
    // One diagonal beyond 10000 in size changes the print mode for the whole equation; it is set
    // before the fit is computed.
    for (int32_t p : e_.terms)
        if (std::fabs(e_.at(p, p)) > 10000.0) mode = 1;
    s_.print_mode = mode;
    e_.fit = fit_of(s_, e_);
}

bool Stepper::run() {
    if (!start()) return false;
    for (;;) {
        bool guarded = false;
        if (!last_state_) {
            if (yy() <= 0) return fail_at_step();
            // An entry of k predictors costs k degrees of freedom and a removal returns them. This
            // must precede the scan, whose F tests use df.
            if (step_ > 0) e_.df += last_move_ > 0 ? -last_k_ : last_k_;
            if (step_ > 0 && last_move_ > 0 && e_.df <= 0) {
                program::show_error(2, msg::kRegNoFreedomAtStep, {step_});
                // When steps are printed the method ends here. Otherwise one more report is made
                // without a scan, so the terms have to be collected separately.
                if (printing_) break;
                last_state_ = true;
                guarded = true;
                collect_terms(e_);
            } else {
                e_.se = estimate_error(yy(), e_.scales[size_t(e_.y)], e_.df);
            }
        }
        Scan found;
        if (!guarded && !scan(found)) return false;
        report();
        if (last_state_) break;
        std::optional<Move> move;
        // Removal is tried before entry. F is negative, so the sum is positive only when its size
        // is below FOUT: -0.8 with FOUT 1 removes the predictor, while FOUT 0 keeps it.
        if (found.removal && removal_f(*found.removal) + e_.r->remove > 0) {
            move = found.removal;
            move_f_ = removal_f(*move);
        } else if (found.entry && yy() - found.entry->v <= 0) {
            move = found.entry;
            move_f_ = std::numeric_limits<double>::infinity();
            last_state_ = true;
        } else if (found.entry) {
            const double f = entry_f(*found.entry);
            const float enter = e_.r->enter;
            // An F equal to FINR still enters when FINR is positive; at zero or below, equality
            // ends the method.
            if (f < enter || (f == enter && enter <= 0)) {
                program::show(program::Printing::Direct, msg::kRegNoMoreSteps, {step_});
                break;
            }
            move = found.entry;
            move_f_ = f;
        } else {
            program::show(program::Printing::Direct, msg::kRegNoMoreSteps, {step_});
            break;
        }
        if (move->first < 0) {
            program::show_error(2, msg::kRegNoCandidate);
            e_.left_out = true;
            return false;
        }
        // Read before the sweep changes it: a positive status makes this an entry, a negative one
        // a removal.
        const int32_t g = e_.status[size_t(move->first)];
        if (!REGSWP(e_.a, move->first, move->last, e_.n, e_.status, g, e_.det)) {
            ++step_;
            return fail_at_step();
        }
        ++step_;
        last_move_ = g > 0 ? move->first + 1 : -(move->first + 1);
        last_k_ = move->k();
        // Reached only after an entry that used up the residual. The next round skips the error
        // calculation, so se is set here, and the final step table is printed even if step
        // printing was off.
        if (last_state_) {
            program::show(program::Printing::Direct, msg::kRegBreakdown, {step_});
            e_.se = 0;
            printing_ = true;
        }
    }
    finish();
    return true;
}

}  // namespace

bool REGSTP(RegressnRun& s, Equation& e) { return Stepper(s, e).run(); }

}  // namespace korva::regressn

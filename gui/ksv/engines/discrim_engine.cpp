/*
 * Selects predictors forward for a discriminant analysis or a regression and hands the result to
 * the table builders. Prepare turns the usable cases into counts, means and a matrix of cross
 * products; selection then works from those sums without reading the cases again. The entered
 * positions, the inverse over their block and the criterion are shared state that both step
 * methods update together: row i of the inverse belongs to the i-th entered position. Prepare has
 * to succeed before scoring, and the tables are read off after selection.
 */
#include "gui/ksv/engines/discrim_engine.h"

#include <algorithm>
#include <cmath>

#include "gui/shared/series.h"

namespace korva::ksv {

using korva::gui::IsValidValue;

namespace {

// Usable scores are quadratic forms, not negative apart from rounding, so EnterStep tells a
// rejection by the sign.
constexpr double kRejected = -10.0;

// The inverse of the block over set + v from the inverse over set: new diagonal 1/d, new row and
// column -inv w / d, the old block plus the outer product over d. d is the residual of v.
double Border(const std::vector<double>& inverse, int size, const std::vector<double>& w, double wvv,
              std::vector<double>& bordered) {
    // Example: the block [2] has inverse [0.5]; with w = 1 and wvv = 1, u = 0.5 and d = 0.5, and
    // the result is 0.5 + 0.25 / 0.5 = 1, then -1, -1 and 2. With size 0 it is 1 / wvv, which
    // starts a set.
    std::vector<double> u(static_cast<size_t>(size), 0.0);  // inv w
    double explained = 0.0;
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) u[static_cast<size_t>(i)] += inverse[static_cast<size_t>(i * size + j)] * w[static_cast<size_t>(j)];
        explained += w[static_cast<size_t>(i)] * u[static_cast<size_t>(i)];
    }
    const double d = wvv - explained;
    const int next = size + 1;
    bordered.assign(static_cast<size_t>(next * next), 0.0);
    if (!(d > 0.0)) return d;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
            bordered[static_cast<size_t>(i * next + j)] =
                inverse[static_cast<size_t>(i * size + j)] + u[static_cast<size_t>(i)] * u[static_cast<size_t>(j)] / d;
    for (int i = 0; i < size; ++i)
        bordered[static_cast<size_t>(i * next + size)] = bordered[static_cast<size_t>(size * next + i)] = -u[static_cast<size_t>(i)] / d;
    bordered[static_cast<size_t>(size * next + size)] = 1.0 / d;
    return d;
}

}  // namespace

// Keeps pointers to the table, the problem and the host, so these must outlive the engine.
CDiscrimEngine::CDiscrimEngine(const CaseTableView& data, const DiscrimProblem& problem, EngineHost& host)
    : kind(problem.kind), method(problem.method), data_(&data), problem_(&problem), host_(&host) {
    excluded.assign(problem.candidates.size(), 0);
}

// For regression the dependent variable takes the last position, so its cross products with the
// candidates come from the same matrix.
int CDiscrimEngine::Dimension() const {
    return static_cast<int>(problem_->candidates.size()) + (kind == 1 ? 1 : 0);
}

// Regression puts every case in one group, which makes the within sums deviations from the overall
// mean. Otherwise a code must equal a listed one exactly; a missing or unlisted code drops the
// case.
int CDiscrimEngine::GroupOf(int caseIndex) const {
    if (kind == 1) return 0;
    const double code = data_->GetValue(problem_->groupVariable, caseIndex);
    if (!IsValidValue(code)) return -1;
    const auto& codes = problem_->groupCodes;
    for (size_t g = 0; g < codes.size(); ++g)
        if (codes[g] == code) return static_cast<int>(g);
    return -1;
}

// One missing value drops the whole case, even in a candidate that does not enter later.
bool CDiscrimEngine::ReadCase(int caseIndex, std::vector<double>& x) const {
    const int K = static_cast<int>(problem_->candidates.size());
    x.resize(static_cast<size_t>(Dimension()));
    for (int k = 0; k < Dimension(); ++k) {
        const int var = k < K ? problem_->candidates[static_cast<size_t>(k)] : problem_->dependent;
        x[static_cast<size_t>(k)] = data_->GetValue(var, caseIndex);
        if (!IsValidValue(x[static_cast<size_t>(k)])) return false;
    }
    return true;
}

bool CDiscrimEngine::Prepare() {
    const int D = Dimension();
    const int G = kind == 1 ? 1 : static_cast<int>(problem_->groupCodes.size());
    if (D <= 0 || G <= 0) return false;
    counts_.assign(static_cast<size_t>(G), 0);
    means_.assign(static_cast<size_t>(G * D), 0.0);
    grandMean_.assign(static_cast<size_t>(D), 0.0);
    within_.assign(static_cast<size_t>(D * D), 0.0);
    total_ = 0;
    std::vector<double> x;
    const int cases = data_->GetCaseCount();
    // The cross products need finished group means, hence two passes with the same case checks.
    // Groups {1, 3} and {5} give means 2 and 5, a grand mean of 9 / 3 = 3 and a within sum of 1 +
    // 1 + 0 = 2.
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < cases; ++c) {
            if (!data_->IsCaseSelected(c)) continue;
            const int g = GroupOf(c);
            if (g < 0 || !ReadCase(c, x)) continue;
            double* m = &means_[static_cast<size_t>(g * D)];
            if (pass == 0) {
                ++counts_[static_cast<size_t>(g)];
                ++total_;
                for (int k = 0; k < D; ++k) m[k] += x[static_cast<size_t>(k)], grandMean_[static_cast<size_t>(k)] += x[static_cast<size_t>(k)];
                continue;
            }
            for (int a = 0; a < D; ++a)
                for (int b = 0; b < D; ++b)
                    within_[static_cast<size_t>(a * D + b)] += (x[static_cast<size_t>(a)] - m[a]) * (x[static_cast<size_t>(b)] - m[b]);
        }
        if (pass == 0) {
            if (total_ == 0) return false;
            for (int g = 0; g < G; ++g)
                for (int k = 0; k < D; ++k)
                    if (counts_[static_cast<size_t>(g)] > 0) means_[static_cast<size_t>(g * D + k)] /= counts_[static_cast<size_t>(g)];
            for (double& m : grandMean_) m /= total_;
        }
    }
    return true;
}

// Grows the inverse through Border, so its rows follow the order of set. An empty set gives an
// empty inverse and true.
bool CDiscrimEngine::InverseOver(const std::vector<int>& set, std::vector<double>& inverse) const {
    inverse.clear();
    std::vector<double> next, w;
    for (size_t s = 0; s < set.size(); ++s) {
        w.resize(s);
        for (size_t i = 0; i < s; ++i) w[i] = Within(set[i], set[s]);
        if (Border(inverse, static_cast<int>(s), w, Within(set[s], set[s]), next) < tolerance) return false;
        inverse.swap(next);
    }
    return true;
}

// Discriminant analysis averages d' W^-1 d over the groups by their share of the cases. For
// regression d holds the cross products with the dependent variable, so q is the explained sum of
// squares: W = 4 and d = 6 give 36 / 4 = 9.
double CDiscrimEngine::CriterionOver(const std::vector<int>& set, const std::vector<double>& inverse) const {
    const int p = static_cast<int>(set.size());
    const int D = Dimension();
    double total = 0.0;
    std::vector<double> d(static_cast<size_t>(p));
    for (int g = 0; g < static_cast<int>(counts_.size()); ++g) {
        for (int i = 0; i < p; ++i)
            d[static_cast<size_t>(i)] = kind == 1 ? Within(set[static_cast<size_t>(i)], D - 1)
                                                   : means_[static_cast<size_t>(g * D + set[static_cast<size_t>(i)])] -
                                                         grandMean_[static_cast<size_t>(set[static_cast<size_t>(i)])];
        double q = 0.0;
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < p; ++j) q += d[static_cast<size_t>(i)] * inverse[static_cast<size_t>(i * p + j)] * d[static_cast<size_t>(j)];
        total += kind == 1 ? q : static_cast<double>(counts_[static_cast<size_t>(g)]) / total_ * q;
    }
    return total;
}

double CDiscrimEngine::Score(int v) const {
    std::vector<double> w(entered.size()), bordered;
    for (size_t i = 0; i < entered.size(); ++i) w[i] = Within(entered[i], v);
    if (Border(inverse_, static_cast<int>(entered.size()), w, Within(v, v), bordered) < tolerance) return kRejected;
    // v goes last to match the last row and column of the bordered inverse.
    std::vector<int> set = entered;
    set.push_back(v);
    return CriterionOver(set, bordered);
}

bool CDiscrimEngine::EnterStep() {
    int chosen = -1;
    double best = kRejected;
    const int K = static_cast<int>(problem_->candidates.size());
    for (int v = 0; v < K; ++v) {
        if (excluded[static_cast<size_t>(v)]) continue;
        const double s = Score(v);
        if (method == 0) {
            if (s > 0) {
                chosen = v, best = s;
                break;
            }
            excluded[static_cast<size_t>(v)] = 1;
            continue;
        }
        // Exclusion can be final while the set grows, because adding variables cannot raise a
        // candidate's residual.
        if (s < 0) {
            excluded[static_cast<size_t>(v)] = 1;
        } else if (chosen < 0 || s > best) {
            chosen = v, best = s;
        }
    }
    // The gain threshold applies to method 1: going from 0.5 to 0.505 gains less than the default
    // 0.01 and ends the selection.
    if (chosen < 0 || (method == 1 && best - criterion < minGain)) return false;
    // Score discarded its bordered inverse, so it is rebuilt for the winner. This must precede the
    // push into entered, since w covers the old set.
    std::vector<double> w(entered.size()), bordered;
    for (size_t i = 0; i < entered.size(); ++i) w[i] = Within(entered[i], chosen);
    Border(inverse_, static_cast<int>(entered.size()), w, Within(chosen, chosen), bordered);
    inverse_.swap(bordered);
    criterion = static_cast<float>(best);
    entered.push_back(chosen);
    // Marks entered candidates too, so Select ends after at most one entry per candidate.
    excluded[static_cast<size_t>(chosen)] = 1;
    entryCriterion.push_back(criterion);
    return true;
}

// Rebuilds the inverse without each entered variable in turn. The one that leaves stays excluded,
// so EnterStep cannot bring it back.
bool CDiscrimEngine::RemoveStep() {
    int leaving = -1;
    double smallestLoss = 0.0, kept = 0.0;
    for (size_t e = 0; e < entered.size(); ++e) {
        std::vector<int> rest = entered;
        rest.erase(rest.begin() + static_cast<long>(e));
        std::vector<double> inverse;
        if (!InverseOver(rest, inverse)) continue;
        const double value = CriterionOver(rest, inverse);
        const double loss = criterion - value;
        if (leaving < 0 || loss < smallestLoss) leaving = static_cast<int>(e), smallestLoss = loss, kept = value;
    }
    if (leaving < 0 || smallestLoss > minGain) return false;
    entered.erase(entered.begin() + leaving);
    // This set was already inverted in the loop, so the result needs no check.
    InverseOver(entered, inverse_);
    criterion = static_cast<float>(kept);
    return true;
}

void CDiscrimEngine::Select() {
    while (EnterStep()) {
    }
}

std::vector<std::unique_ptr<korva::gui::CResultTable>> RunDiscrimEngine(const CaseTableView& data,
                                                                        const DiscrimProblem& problem,
                                                                        EngineHost& host) {
    if (problem.kind < 0 || problem.kind > 1) {
        host.ShowDiagnostic(kProblemNotDefined);
        return {};
    }
    CDiscrimEngine engine(data, problem, host);
    // Having no usable case gives no tables and, unlike an undefined kind, no diagnostic here.
    if (!engine.Prepare()) return {};
    engine.Select();
    return problem.kind == 0 ? engine.DiscriminantTables() : engine.RegressionTables();
}

}  // namespace korva::ksv

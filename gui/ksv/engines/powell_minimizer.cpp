/*
 * Minimises a function of n variables without derivatives, by repeated line searches along a
 * changing set of directions. Each round of MinimizePowell searches the rows of xi in turn, then
 * tries the round's total displacement once more and may put it in place of the row that gained
 * most. A line search first encloses a minimum with BracketMinimum and then narrows it with
 * BrentMinimize, both working on the multiple x of the direction. The point p is shared and
 * updated in place, so every search starts where the last one ended. A negative function value is
 * taken as a signal to stop, not as a low value.
 */
#include "gui/ksv/engines/powell_minimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace korva::ksv {

namespace {

constexpr double kGolden = 0.381966;
constexpr int kMostExpansions = 100;

// The state of one minimisation: the current point and direction the line function reads.
class PowellSearch {
public:
    PowellSearch(const Objective& f, int n, double* p) : f_(f), n_(n), p_(p), trial_(static_cast<size_t>(n)) {}

    // Evaluates at p + x * d in the scratch vector, so p itself stays put until Move is called.
    double Along(const double* d, double x) {
        for (int j = 0; j < n_; ++j) trial_[static_cast<size_t>(j)] = p_[j] + x * d[j];
        return f_(trial_.data());
    }
    void Move(const double* d, double x) {
        for (int j = 0; j < n_; ++j) p_[j] += x * d[j];
    }

    // Line minimisation along d from the current point of value f. false when the whole search
    // ends, with its result in finalValue; otherwise f becomes the line minimum.
    bool Minimise(const double* d, double& f, double& step, int stall, double stopLevel, double tol,
                  double& finalValue) {
        const LineFunction g = [&](double x) { return Along(d, x); };
        // The count of -2 says that the value at 0 is already known to be f, which saves one
        // evaluation; the first new probe is at a tenth of step, 0.05 for a step of 0.5.
        const LineBracket br = BracketMinimum(0.0, 0.1 * step, -2, false, stopLevel, g, f);
        if (!br.ok || br.bestValue < stopLevel) {
            // A failed bracket carries its best value negated, so the magnitude is compared with
            // f. The point moves only if that is an improvement, and the sign of finalValue tells
            // the two endings apart: -f after a stop signal, f when stopLevel was passed.
            const double value = br.ok ? br.bestValue : std::fabs(br.bestValue);
            if (value < f) {
                Move(d, br.best);
                f = value;
            }
            finalValue = br.ok ? f : -f;
            return false;
        }
        // Once a round has gained little, the line searches become finer: twice the iterations, a
        // tenth of the relative tolerance and a smaller tolerance in x.
        const LineMinimum m = stall > 0 ? BrentMinimize(40, stopLevel, tol, 1e-7, g, br)
                                         : BrentMinimize(20, stopLevel, 10.0 * tol, 1e-5, g, br);
        // A running average of the distances moved sets the scale of the next bracket: with n = 4,
        // step 0.5 and a move of 1.3 it becomes 0.375 + 0.325 = 0.7.
        step = (1.0 - 1.0 / n_) * step + std::fabs(m.x) / n_;
        if (!m.ok) {
            finalValue = std::fabs(m.value);
            return false;
        }
        Move(d, m.x);
        f = m.value;
        return true;
    }

private:
    const Objective& f_;
    int n_;
    double* p_;
    std::vector<double> trial_;
};

}  // namespace

LineBracket BracketMinimum(double a, double b, int count, bool geometric, double stopLevel, const LineFunction& g,
                           double knownValue) {
    LineBracket out;
    const bool known = count < 0;
    count = std::max(2, std::abs(count));
    // In the geometric form s is a ratio, so a and b must be nonzero and of one sign: 1 to 100 in
    // three points gives 10. In the other form it is a difference: 0 to 10 in three points gives
    // 5.
    double s = geometric ? std::pow(b / a, 1.0 / (count - 1)) : (b - a) / (count - 1);
    int bestIndex = -1;
    double best = a, bestValue = 0.0;
    bool rise = false, negative = false;
    for (int i = 0; i < count; ++i) {
        const double x = geometric ? a * std::pow(s, i) : a + i * s;
        double v = (i == 0 && known) ? knownValue : g(x);
        // A stop signal before any rise ends the scan with the best point so far and its value
        // negated; at the very first point the negative value itself is returned. After a rise its
        // magnitude is used, and the scan may end with the bracket it has.
        if (v < 0) {
            if (!rise) {
                out.best = best;
                out.bestValue = bestIndex < 0 ? v : -bestValue;
                return out;
            }
            v = -v;
            negative = true;
        }
        if (bestIndex < 0 || v < bestValue) {
            bestIndex = i;
            best = x;
            bestValue = v;
            // An equal value right after the best counts as a rise too. A later, lower value
            // clears the flag, so the scan ends with the lowest grid point.
            rise = false;
        } else if (i == bestIndex + 1) {
            rise = true;
        }
        if (rise && bestIndex > 0 && (bestValue <= stopLevel || negative)) break;
    }
    const auto left = [&](double x, double step) { return geometric ? x / step : x - step; };
    const auto right = [&](double x, double step) { return geometric ? x * step : x + step; };
    out.best = best;
    out.bestValue = bestValue;
    out.low = left(best, s);
    out.high = right(best, s);
    if (rise && bestIndex > 0) {
        out.ok = true;
        return out;
    }
    // Expand away from the side that rose (to the left) or towards the fall (to the right).
    const bool toLeft = rise;
    int ties = 0;
    double far = toLeft ? out.high : out.low;  // the worse end already known
    for (int e = 0; e < kMostExpansions; ++e) {
        const double x = toLeft ? left(best, s) : right(best, s);
        const double v = g(x);
        if (v < 0) {
            out.best = best;
            out.bestValue = -bestValue;
            return out;
        }
        // A higher value closes the bracket. One tie is stepped over, but a second with no fall
        // between ends the search, so a flat function does not use up all the expansions.
        if (v > bestValue || (v == bestValue && ++ties >= 2)) {
            out.low = toLeft ? x : far;
            out.high = toLeft ? far : x;
            break;
        }
        if (v < bestValue) ties = 0;
        far = best;
        best = x;
        bestValue = v;
        // The stride triples after every step. From 0 and 0.05 with falling values the probes are
        // 0.1, 0.25 and 0.7; if 0.7 is higher, the bracket is 0.1 to 0.7 around 0.25.
        s *= 3.0;
        out.low = toLeft ? left(best, s) : far;
        out.high = toLeft ? far : right(best, s);
    }
    out.best = best;
    out.bestValue = bestValue;
    out.ok = true;
    return out;
}

LineMinimum BrentMinimize(int maxIter, double stopLevel, double relTol, double xTol, const LineFunction& g,
                          const LineBracket& bracket) {
    double a = std::min(bracket.low, bracket.high), b = std::max(bracket.low, bracket.high);
    // x is the best point, w the second best and v the former w; the parabola needs all three, and
    // at the start they coincide.
    double x = bracket.best, w = x, v = x;
    double fx = bracket.bestValue, fw = fx, fv = fx;
    double d = 0.0, e = 0.0;
    LineMinimum out;
    for (int iter = 1; iter <= maxIter; ++iter) {
        const double mid = 0.5 * (a + b);
        const double tol1 = xTol * std::max(1.0, std::fabs(x));
        const double tol2 = 2.0 * tol1;
        // The first condition holds when both ends of the interval lie within tol2 of x.
        if (std::fabs(x - mid) <= tol2 - 0.5 * (b - a) || fx < stopLevel) break;
        const double fOld = fx;
        bool golden = true;
        // e is the step before last. It starts at zero, so the first iteration takes a golden
        // section step.
        if (std::fabs(e) > tol1) {
            // Parabola through x, w and v.
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double pp = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) pp = -pp;
            q = std::fabs(q);
            const double eOld = e;
            // The parabola's step pp / q is accepted only if it is shorter than half the step
            // before last and lands inside the interval; the first test keeps q from being almost
            // zero.
            if (std::fabs(q) > 1e-40 && std::fabs(pp) < std::fabs(0.5 * q * eOld) && pp > q * (a - x) && pp < q * (b - x)) {
                e = d;
                d = pp / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2) d = mid >= x ? tol1 : -tol1;
                golden = false;
            }
        }
        if (golden) {
            // The golden step goes into the longer part: in 0 to 10 with x = 3, e is 7 and the new
            // point is 3 + 2.674 = 5.674.
            e = x >= mid ? a - x : b - x;
            d = kGolden * e;
        }
        // A move shorter than tol1 would compare values that rounding can hardly tell apart, so it
        // is lengthened to tol1.
        const double u = std::fabs(d) >= tol1 ? x + d : x + (d >= 0 ? tol1 : -tol1);
        const double fu = g(u);
        if (fu < 0) {
            out.ok = false;
            out.x = x;
            out.value = -fx;
            return out;
        }
        // A better point makes the old x an end of the interval; a worse one becomes an end
        // itself. Either way the best point stays enclosed.
        if (fu <= fx) {
            (u >= x ? a : b) = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
        // From the fourth iteration on, a step that brings no gain also ends the search, given a
        // positive relTol. Adding 1 keeps the quotient defined when fx is zero.
        if (iter > 3 && (fOld - fx) / (fx + 1.0) < relTol) break;
    }
    out.x = x;
    out.value = fx;
    return out;
}

// The caller provides n values each in work1 and work2 and n * n in xi, whose rows are the
// directions; f0 must be the function value at the starting p.
double MinimizePowell(int maxIter, double stopLevel, double tol, const Objective& f, int n, double* p, double f0,
                      double* work1, double* work2, double* xi, int /*verbose*/, EngineHost& host) {
    // The unit vectors start in reverse order, so the last variable is searched first: for n = 3
    // row 0 is (0, 0, 1).
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j) xi[k * n + j] = (j == n - 1 - k) ? 1.0 : 0.0;
    PowellSearch search(f, n, p);
    double fPrev = 1e30, fNow = f0, step = 0.5, result = 0.0;
    int replaced = -1, stall = 0;
    for (int iter = 1;; ++iter) {
        if ((maxIter > 0 && iter > maxIter) || fNow < stopLevel) return fNow;
        if (!host.KeepGoing(iter - 1, maxIter > 0 ? maxIter : 0)) return fNow;
        // The least gain is relative above 1 and absolute below: tol 1e-4 asks for 0.02 at a value
        // of 200. A first small gain only switches to finer line searches; a second in a row ends
        // the work.
        const double limit = fPrev > 1.0 ? tol * fPrev : tol;
        if (fPrev - fNow <= limit) {
            if (++stall > 1) return fNow;
        } else {
            stall = 0;
        }
        fPrev = fNow;
        const double fStart = fNow;
        double* pStart = work1;
        double* d = work2;
        std::copy(p, p + n, pStart);
        double largest = -1.0;
        int bigIndex = 0;
        for (int k = 0; k < n; ++k) {
            // If row 0 was just replaced, the previous round ended with a search along that very
            // direction, so repeating it at once would gain little. With one variable it is the
            // sole direction and is kept.
            if (k == 0 && replaced == 0 && n >= 2) continue;
            const double before = fNow;
            if (!search.Minimise(xi + k * n, fNow, step, stall, stopLevel, tol, result)) return result;
            if (before - fNow > largest) {
                largest = before - fNow;
                bigIndex = k;
            }
        }
        double length = 0.0;
        for (int j = 0; j < n; ++j) {
            d[j] = p[j] - pStart[j];
            length += d[j] * d[j];
        }
        length = std::sqrt(length);
        // With x = 1 this looks at 2p - pStart, the round's whole displacement taken once more.
        const double fExt = search.Along(d, 1.0);
        replaced = -1;
        if (fExt >= 0 && fExt < fNow) {
            search.Move(d, 1.0);
            fNow = fExt;
            const double D = fStart - fExt;
            // For a positive D this amounts to asking whether one direction gave more than half of
            // the total drop: with D = 10, a largest drop of 6 gives 320 < 600 and passes, while 4
            // gives 720 < 400 and fails.
            if (length > 0.0 && 2.0 * D * (D - largest) * (D - largest) < D * D * largest) {
                replaced = bigIndex;
                // Unit length keeps step comparable between this direction and the others, since x
                // then measures distance.
                for (int j = 0; j < n; ++j) d[j] /= length;
                if (!search.Minimise(d, fNow, step, stall, stopLevel, tol, result)) return result;
                std::copy(d, d + n, xi + replaced * n);
            }
        }
        char text[128];
        // The old value shown is that at the start of this round, because fPrev was overwritten
        // before the searches.
        std::snprintf(text, sizeof text, "Iteration %d  f=%lf  (old=%lf)", iter, fNow, fPrev);
        host.ShowStatus(text);
    }
}

}  // namespace korva::ksv

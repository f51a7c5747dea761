// MDITER: steepest descent on Kruskal's stress for each number of dimensions from DMAX down
// to DMIN, one listing line per iteration, the stop and the results of each number of
// dimensions. The configuration left by one number of dimensions starts the next.
#include <cmath>
#include <cstdio>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/dadivu/dadivu_state.h"

namespace korva::dadivu {

namespace {

// What the iteration lines show and the next number of dimensions starts from.
struct DescentState {
    // Stress of this pass divided by that of the pass before; the first pass of each number of
    // dimensions takes 0.8 instead.
    float strrat = 0;
    // Cosine of the angle between the new gradient and the previous one; near 1 the descent keeps
    // its direction, below 0 it turns back.
    float gcos = 0;
    float step = 0;
    // Root mean square length of the gradient per point, so it does not grow merely because there
    // are more points.
    float gmag = 0;
};

// The axis start: point p on axis ((p-1) mod DMAX) + 1 at distance p from the origin.
void axis_start(Configuration& conf, int32_t points, int32_t dmax) {
    conf = Configuration{};
    // Points on the same axis get different distances, so no two start together. With DMAX 2,
    // points 1, 2 and 3 start at 1 on axis 1, 2 on axis 2 and 3 on axis 1.
    for (int32_t p = 0; p < points; ++p) conf.at(p, p % dmax) = float(p + 1);
}

void print_headings(int32_t points, int32_t ndim) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", ndim);
    open_section(3, msg::kDadDimensionSection, number);
    TAGLEV(4);
    open_section(4, msg::kDadIterationSection);
    HBEGIN(2);
    program::show(program::Printing::Layout, msg::kDadScaling, {points, ndim});
    HEND();
    program::show(program::Printing::Layout, msg::kDadIterationHeading);
    print_layout("(1X)", std::span<const FormatValue>());
}

enum class Stop { None, ZeroStress, Converged, MinimumStress, Iterations };

// The order of the tests decides which reason is printed when several hold. A result of None also
// assures scale that gmag is not zero before it divides by it.
Stop stop_of(const Settings& s, float stress, const DescentState& d, const StepState& st,
             int32_t n) {
    // a is the middle and b half the width of the range from SRAT to 1, so |x - a| <= b means SRAT
    // <= x <= 1. SRAT 0.999 gives a = 0.9995 and b = 0.0005.
    const float a = (s.srat + 1) / 2;
    const float b = 1 - a;
    if (stress == 0) return Stop::ZeroStress;
    if (d.gmag <= s.sfgr || d.gmag == 0) return Stop::Converged;
    // The latest ratio and its running average must both lie in the range; a stress that has just
    // risen gives a ratio above 1 and does not count as converged.
    if (std::fabs(d.strrat - a) <= b && std::fabs(st.strrav - a) <= b) return Stop::Converged;
    if (stress <= s.strm) return Stop::MinimumStress;
    // n counts from 0, so ITER 50 allows 50 moves and stops on the 51st pass, before another move.
    if (n == s.iterations) return Stop::Iterations;
    return Stop::None;
}

void print_stop(Stop stop) {
    program::show(program::Printing::Layout, msg::kDadIterationHeading);
    switch (stop) {
        case Stop::ZeroStress:
            program::show(program::Printing::Layout, msg::kDadStopZeroStress);
            break;
        case Stop::Converged:
            program::show(program::Printing::Layout, msg::kDadStopConverged);
            break;
        case Stop::MinimumStress:
            program::show(program::Printing::Layout, msg::kDadStopMinimumStress);
            break;
        // Only Iterations arrives here, since scale does not call this for None. It alone is set
        // in an error block.
        default:
            EBEGIN(1);
            program::show(program::Printing::Layout, msg::kDadStopIterations);
            EEND();
            break;
    }
}

double dot(const Configuration& a, const Configuration& b, int32_t points, int32_t ndim) {
    double sum = 0;
    for (int32_t p = 0; p < points; ++p)
        for (int32_t k = 0; k < ndim; ++k) sum += double(a.at(p, k)) * b.at(p, k);
    return sum;
}

// One number of dimensions; result 1 after its error message.
int32_t scale(ScalingRun& run, int32_t ndim, const Minkowski& minkowski, DescentState& d) {
    const Settings& s = run.s;
    const int32_t points = int32_t(run.points.size());
    const double rnpts = points;
    SelectedData& data = run.selected;
    Configuration& conf = run.conf;
    Configuration grad, gold;
    for (int32_t p = 0; p < points; ++p)
        for (int32_t k = 0; k < ndim; ++k) grad.at(p, k) = std::sqrt(1.0f / float(ndim));
    d.gmag = std::sqrt(float(points));
    StepState st;
    print_headings(points, ndim);
    for (int32_t n = 0;; ++n) {
        // The old gradient and its magnitude are multiplied by the same f as the configuration, so
        // f cancels out of the cosine below.
        const double f = centre_and_normalise(conf, points, ndim);
        if (f == 0) return program::fail_phase(program::Printing::Layout, msg::kDadPointsCoincide);
        for (int32_t p = 0; p < points; ++p)
            for (int32_t k = 0; k < ndim; ++k) {
                gold.at(p, k) = float(f * grad.at(p, k));
                grad.at(p, k) = 0;
            }
        // Must be taken before d.gmag is replaced by the new magnitude.
        const double gmagpv = f * d.gmag;
        // Distances, regression, stress and gradient each read what the step before left in data.
        // They are redone for every pass because MDMONO may reorder the pairs within ties.
        pair_distances(data, conf, ndim, minkowski);
        if (!MDMONO(data, s.ties == kSecondaryTies))
            return program::fail_phase(program::Printing::Layout, msg::kDadRegressionError);
        const StressTerms terms = stress_terms(data, s.stress_form == kStressDeviations);
        const float previous = run.stress;
        run.stress = terms.stress;
        // The gradient divides by the roots of both terms. If either is zero the stress is 0, and
        // stop_of ends the descent before the unset gradient could be used.
        if (terms.numerator > 0 && terms.denominator > 0) {
            stress_gradient(data, terms, conf, ndim, minkowski, grad);
            const double gcos = dot(grad, gold, points, ndim);
            d.gmag = float(std::sqrt(dot(grad, grad, points, ndim) / rnpts));
            if (d.gmag != 0) {
                d.gcos = float(gcos / (gmagpv * d.gmag * rnpts));
                d.strrat = n == 0 ? 0.8f : run.stress / previous;
                st.step = d.step;
                MDSTEP(st, n, d.gmag, run.stress, d.gcos, s.cosa, s.acsa, d.strrat);
                d.step = st.step;
            }
        }
        print_layout("(I10,6F7.3,2F8.4)", {n, run.stress, d.strrat, st.strrav, d.gcos, st.gcsavg,
                                           st.gacavg, d.gmag, d.step});
        const Stop stop = stop_of(s, run.stress, d, st, n);
        if (stop != Stop::None) {
            print_stop(stop);
            // The results are printed before any further move, so the stress shown belongs to the
            // configuration shown.
            return print_results(run, ndim);
        }
        // Dividing by gmag makes the root mean square move of the points equal to step. The move
        // is added, because stress_gradient already gives the downhill direction.
        const float c = d.step / d.gmag;
        for (int32_t p = 0; p < points; ++p)
            for (int32_t k = 0; k < ndim; ++k) conf.at(p, k) += c * grad.at(p, k);
    }
}

}  // namespace

int32_t MDITER(ScalingRun& run) {
    const Settings& s = run.s;
    const int32_t points = int32_t(run.points.size());
    const Minkowski minkowski(s.r);
    if (run.configuration_given == 0) axis_start(run.conf, points, s.dmax);
    SelectedData& data = run.selected;
    // In sorted order larger means farther: similarities are sorted descending.
    MDSORT(std::span(data.values), s.sign, std::span(data.pairs), std::span(data.weights));
    // Only neighbouring values are compared, so the sort has to come first.
    mark_tie_blocks(data);
    DescentState d;
    // DMAX 5, DMIN 2 and DDIF 2 run 5 and then 3 dimensions. A lower number of dimensions reads
    // only the first ndim coordinates of what the last one left.
    for (int32_t ndim = s.dmax; ndim >= s.dmin; ndim -= s.ddif)
        if (scale(run, ndim, minkowski, d) != 0) return 1;
    return 0;
}

}  // namespace korva::dadivu

// FASCOR: coordinates of the principal variables from the eigenvectors, of every valid case
// and of the supplementary variables by the transition formulas, with the chi-square or
// squared-norm quantities of the factor tables; the case records (unit 3), the variable
// records (unit 7) and the loadings for the rotation; then the output datasets of the first
// analysis.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

namespace {

// A supplementary variable without valid values or without spread has no coordinates.
bool undefined_supplementary(const FactorRun& s, int32_t p) {
    if (s.sumw[size_t(p)] <= 0) return true;
    if (s.kind == kCrsp) return !(s.sum[size_t(p)] > 0);
    if (s.kind == kNssp || s.kind == kCorr) return !(s.scale[size_t(p)] > 0);
    return false;
}

float identifier_word(const FactorRun& s, float id) {
    return s.id_alphabetic ? id : std::bit_cast<float>(identifier_number(id));
}

// The case values Y of record as the analysis centres and scales them.
void case_vector(const FactorRun& s, std::span<const float> record, std::vector<double>& y,
                 double& q, double& b) {
    const double w = record[size_t(s.ntran) + 1];
    const double r = record[size_t(s.ntran) + 2];
    const int32_t first = s.ntran + 3;
    q = 0;
    b = s.kind == kCrsp ? r : w;
    for (int32_t p = 0; p < s.nv; ++p) {
        double v = record[size_t(first + p)];
        const bool supplementary = p >= s.npv;
        const bool missing =
            supplementary && (undefined_supplementary(s, p) ||
                              is_missing(s, float(v), s.position[size_t(s.ntran + s.order[size_t(p)])]));
        if (s.kind == kSspr && !missing) {
            y[size_t(p)] = v;
            continue;
        }
        if (missing) {
            y[size_t(p)] = 0;
            continue;
        }
        if (s.kind == kCrsp) {
            v *= w;
            const double e = s.gt != 0 ? r * s.sum[size_t(p)] / s.gt : 0;
            if (e > 0 && p < s.npv) q += (v - e) * (v - e) / e;
            y[size_t(p)] = v;
            continue;
        }
        if (s.kind == kCova || s.kind == kCorr) v -= s.sum[size_t(p)] / s.sumw[size_t(p)];
        if (s.kind == kNssp || s.kind == kCorr) v /= std::sqrt(s.scale[size_t(p)]);
        y[size_t(p)] = v;
    }
    if (s.kind != kCrsp)
        for (int32_t p = 0; p < s.npv; ++p) q += w * y[size_t(p)] * y[size_t(p)];
}

// Whether the coordinates of the cases are read after the pass: by their table, a plot of
// cases or the case output.
bool scores_read(const FactorRun& s) {
    if (s.ofcode > 0 || s.writ == kObservations || s.writ == kBothOutputs) return true;
    return std::any_of(s.plots.begin(), s.plots.end(),
                       [](const PlotRequest& r) { return r.obsp > 0; });
}

void case_pass(FactorRun& s, std::vector<double>& supv) {
    s.scores.reset(3 + s.nfac);
    // Without readers of the coordinates and without supplementary variables placed by them,
    // the pass is for the chi-square of the principal cells alone.
    const bool kept = scores_read(s);
    const bool projected = kept || s.nsv > 0;
    if (!projected && s.kind != kCrsp) return;
    std::vector<double> y(size_t(s.nv));
    std::vector<float> out(size_t(3 + s.nfac));
    const auto vector_at = [&](int32_t p, int32_t f) {
        return s.m[size_t(s.skip + f - 1) * size_t(s.npv) + size_t(p)];
    };
    for (int32_t i = 1; i <= s.cases.count(); ++i) {
        const auto record = s.cases.record(i);
        const double w = record[size_t(s.ntran) + 1];
        const double r = record[size_t(s.ntran) + 2];
        double q = 0, b = 0;
        case_vector(s, record, y, q, b);
        if (s.kind == kCrsp) {
            // The chi-square of the principal cells enters the variables' inertia.
            for (int32_t p = 0; p < s.npv && i <= s.npcase; ++p) {
                const double e = s.gt != 0 ? r * s.sum[size_t(p)] / s.gt : 0;
                if (e > 0) s.scale[size_t(p)] += (y[size_t(p)] - e) * (y[size_t(p)] - e) / e;
            }
        }
        if (!projected) continue;
        // A case without a row total has no profile.
        const bool no_profile = s.kind == kCrsp && r == 0;
        out[0] = identifier_word(s, record[0]);
        out[1] = float(q);
        out[2] = float(b);
        for (int32_t f = 1; f <= s.nfac; ++f) {
            double v = 0;
            for (int32_t p = 0; p < s.npv; ++p) v += vector_at(p, f) * y[size_t(p)];
            if (s.kind == kCrsp && !no_profile) v /= r;
            out[size_t(2 + f)] = no_profile ? kFactorMissing : float(v);
            if (i > s.npcase || no_profile) continue;
            // Cases weigh into the supplementary variables as they do into the moments.
            const double weight = s.kind == kCrsp ? 1 : w;
            for (int32_t q2 = 0; q2 < s.nsv; ++q2)
                supv[size_t(q2) * size_t(s.nfac) + size_t(f - 1)] +=
                    weight * v * y[size_t(s.npv + q2)];
        }
        if (kept) s.scores.append(out);
    }
}

}  // namespace

int32_t FASCOR(FactorRun& s, Workspace& W) {
    s.scale.assign(size_t(s.nv), 0);
    if (s.kind == kSspr || s.kind == kNssp) s.scale = s.meansq;
    if (s.kind == kCova || s.kind == kCorr) s.scale = s.var;
    std::vector<double> supv(size_t(s.nsv) * size_t(std::max(s.nfac, 0)), 0.0);
    const auto vector_at = [&](int32_t p, int32_t f) -> double& {
        return s.m[size_t(s.skip + f - 1) * size_t(s.npv) + size_t(p)];
    };
    if (s.kind == kCrsp) {
        for (int32_t j = 0; j < s.npv; ++j)
            if (s.sum[size_t(j)] > 0)
                for (int32_t f = 1; f <= s.nfac; ++f)
                    vector_at(j, f) *= std::sqrt(s.gt / s.sum[size_t(j)]);
    }
    if (s.writ > kNoOutput || s.needobs != 0) case_pass(s, supv);
    const auto lambda = [&](int32_t f) { return s.eigval[size_t(s.skip + f - 1)]; };
    for (int32_t f = 1; f <= s.nfac; ++f)
        if (lambda(f) < 0)
            return program::fail_phase(program::Printing::Layout, msg::kFacNegativeEigen);
    s.variables.reset(3 + s.nfac);
    std::vector<float> out(size_t(3 + s.nfac));
    s.loadings.assign(size_t(s.npv) * size_t(s.nfac), 0);
    for (int32_t j = 0; j < s.nv; ++j) {
        out[0] = float(s.variable_number(j));
        out[1] = float(s.scale[size_t(j)]);
        out[2] = float(s.sum[size_t(j)]);
        const bool principal = j < s.npv;
        const double d = s.kind == kCrsp ? s.sum[size_t(j)] : s.sumw[size_t(j)];
        const bool undefined = !principal && (undefined_supplementary(s, j) || d == 0);
        for (int32_t f = 1; f <= s.nfac; ++f) {
            double g = 0;
            if (principal) {
                g = vector_at(j, f) * std::sqrt(lambda(f));
                s.loadings[size_t(f - 1) * size_t(s.npv) + size_t(j)] = g;
            } else if (!undefined && lambda(f) > 0) {
                g = supv[size_t(j - s.npv) * size_t(s.nfac) + size_t(f - 1)] / d /
                    std::sqrt(lambda(f));
            }
            out[size_t(2 + f)] = undefined || (!principal && !(lambda(f) > 0)) ? kFactorMissing
                                                                               : float(g);
        }
        s.variables.append(out);
    }
    if (s.out_dict_print != 0 && s.writ > kNoOutput) open_section(4, msg::kFacOutputSection);
    if (s.writ == kObservations || s.writ == kBothOutputs) {
        if (FAOUTO(s, W) != 0) return 1;
    }
    if (s.writ > kObservations) return FAOUTV(s, W);
    return 0;
}

}  // namespace korva::factor

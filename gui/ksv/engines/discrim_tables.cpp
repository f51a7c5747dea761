// The result tables of the discriminant and regression engine.
#include <algorithm>
#include <cmath>

#include "anacore32.h"
#include "gui/ksv/engines/discrim_engine.h"
#include "gui/shared/series.h"

namespace korva::ksv {

using korva::gui::CResultTable;
using korva::gui::IsValidValue;
using Tables = std::vector<std::unique_ptr<CResultTable>>;

namespace {

// The order has to be that of the eight values FillAnova writes, since label r is put beside
// out[r].
const char* const kAnovaLabels[8] = {"Number of observations", "Number of parameters", "Variance of Y",
                                     "Variance of errors",     "Determination coeff. R**2", "Adjusted  R**2",
                                     "Unbiased  R**2",         "P-value of F-stat."};

// CResultTable takes columns before rows, so this is one column of eight values. The variance
// passed in is the total sum of squares over the number of cases.
std::unique_ptr<CResultTable> AnovaTable(const char* title, int cases, int parameters, double r2, double variance) {
    auto table = std::make_unique<CResultTable>(1, 8);
    float out[8] = {};
    FillAnova(cases, parameters, r2, variance, out, 8);
    for (int r = 0; r < 8; ++r) {
        table->SetAt(r, 0, out[r]);
        table->SetRowLabel(r, kAnovaLabels[r]);
    }
    table->SetColLabel(0, "Value");
    table->title = title;
    return table;
}

// The matrix comes by value, so whatever invers2D writes stays out of the caller's copy. A failed
// inversion gives 0.
double LogDeterminant(std::vector<double> a, int p) {
    double logdet = 0.0;
    if (invers2D(p, a.data(), &logdet) != 0) return 0.0;
    return logdet;
}

}  // namespace

// Reads the state left by Prepare and the entry steps and changes none of it. Indices i and j run
// over the entered variables in order of entry, which is also the row order of inverse_.
Tables CDiscrimEngine::DiscriminantTables() const {
    Tables tables;
    const int p = static_cast<int>(entered.size());
    const int G = GroupCount();
    const int D = Dimension();
    if (p == 0 || G == 0) return tables;
    const auto mean = [&](int g, int i) { return means_[static_cast<size_t>(g * D + entered[static_cast<size_t>(i)])]; };
    // Pooled within-group covariance: the cross products over N - G.
    const double pooled = std::max(total_ - G, 1);
    std::vector<double> sInv(inverse_);
    for (double& v : sInv) v *= pooled;
    std::vector<std::string> names;
    // entered holds positions among the candidates, and these in turn hold the variable numbers of
    // the data table.
    for (int i = 0; i < p; ++i) names.push_back(data_->GetVarName(problem_->candidates[static_cast<size_t>(entered[static_cast<size_t>(i)])]));

    // Classification functions S^-1 m(g) and -0.5 m(g)' S^-1 m(g).
    auto coefficients = std::make_unique<CResultTable>(G, p + 1);
    coefficients->title = "Coefficients";
    coefficients->NumberColLabels("Group");
    // Kept in double for the classification below; the table gets values rounded to float.
    std::vector<double> functions(static_cast<size_t>(G * (p + 1)));
    for (int g = 0; g < G; ++g) {
        // With one variable, S = 2 and a group mean of 4, c is 2 and the constant -0.5 * 2 * 4 =
        // -4. No term for group size is added, so the groups count as equally likely.
        double constant = 0.0;
        for (int i = 0; i < p; ++i) {
            double c = 0.0;
            for (int j = 0; j < p; ++j) c += sInv[static_cast<size_t>(i * p + j)] * mean(g, j);
            functions[static_cast<size_t>(g * (p + 1) + i)] = c;
            constant += c * mean(g, i);
            coefficients->SetAt(i, g, static_cast<float>(c));
        }
        functions[static_cast<size_t>(g * (p + 1) + p)] = -0.5 * constant;
        coefficients->SetAt(p, g, static_cast<float>(-0.5 * constant));
    }
    for (int i = 0; i < p; ++i) coefficients->SetRowLabel(i, names[static_cast<size_t>(i)]);
    coefficients->SetRowLabel(p, "Intersept");
    tables.push_back(std::move(coefficients));

    // Canonical analysis: between-group matrix relative to the within-group one.
    std::vector<float> between(static_cast<size_t>(p * p), 0.0f), within(static_cast<size_t>(p * p)), values(static_cast<size_t>(p));
    // Each deviation from the grand mean is weighted by the group's count, so an empty group adds
    // nothing.
    for (int g = 0; g < G; ++g)
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < p; ++j)
                between[static_cast<size_t>(i * p + j)] += static_cast<float>(
                    counts_[static_cast<size_t>(g)] * (mean(g, i) - grandMean_[static_cast<size_t>(entered[static_cast<size_t>(i)])]) *
                    (mean(g, j) - grandMean_[static_cast<size_t>(entered[static_cast<size_t>(j)])]));
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) within[static_cast<size_t>(i * p + j)] = static_cast<float>(Within(entered[static_cast<size_t>(i)], entered[static_cast<size_t>(j)]));
    // The weighted deviations of the group means add up to zero, so at most G - 1 directions
    // separate them: 3 groups and 4 variables give 2, a single group none.
    const int functionsCount = std::min(G - 1, p);
    auto canonical = std::make_unique<CResultTable>(1 + p, std::max(functionsCount, 0));
    canonical->title = "Can.Values";
    canonical->SetColLabel(0, "Can.Value");
    for (int i = 0; i < p; ++i) canonical->SetColLabel(1 + i, names[static_cast<size_t>(i)]);
    canonical->NumberRowLabels("Can.");
    // geneig2 leaves the eigenvectors in between, so the matrix is copied first for the Wilks
    // column.
    std::vector<float> between0 = between;
    if (functionsCount > 0 && geneig2(p, between.data(), within.data(), values.data()) == 0) {
        std::vector<float> vector(static_cast<size_t>(p));
        for (int k = 0; k < functionsCount; ++k) {
            // Vector k is column k, next to values[k]. If geneig2 fails, the table is still added,
            // which keeps the later tables at their places.
            for (int i = 0; i < p; ++i) vector[static_cast<size_t>(i)] = between[static_cast<size_t>(i * p + k)];
            norm(p, vector.data());
            canonical->SetAt(k, 0, values[static_cast<size_t>(k)]);
            for (int i = 0; i < p; ++i) canonical->SetAt(k, 1 + i, vector[static_cast<size_t>(i)]);
        }
    }
    tables.push_back(std::move(canonical));

    // Rao's V and Wilks' lambda after each entry.
    auto rao = std::make_unique<CResultTable>(2, p);
    rao->title = "RaoWillks";
    rao->SetColLabel(0, "Rao");
    rao->SetColLabel(1, "Wilks");
    for (int s = 1; s <= p; ++s) {
        // The variables are in order of entry, so the leading s by s block belongs to the first s
        // entries.
        std::vector<double> w(static_cast<size_t>(s * s)), t(static_cast<size_t>(s * s));
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < s; ++j) {
                w[static_cast<size_t>(i * s + j)] = within[static_cast<size_t>(i * p + j)];
                t[static_cast<size_t>(i * s + j)] = within[static_cast<size_t>(i * p + j)] + between0[static_cast<size_t>(i * p + j)];
            }
        // The criterion weights groups by n(g) / N and uses W^-1; N restores the counts and pooled
        // turns W^-1 into S^-1. With 60 cases, 3 groups and a criterion of 0.05 this is 57 * 60 *
        // 0.05 = 171.
        rao->SetAt(s - 1, 0, static_cast<float>(pooled * total_ * entryCriterion[static_cast<size_t>(s - 1)]));
        // Lambda is det W / det(W + B), taken through logarithms because determinants of large
        // cross products can overflow. It is near 1 when the groups hardly differ and falls as
        // they separate.
        rao->SetAt(s - 1, 1, static_cast<float>(std::exp(LogDeterminant(w, s) - LogDeterminant(t, s))));
        rao->SetRowLabel(s - 1, names[static_cast<size_t>(s - 1)]);
    }
    tables.push_back(std::move(rao));

    // Cases by true and assigned group.
    auto missClass = std::make_unique<CResultTable>(G, G);
    missClass->title = "MissClass";
    missClass->NumberColLabels("Group");
    missClass->NumberRowLabels("Group");
    std::vector<double> x;
    // The checks are those of Prepare, so the cells add up to CaseCount(). The functions are tried
    // on the same cases they were built from.
    for (int c = 0; c < data_->GetCaseCount(); ++c) {
        if (!data_->IsCaseSelected(c)) continue;
        const int g = GroupOf(c);
        if (g < 0 || !ReadCase(c, x)) continue;
        int assigned = 0;
        double best = 0.0;
        for (int h = 0; h < G; ++h) {
            double score = functions[static_cast<size_t>(h * (p + 1) + p)];
            for (int i = 0; i < p; ++i) score += functions[static_cast<size_t>(h * (p + 1) + i)] * x[static_cast<size_t>(entered[static_cast<size_t>(i)])];
            // The first score is accepted even when negative, and a tie keeps the lower group.
            // With scores 2x - 4 and 0.5x - 0.25, x = 3 gives 2 against 1.25 and goes to the
            // first.
            if (h == 0 || score > best) best = score, assigned = h;
        }
        missClass->SetAt(g, assigned, missClass->GetAt(g, assigned) + 1.0f);
    }
    tables.push_back(std::move(missClass));

    // Mahalanobis distances between the group means.
    auto distances = std::make_unique<CResultTable>(G, G);
    distances->title = "DISTANCES";
    distances->NumberColLabels("Group");
    distances->NumberRowLabels("Group");
    for (int g = 0; g < G; ++g)
        for (int h = 0; h < G; ++h) {
            double q = 0.0;
            for (int i = 0; i < p; ++i)
                for (int j = 0; j < p; ++j)
                    q += (mean(g, i) - mean(h, i)) * sInv[static_cast<size_t>(i * p + j)] * (mean(g, j) - mean(h, j));
            // Means of 4 and 1 with S = 2 give q = 3 * 0.5 * 3 = 4.5, a distance of about 2.12.
            // The floor catches a q that rounding pushed just below zero.
            distances->SetAt(g, h, static_cast<float>(std::sqrt(std::max(q, 0.0))));
        }
    tables.push_back(std::move(distances));
    return tables;
}

Tables CDiscrimEngine::RegressionTables() const {
    Tables tables;
    const int p = static_cast<int>(entered.size());
    const int D = Dimension();
    const int y = D - 1;
    if (p == 0 || total_ == 0) return tables;
    // The slopes are W^-1 times the cross products with the dependent variable, which sits at the
    // last position.
    std::vector<double> b(static_cast<size_t>(p), 0.0);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) b[static_cast<size_t>(i)] += inverse_[static_cast<size_t>(i * p + j)] * Within(entered[static_cast<size_t>(j)], y);
    // The fitted plane passes through the means, so the intercept is the mean of y less each slope
    // times its predictor's mean.
    double explained = 0.0, intercept = grandMean_[static_cast<size_t>(y)];
    for (int i = 0; i < p; ++i) {
        explained += b[static_cast<size_t>(i)] * Within(entered[static_cast<size_t>(i)], y);
        intercept -= b[static_cast<size_t>(i)] * grandMean_[static_cast<size_t>(entered[static_cast<size_t>(i)])];
    }
    const double totalSquares = Within(y, y);
    // The slopes and the intercept use up p + 1 degrees of freedom: 60 cases and 3 predictors
    // leave 56. With none left s2 is 0; the floor absorbs rounding when the fit is exact.
    const int dof = total_ - p - 1;
    const double s2 = dof > 0 ? std::max(totalSquares - explained, 0.0) / dof : 0.0;

    auto coefficients = std::make_unique<CResultTable>(4, p + 1);
    coefficients->title = "Coefficients";
    const char* columns[4] = {"Coefficient", "Std.Dev.", "T-value", "P-value"};
    for (int c = 0; c < 4; ++c) coefficients->SetColLabel(c, columns[c]);
    // A zero standard error, which also results when no degrees of freedom are left, gives t = 0
    // and P = 1 instead of a division by zero.
    const auto fill = [&](int row, double value, double se) {
        const double t = se > 0.0 ? value / se : 0.0;
        float probability = 1.0f;
        if (dof >= 1 && se > 0.0) {
            int32_t code = 0;
            MDTD(t, dof, &probability, &code);
        }
        coefficients->SetAt(row, 0, static_cast<float>(value));
        coefficients->SetAt(row, 1, static_cast<float>(se));
        coefficients->SetAt(row, 2, static_cast<float>(t));
        coefficients->SetAt(row, 3, probability);
    };
    std::vector<float> inverseF(inverse_.begin(), inverse_.end()), meansF(static_cast<size_t>(p));
    for (int i = 0; i < p; ++i) {
        const int var = problem_->candidates[static_cast<size_t>(entered[static_cast<size_t>(i)])];
        coefficients->SetRowLabel(i, data_->GetVarName(var));
        fill(i, b[static_cast<size_t>(i)], std::sqrt(inverse_[static_cast<size_t>(i * p + i)] * s2));
        meansF[static_cast<size_t>(i)] = static_cast<float>(grandMean_[static_cast<size_t>(entered[static_cast<size_t>(i)])]);
    }
    // Adds the variance of the mean of y, s2 / N, to that of the slopes carried back from the
    // means to zero. It needs meansF complete, so it follows the loop.
    fill(p, intercept, std::sqrt(s2 * (1.0 / total_ + quadr(p, inverseF.data(), meansF.data()))));
    coefficients->SetRowLabel(p, "Intersept");
    tables.push_back(std::move(coefficients));

    // A constant dependent variable has nothing to explain and gets 0.
    const double r2 = totalSquares > 0.0 ? explained / totalSquares : 0.0;
    tables.push_back(AnovaTable("ANOVA", total_, p, r2, totalSquares / total_));

    // The same from the residuals of every case the fitted equation can be applied to.
    std::vector<double> ys, residuals;
    // These cases can outnumber CaseCount(): Prepare drops a case for a missing value in any
    // candidate, while here the dependent and the entered variables decide.
    for (int c = 0; c < data_->GetCaseCount(); ++c) {
        if (!data_->IsCaseSelected(c)) continue;
        const double observed = data_->GetValue(problem_->dependent, c);
        if (!IsValidValue(observed)) continue;
        double predicted = intercept;
        bool usable = true;
        // Stops at the first missing value; the half-built prediction is dropped with the case.
        for (int i = 0; i < p && usable; ++i) {
            const double v = data_->GetValue(problem_->candidates[static_cast<size_t>(entered[static_cast<size_t>(i)])], c);
            usable = IsValidValue(v);
            predicted += b[static_cast<size_t>(i)] * v;
        }
        if (!usable) continue;
        ys.push_back(observed);
        residuals.push_back(observed - predicted);
    }
    double meanY = 0.0;
    for (double v : ys) meanY += v;
    // Uses the mean of these cases, which can differ from the one Prepare found.
    meanY = ys.empty() ? 0.0 : meanY / static_cast<double>(ys.size());
    double sst = 0.0, sse = 0.0;
    for (size_t k = 0; k < ys.size(); ++k) sst += (ys[k] - meanY) * (ys[k] - meanY), sse += residuals[k] * residuals[k];
    const int m = static_cast<int>(ys.size());
    // Sums of 2 and 10 give 1 - 0.2 = 0.8. On cases that were not in the fit sse can exceed sst,
    // say 12 against 10, and the floor turns -0.2 into 0.
    tables.push_back(AnovaTable("EXAM_ANOVA", m, p, sst > 0.0 ? std::max(0.0, 1.0 - sse / sst) : 0.0, m > 0 ? sst / m : 0.0));
    return tables;
}

}  // namespace korva::ksv

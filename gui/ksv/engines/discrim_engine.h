// Discriminant analysis of groups given by a grouping variable, and linear regression of a
// dependent variable, over the variables of a data table; predictors enter by forward
// selection on a Mahalanobis-type criterion. Results are result tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/ksv/engines/engine_host.h"
#include "gui/shared/result_table.h"

namespace korva::ksv {

// What the engine reads of the data table: counts, names, values (1e36 or more is missing)
// and the table's case filter.
class CaseTableView {
public:
    virtual ~CaseTableView() = default;
    virtual int GetVarCount() const = 0;
    virtual int GetCaseCount() const = 0;
    virtual std::string GetVarName(int var) const = 0;
    virtual double GetValue(int var, int caseIndex) const = 0;
    virtual bool IsCaseSelected(int caseIndex) const = 0;
};

struct DiscrimProblem {
    int kind = -1;    // -1 undefined, 0 discriminant analysis, 1 regression
    int method = 0;   // 0 every candidate in order, 1 stepwise
    std::vector<int> candidates;
    int dependent = -1;           // regression
    int groupVariable = -1;       // discriminant analysis
    std::vector<double> groupCodes;
};

inline constexpr const char* kProblemNotDefined = " Problem is not defined";

class CDiscrimEngine {
public:
    CDiscrimEngine(const CaseTableView& data, const DiscrimProblem& problem, EngineHost& host);

    int kind = -1;
    int method = 0;
    float tolerance = 1e-5f;
    float criterion = 0.0f;
    float minGain = 0.01f;
    std::vector<int> entered;           // candidate positions, in order of entry
    std::vector<unsigned char> excluded;
    std::vector<float> entryCriterion;  // the criterion after each entry

    // Reads the cases and accumulates the group statistics; false when no case is usable.
    bool Prepare();
    // Criterion with candidate v added to the entered set, or -10 when v adds too little.
    double Score(int v) const;
    // One entry step; false when no candidate enters.
    bool EnterStep();
    // The entered variable whose removal loses least leaves when the loss is at most minGain.
    bool RemoveStep();
    // Entry steps until none enters.
    void Select();

    // Result tables of the entered set (none when it is empty).
    std::vector<std::unique_ptr<korva::gui::CResultTable>> DiscriminantTables() const;
    std::vector<std::unique_ptr<korva::gui::CResultTable>> RegressionTables() const;

    int GroupCount() const { return static_cast<int>(counts_.size()); }
    int CaseCount() const { return total_; }

private:
    int Dimension() const;  // candidates, and the dependent variable for regression
    double Within(int a, int b) const { return within_[static_cast<size_t>(a) * Dimension() + b]; }
    // Inverse of the within matrix over the listed positions; false when singular.
    bool InverseOver(const std::vector<int>& set, std::vector<double>& inverse) const;
    double CriterionOver(const std::vector<int>& set, const std::vector<double>& inverse) const;
    // The group of a case (-1 none) and whether all its values of the positions are valid.
    int GroupOf(int caseIndex) const;
    bool ReadCase(int caseIndex, std::vector<double>& x) const;

    const CaseTableView* data_;
    const DiscrimProblem* problem_;
    EngineHost* host_;
    std::vector<int> counts_;               // per group
    std::vector<double> means_;             // per group x Dimension
    std::vector<double> grandMean_;
    std::vector<double> within_;            // Dimension x Dimension cross products
    std::vector<double> inverse_;           // of the entered block
    int total_ = 0;
};

// The tables of the problem: for discriminant analysis the coefficients, canonical values, Rao
// and Wilks table, classification table and distances; for regression the coefficients and the
// two analysis-of-variance tables. None for an undefined problem (the host shows
// " Problem is not defined") or when no variable enters.
std::vector<std::unique_ptr<korva::gui::CResultTable>> RunDiscrimEngine(const CaseTableView& data,
                                                                        const DiscrimProblem& problem,
                                                                        EngineHost& host);

}  // namespace korva::ksv

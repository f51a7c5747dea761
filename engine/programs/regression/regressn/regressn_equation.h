// One regression in progress: its matrix as it is swept, the statuses that say which positions
// are in the equation, the scales and means of its positions and the equation's coefficients
// as the results and the residual pass use them. Shared by the driver, the stepwise methods and
// the residual pass of REGRESSN.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/regression/regressn/regressn_state.h"
#include "engine/programs/regression/regressn/regressn_stats.h"

namespace korva::regressn {

struct Equation {
    const Regression* r = nullptr;
    int32_t number = 0;  // of the regression in the run, from 1
    int32_t n = 0;       // list length
    int32_t y = 0;       // dependent position
    Packed a;
    std::vector<int16_t> status;
    std::vector<double> scales, means;
    double df = 0;
    double det = 1;
    double se = 0;
    std::vector<int32_t> terms;  // positions in the equation, list order
    FitSummary fit;              // of the latest printed equation
    bool left_out = false;       // the equation asked for was not given (its error said)

    // Master index (from 0) and variable number of position p.
    int32_t master_index(int32_t p) const { return r->variables[size_t(p)] - 1; }
    double at(int32_t i, int32_t j) const;
    double& at(int32_t i, int32_t j);
};

// Sweeps positions first..last (from 0) of e.a as the sweep of a regression does: one position,
// or in turn the qualifying position (status not 0 and not below g) with the largest diagonal;
// g < 0 removes. Statuses change sign as positions enter and leave; det takes each pivot.
// False when first > last or a pivot is not above 1e-15.
bool REGSWP(std::vector<double>& a, int32_t first, int32_t last, int32_t n,
            std::vector<int16_t>& status, int32_t g, double& det);

// Loads the regression's correlations (or normalised raw cross-products through the origin).
// False after message 3937 (a correlation above 1).
bool load_matrix(const RegressnRun& s, Equation& e);

// 1 (fixed layout) when a diagonal element of the swept matrix exceeds 10000 in magnitude.
int32_t inverse_print_mode(const Equation& e);

// Results of the current equation, without printing.
FitSummary fit_of(const RegressnRun& s, const Equation& e);

// Results of the current equation: message 3940 and a line per predictor; keeps e.fit.
void REGPRT(const RegressnRun& s, Equation& e);

// The equation list rebuilt from the statuses: the predictors swept in, in list order.
void collect_terms(Equation& e);

// Forward or backward stepping; false when it failed (message printed).
bool REGSTP(RegressnRun& s, Equation& e);

// The residual pass of the final equation; false when the residual dataset asked for was not
// written whole (message 3911 or 3912).
bool REGRSD(const RegressnRun& s, const Equation& e, Workspace& W);

// Identifier text of variable number in 5 columns, and its name as held per master entry.
std::string identifier_of(int32_t number);

}  // namespace korva::regressn

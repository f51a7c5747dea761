// The second fitting route of the trend curves: six models of their own fitted by minimising
// the mean squared (or absolute) error with the direction-set optimiser on times rescaled to
// [0, 1], the parameters then rescaled to the given times.
#pragma once

#include "gui/ksv/engines/engine_host.h"

namespace korva::ksv {

// Parameters per model: 0 A t + B; 1 C + exp(A t + B); 2 A t^2 + B t + C; 3 C + A ln(t + B);
// 4 A / (1 + exp(B - C t)); 5 (A t + B)^C + D.
int CurveParamCount(int model);
// The value of a model at t; overflow gives 1.5e37.
double CurveValue(int model, const double* params, double t);

struct CurveFitRequest {
    int model = 0;
    const double* times = nullptr;
    const double* values = nullptr;  // 1e36 or more is missing
    int count = 0;
    int extra = 0;  // forecast points at the last time + 1, + 2, ...
    bool absoluteError = false;
    bool startGiven = false;  // params holds the start (in the given times)
    int maxIter = 30;
    double tol = 1e-7;
};

// 0, with params (CurveParamCount values) and fitted (count + extra values) written; -1 after
// "Initialization error" (too narrow a time or value range, too few valid pairs).
int FitCurve(const CurveFitRequest& request, double* params, double* fitted, EngineHost& host);

}  // namespace korva::ksv

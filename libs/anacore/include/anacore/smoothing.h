/* Nonparametric smoothing of (x, y) points: the least-squares line and three smoothers over a
   window of k neighbours on each side in x order (local linear regression, local mean, local
   median), each with a goodness of fit. */
#ifndef ANACORE_SMOOTHING_H
#define ANACORE_SMOOTHING_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* The most points FunregIn (and so every smoother above it) takes. */
#define ANACORE_SMOOTHING_MAX_POINTS 16000

/* 1 selects a smoother. */
typedef struct SmootherSelection {
    int32_t localLinear;
    int32_t localMean;
    int32_t localMedian;
} SmootherSelection;

/* The least-squares line of y on x. */
typedef struct RegressionLine {
    float slope;
    float intercept;
    float r2;
} RegressionLine;

/* Core on n points: y by case, x ascending, order[i] the case of sorted position i. global 1
   fills line; smooth >= 1 fills one block of n fits (by case) per selected smoother, packed in
   the order linear, mean, median; ownPoint 0 leaves each point out of its own linear and mean
   fit. goodness (3 floats, one per smoother) gets 1 - MSE / var(y). Returns goodness[0], or -10
   for n outside 1 .. 16000, a work array that cannot be allocated, or a fit that leaves its
   point out of a window holding only that point (fewer than four points). */
ANACORE_API double ANACORE_CALL FunregIn(int32_t n, const float* y, const float* x, int32_t k,
                                         int32_t unused1, int32_t unused2, const int32_t* order,
                                         float* fits, RegressionLine* line, int32_t ownPoint,
                                         int32_t global, int32_t smooth,
                                         const SmootherSelection* sel, float* goodness);

/* Front end on 16-bit positions: curves gets one block of n positions per selected smoother (at
   most nCurves blocks) by sorted position, each the last of reps jittered replicates (jitter
   times the standard deviations). goodness gets one adjusted value per curve. Returns
   goodness[0], 0 when all y are equal (flat curves at the mean), -10 on failure. */
ANACORE_API double ANACORE_CALL pvreg2(int32_t n, const int16_t* y, const int16_t* x, int32_t k,
                                       double unused1, const int32_t* order, int16_t* curves,
                                       RegressionLine* line, int32_t unused2, int32_t global,
                                       int32_t nCurves, const SmootherSelection* sel,
                                       float* goodness, int32_t reps, double jitter);

/* Float front end: curves by case, the running mean of reps jittered replicates read back at
   the given x through ace_est; ownPoint as in FunregIn (1 when k < 2). Returns goodness[0], 0
   with no curves or all y equal, -10 on failure. */
ANACORE_API double ANACORE_CALL funreg2(int32_t n, const float* y, const float* x, int32_t k,
                                        double unused1, const int32_t* order, float* curves,
                                        RegressionLine* line, int32_t ownPoint, int32_t global,
                                        int32_t nCurves, const SmootherSelection* sel,
                                        float* goodness, int32_t reps, double jitter);

/* Scatter-cell entry: the points whose x and y positions are >= 0 and whose mask byte (when
   mask is given) is not 0, counted into *count, sorted by x into sortedX, smoothed by pvreg2
   without jitter. Returns pvreg2's result, or -10. */
ANACORE_API double ANACORE_CALL LineEstimation(int32_t n, int32_t* count, const int16_t* xs,
                                               const int16_t* ys, const unsigned char* mask,
                                               int32_t k, float unused1, int16_t* sortedX,
                                               int16_t* curves, int32_t nCurves, int32_t global,
                                               const SmootherSelection* sel, float* goodness,
                                               RegressionLine* line, int32_t reps, double unused2);

ANACORE_END_DECLS

#endif

/* A client of libanacore32.so as a program outside the system builds one: the public header,
 * the shared library and nothing else. Each check compares a result with R's, on R's own data
 * sets (testdata/client.R writes client_ref.h), or with the rule its header states.
 * Usage: anacore32_client  (prints one line per failed check; exit status 1 when any failed)
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "anacore32.h"
#include "client_ref.h"

#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

static int checks, failures;

static void expect(int ok, const char* what, const char* label, double got, double want) {
    ++checks;
    if (ok) return;
    ++failures;
    printf("FAIL %s [%s]: got %.9g, want %.9g\n", what, label, got, want);
}

static void expect_near(const char* what, const char* label, double got, double want, double rel) {
    const double allowed = rel * (fabs(want) > 1 ? fabs(want) : 1);
    expect(fabs(got - want) <= allowed, what, label, got, want);
}

static void expect_int(const char* what, const char* label, long got, long want) {
    expect(got == want, what, label, (double)got, (double)want);
}

static void to_floats(const double* from, int n, float* to) {
    for (int i = 0; i < n; ++i) to[i] = (float)from[i];
}

/* invers: inverses of good and nearly singular matrices against R's solve() of the matrix with
 * the ridge the header states, and how far that ridge moves them from solve() of the matrix
 * itself; singular and indefinite ones refused with -1 and a log-determinant of 0. */
static void check_inverse(void) {
    static const struct {
        const char* label;
        int n;
        const double* matrix;
        const double* ridged; /* NULL: refused */
        const double* logdet;
        const double* upper;  /* solve() without the ridge */
        const double* move;   /* 1 - ridged / solve() at element (1, 1) */
        double rel;
    } cases[] = {
        {"good 2x2", 2, kInvGood2Matrix, kInvGood2Ridged, kInvGood2RidgedLogDet, kInvGood2Upper,
         NULL, 1e-6},
        {"mtcars mpg, wt, hp", 3, kInvCars3Matrix, kInvCars3Ridged, kInvCars3RidgedLogDet,
         kInvCars3Upper, NULL, 1e-5},
        {"r = 0.999", 2, kInvNear2Matrix, kInvNear2Ridged, kInvNear2RidgedLogDet, kInvNear2Upper,
         kInvNear2RidgeMove, 1e-5},
        {"r = 0.9999", 2, kInvNear4Matrix, kInvNear4Ridged, kInvNear4RidgedLogDet, kInvNear4Upper,
         kInvNear4RidgeMove, 1e-4},
        {"r = 0.9995, scales 10 and 20", 2, kInvNearScaledMatrix, kInvNearScaledRidged,
         kInvNearScaledRidgedLogDet, kInvNearScaledUpper, kInvNearScaledRidgeMove, 1e-5},
        {"singular [[1,2],[2,4]]", 2, kSingular2, NULL, NULL, NULL, NULL, 0},
        {"mtcars mpg, wt, mpg - 3 wt", 3, kSingularCars3, NULL, NULL, NULL, NULL, 0},
        {"x3 = x1 - x2, r12 = 0.99", 3, kSingularSteep3, NULL, NULL, NULL, NULL, 0},
    };
    for (int c = 0; c < COUNT(cases); ++c) {
        const int n = cases[c].n;
        float a[9];
        to_floats(cases[c].matrix, n * n, a);
        float logdet = 99;
        const int rc = invers(n, a, &logdet);
        expect_int("invers result", cases[c].label, rc, cases[c].ridged ? 0 : -1);
        if (!cases[c].ridged) {
            expect_near("invers logdet when refused", cases[c].label, logdet, 0, 0);
            continue;
        }
        for (int i = 0, k = 0; i < n; ++i)
            for (int j = i; j < n; ++j, ++k)
                expect_near("invers element", cases[c].label, a[i * n + j], cases[c].ridged[k],
                            cases[c].rel);
        expect_near("invers logdet", cases[c].label, logdet, cases[c].logdet[0], cases[c].rel);
        /* The header's figures: 0.095 % at r = 0.999, 0.94 % at 0.9999; well-conditioned
           matrices stay within 1e-5 of solve(). */
        const double move = 1 - a[0] / cases[c].upper[0];
        if (cases[c].move)
            expect_near("ridge's move from solve()", cases[c].label, move / cases[c].move[0], 1,
                        0.02);
        else
            expect(fabs(move) < 1e-5, "ridge's move from solve()", cases[c].label, move, 0);
    }
    expect(fabs(kInvNear2RidgeMove[0] - 0.00095) < 5e-6, "ridge's move, header's figure",
           "r = 0.999", kInvNear2RidgeMove[0], 0.00095);
    expect(fabs(kInvNear4RidgeMove[0] - 0.0094) < 5e-5, "ridge's move, header's figure",
           "r = 0.9999", kInvNear4RidgeMove[0], 0.0094);
    /* invers2D: the same rules in double precision. */
    double cars[9], dependent[9], dlogdet = 0;
    memcpy(cars, kInvCars3DoubleMatrix, sizeof cars);
    memcpy(dependent, kSingularCars3Double, sizeof dependent);
    expect_int("invers2D result", "mtcars mpg, wt, hp", invers2D(3, cars, &dlogdet), 0);
    for (int i = 0, k = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j, ++k)
            expect_near("invers2D element", "mtcars mpg, wt, hp", cars[i * 3 + j],
                        kInvCars3DoubleUpper[k], 1e-12);
    expect_int("invers2D result", "mtcars mpg, wt, mpg - 3 wt", invers2D(3, dependent, &dlogdet),
               -1);
    /* 0.1 is not a double: the rows are dependent but for the rounding. */
    double tenths[] = {0.1, 0.3, 0.3, 0.9};
    expect_int("invers2D result", "[[0.1,0.3],[0.3,0.9]]", invers2D(2, tenths, &dlogdet), -1);

    float indefinite[] = {1, 2, 2, 1};
    float logdet = 0;
    expect_int("invers result", "indefinite", invers(2, indefinite, &logdet), -1);
    /* A zero diagonal keeps the pivot of the ridge: (0) inverts to 1e18. */
    float zero[] = {0};
    expect_int("invers result", "(0)", invers(1, zero, &logdet), 0);
    expect_near("invers element", "(0)", zero[0], 1e18, 1e-5);
}

/* MedQuart on ascending values: the quartiles at the 1-based positions n/4 + 1 and 3n/4. */
static void check_quartiles(void) {
    const double* row = kQuartRows;
    const double* values = kQuartValues;
    for (int r = 0; r < COUNT(kQuartRows) / 4; ++r, row += 4) {
        const int n = (int)row[0];
        float x[80];
        to_floats(values, n, x);
        values += n;
        float med, q1, q3;
        char label[32];
        snprintf(label, sizeof label, "n = %d", n);
        MedQuart(n, x, &med, &q1, &q3);
        expect_near("MedQuart median", label, med, row[1], 1e-6);
        expect_near("MedQuart q1", label, q1, row[2], 1e-6);
        expect_near("MedQuart q3", label, q3, row[3], 1e-6);
        /* mtcars' mpg: neither of R's nearest rules. */
        if (n == 32) {
            expect(q1 != (float)kMpgType1[0] && q1 != (float)kMpgType7[0], "MedQuart q1",
                   "not R's type 1 or 7", q1, kMpgType1[0]);
        }
    }
}

enum { kRecord = 16 };

static void expect_slots(const char* label, const float* rec, const double* want) {
    static const int slots[] = {0, 3, 7, 9, 10, 11, 12};
    static const char* names[] = {"mean",           "sd (divisor n)", "quartile range", "5 % point",
                                  "lower quartile", "upper quartile", "95 % point"};
    for (int s = 0; s < COUNT(slots); ++s)
        expect_near(names[s], label, rec[slots[s]], want[s], 1e-6);
}

/* pvsurvo5 and WinSurvo: the slots whose rules the header states, and the empty record. */
static void check_summaries(void) {
    enum { kVars = 3, kCases = 32 };
    float data[kVars * kCases];
    to_floats(kCars, kVars * kCases, data);
    const int32_t numbers[kVars] = {7, 8, 9};
    float means[kVars], sds[kVars], maxima[kVars], minima[kVars];
    float records[kVars * kRecord];
    static const char* labels[kVars] = {"pvsurvo5 mpg", "pvsurvo5 hp", "pvsurvo5 wt"};
    expect_int("pvsurvo5 result", "mtcars",
               pvsurvo5(kVars, kCases, data, numbers, 0, 0, 0, means, sds, maxima, minima, 1,
                        kRecord, records, 0),
               1);
    for (int v = 0; v < kVars; ++v) {
        expect_slots(labels[v], records + v * kRecord, kCarsSlots + 7 * v);
        expect_near("returned sd", labels[v], sds[v], kCarsSlots[7 * v + 1], 1e-6);
    }

    float twenty[20];
    to_floats(kTwenty, 20, twenty);
    float mean, sd, max, min;
    const int32_t number = 1;
    pvsurvo5(1, 20, twenty, &number, 0, 0, 0, &mean, &sd, &max, &min, 1, kRecord, records, 0);
    expect_slots("20 values: 5 % point past R's type 1", records, kTwentySlots);
    expect(records[9] != (float)kTwentyType1[0], "5 % point", "differs from type 1", records[9],
           kTwentyType1[0]);

    /* No value taken (every value missing under mode 2; mode 3 takes none): zeros, the
       variable's number in the last slot, the moments arrays untouched. */
    const float missing[4] = {1e36f, -1e36f, 2e36f, 1e37f};
    const float four[4] = {1, 2, 3, 4};
    const struct {
        const char* label;
        const float* values;
        int mode;
    } empty[] = {{"all missing, mode 2", missing, 2}, {"mode 3", four, 3}};
    for (int e = 0; e < COUNT(empty); ++e) {
        mean = sd = max = min = -7;
        expect_int("pvsurvo5 result", empty[e].label,
                   pvsurvo5(1, 4, empty[e].values, &number, empty[e].mode, 0, 0, &mean, &sd, &max,
                            &min, 1, kRecord, records, 0),
                   1);
        int zeros = 1;
        for (int s = 0; s < kRecord - 1; ++s) zeros = zeros && records[s] == 0;
        int32_t stored;
        memcpy(&stored, &records[kRecord - 1], sizeof stored);
        expect(zeros, "record of zeros", empty[e].label, 0, 0);
        expect_int("variable number in the last slot", empty[e].label, stored, number);
        expect(mean == -7 && sd == -7 && max == -7 && min == -7, "moments untouched",
               empty[e].label, mean, -7);
    }

    /* WinSurvo on the mpg column with one value missing: counted, and left out. */
    float mpg[kCases + 1];
    for (int i = 0; i < kCases; ++i) mpg[i] = data[i * kVars];
    mpg[kCases] = 1e36f;
    const float* cols[1] = {mpg};
    const int32_t idx[1] = {0};
    expect_int("WinSurvo result", "mpg",
               WinSurvo(1, kCases + 1, 1, NULL, 0, idx, NULL, cols, 0, 2, 0, kRecord, records, 0),
               1);
    expect_slots("WinSurvo mpg", records, kCarsSlots);
    expect_near("WinSurvo missing count", "mpg", records[kRecord - 1], 1, 0);
}

/* mdchi inverts the chi-square distribution to float precision and better. */
static void check_chi_quantile(void) {
    for (int r = 0; r < COUNT(kChiRows); r += 3) {
        char label[48];
        snprintf(label, sizeof label, "p %g, df %g", kChiRows[r], kChiRows[r + 1]);
        int16_t code = -1;
        const double x = mdchi(kChiRows[r], kChiRows[r + 1], &code);
        expect_int("mdchi code", label, code, 0);
        expect(fabs(x - kChiRows[r + 2]) <= 1e-9 * kChiRows[r + 2], "mdchi", label, x,
               kChiRows[r + 2]);
    }
}

static void to_series(const double* from, int n, float* to) {
    for (int i = 0; i < n; ++i) to[i] = from[i] >= 1e36 ? 1e36f : (float)from[i];
}

/* MyCrossCorr with gaps: R's sums over the pairs valid at each lag, over the count at lag 0. */
static void check_correlations(void) {
    enum { kDays = 153, kLags = 3 };
    float ozone[kDays], solar[kDays], r[kLags + 1], pacf[kLags];
    to_series(kOzone, kDays, ozone);
    to_series(kSolar, kDays, solar);
    expect_int("MyCrossCorr result", "Ozone",
               MyCrossCorr(ozone, ozone, kDays, kLags, r, pacf, 0, 0, 0), 0);
    for (int k = 0; k <= kLags; ++k) expect_near("acf", "Ozone", r[k], kOzoneAcf[k], 1e-5);
    expect(fabs(r[1] - kOzoneAcfNaPass[1]) > 0.05, "acf lag 1", "differs from acf(na.pass)", r[1],
           kOzoneAcfNaPass[1]);
    expect_int("MyCrossCorr result", "Ozone, Solar.R",
               MyCrossCorr(ozone, solar, kDays, kLags, r, NULL, 0, 0, 0), 0);
    for (int k = 0; k <= kLags; ++k)
        expect_near("ccf", "Ozone, Solar.R", r[k], kOzoneSolarCcf[k], 1e-5);
}

/* gtnor on k classes: chi-square on k - 2 degrees of freedom. */
static void check_normality(void) {
    enum { kYears = 70, kClasses = 7 };
    float scores[kYears], observed[kClasses];
    to_floats(kPrecipScores, kYears, scores);
    double result[3];
    expect_int("gtnor code", "precip", gtnor(scores, kYears, kClasses, result, observed, NULL), 0);
    for (int c = 0; c < kClasses; ++c)
        expect_near("gtnor class count", "precip", observed[c], kPrecipClasses[c], 0);
    for (int i = 0; i < 3; ++i)
        expect_near("gtnor result", "precip", result[i], kPrecipTest[i], 1e-6);
}

/* FillAnova: the eight cells, and nothing past them however many rows the table has. */
static void check_fit_table(void) {
    float out[10];
    for (int i = 0; i < 10; ++i) out[i] = -9;
    expect_int("FillAnova result", "lm(mpg ~ wt + hp)",
               FillAnova((int32_t)kFitInput[0], (int32_t)kFitInput[1], kFitInput[2], kFitInput[3],
                         out, 10),
               0);
    for (int i = 0; i < 8; ++i)
        expect_near("FillAnova cell", "lm(mpg ~ wt + hp)", out[i], kFitTable[i], 1e-5);
    expect(out[5] != (float)kFitAdjR2[0], "adjusted R2", "not adj.r.squared", out[5], kFitAdjR2[0]);
    expect(out[8] == -9 && out[9] == -9, "cells past the eighth", "untouched", out[8], -9);
    /* A fit worse than the mean: F below 0 has the whole upper tail. */
    expect_int("FillAnova result", "R2 below 0", FillAnova(32, 2, -0.1, 1, out, 8), 130);
    expect_near("FillAnova p-value", "R2 below 0", out[7], 1, 0);
}

/* Sorting an array with NaN: it ends, stays in the array, and every value keeps its companion;
   without NaN the order is ascending. */
static void check_sort_with_nan(void) {
    enum { kN = 500 };
    static float x[kN], original[kN];
    static int32_t comp[kN];
    unsigned seed = 12345;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < kN; ++i) {
            seed = seed * 1103515245u + 12345u;
            original[i] =
                (seed >> 16) % 10 < (unsigned)(round % 3) ? NAN : (float)((seed >> 8) % 97);
            x[i] = original[i];
            comp[i] = i;
        }
        vsrtr(x, kN, comp);
        int kept = 1, ascending = 1, nans = 0;
        static unsigned char seen[kN];
        memset(seen, 0, sizeof seen);
        for (int i = 0; i < kN; ++i) {
            if (comp[i] < 0 || comp[i] >= kN || seen[comp[i]]) {
                kept = 0;
                break;
            }
            seen[comp[i]] = 1;
            const float was = original[comp[i]];
            kept = kept && (isnan(x[i]) ? isnan(was) : x[i] == was);
            nans += isnan(x[i]) != 0;
            if (i > 0) ascending = ascending && x[i - 1] <= x[i];
        }
        char label[32];
        snprintf(label, sizeof label, "round %d", round);
        expect(kept, "values keep their companions", label, 0, 0);
        if (nans == 0) expect(ascending, "ascending without NaN", label, 0, 0);
    }
}

/* Checks a transformed series against R's: where R has a value (not 1e36) it is the call's;
 * where R has none, at either end, the call repeats the nearest position R has. */
static void expect_series(const char* what, const char* label, const float* got,
                          const double* want, int n) {
    int first = 0, last = n - 1;
    while (first < n && want[first] >= 1e36) ++first;
    while (last > first && want[last] >= 1e36) --last;
    for (int i = 0; i < n; ++i) {
        const double w = want[i < first ? first : i > last ? last : i];
        char position[64];
        snprintf(position, sizeof position, "%s, position %d", label, i);
        expect_near(what, position, got[i], w, 1e-6);
    }
}

/* MA_TRANSFORM and PairOper on x = 1, 4, ..., 100: every mean whose window lies in the series is
 * R's filter(), and the positions outside the range a call names stay as its header says. */
static void check_series(void) {
    enum { kN = 10 };
    float x[kN], out[kN + 1];
    to_floats(kSquares, kN, x);
    static const struct {
        const char* label;
        int w, centred;
        const double* want;
    } means[] = {{"centred over 3", 2, 1, kCentred3},
                 {"centred over 5", 3, 1, kCentred5},
                 {"centred over 1", 1, 1, kSquares},
                 {"trailing 3", 3, 0, kTrailing3},
                 {"trailing 20, longer than the series", 20, 0, kRunningMeans}};
    for (int c = 0; c < COUNT(means); ++c) {
        out[kN] = -7;
        expect_int("MA_TRANSFORM result", means[c].label,
                   MA_TRANSFORM(kN, x, out, means[c].w, means[c].centred), kN);
        /* A trailing window's front, where R has NA, holds the running means. */
        if (means[c].centred)
            expect_series("MA_TRANSFORM", means[c].label, out, means[c].want, kN);
        else
            for (int i = 0; i < kN; ++i)
                expect_near("MA_TRANSFORM", means[c].label, out[i],
                            means[c].want[i] >= 1e36 ? kRunningMeans[i] : means[c].want[i], 1e-6);
        expect(out[kN] == -7, "MA_TRANSFORM past n", means[c].label, out[kN], -7);
    }
    /* A centred window of 2w - 1 = 11 values does not fit 10: 0, and out untouched. */
    for (int i = 0; i < kN; ++i) out[i] = -7;
    expect_int("MA_TRANSFORM result", "centred over 11", MA_TRANSFORM(kN, x, out, 6, 1), 0);
    expect(out[0] == -7 && out[kN - 1] == -7, "MA_TRANSFORM refused", "out untouched", out[0], -7);

    /* PairOper from start 2 to end 10: the front takes x[2]'s result; past end nothing moves. */
    float y[8];
    for (int i = 0; i < 8; ++i) y[i] = (float)(i + 1) / 2;
    const struct {
        const char* label;
        int op;
        const float* second;
        double c;
        const double* want;
    } pairs[] = {{"times 3", 2, NULL, 3, kTimes3From2}, {"plus a series", 0, y, 0, kPlusSeriesFrom2}};
    for (int c = 0; c < COUNT(pairs); ++c) {
        float v[kN + 1];
        to_floats(kSquares, kN, v);
        v[kN] = -7;
        expect_int("PairOper result", pairs[c].label,
                   PairOper(kN, pairs[c].op, v, pairs[c].second, 2, pairs[c].c), 8);
        for (int i = 0; i < kN; ++i)
            expect_near("PairOper", pairs[c].label, v[i], pairs[c].want[i < 2 ? 0 : i - 2], 1e-6);
        expect(v[kN] == -7, "PairOper past end", pairs[c].label, v[kN], -7);
    }
}

/* SortSetColumn applies a reordering and refuses, with nothing changed, a list that is not one:
 * an entry of n would read past its work copy. */
static void check_reordering(void) {
    static const struct {
        const char* label;
        int32_t perm[3];
        int result;
        float want[3];
    } cases[] = {{"reordering", {2, 0, 1}, 1, {30, 10, 20}},
                 {"entry n", {3, 1, 2}, 0, {10, 20, 30}},
                 {"entry -1", {0, -1, 2}, 0, {10, 20, 30}},
                 {"entry repeated", {1, 1, 2}, 0, {10, 20, 30}}};
    for (int c = 0; c < COUNT(cases); ++c) {
        /* Each column is a block of its own, as a caller allocates it. */
        float* col = malloc(3 * sizeof *col);
        int32_t* ids = malloc(3 * sizeof *ids);
        for (int i = 0; i < 3; ++i) {
            col[i] = (float)(10 * (i + 1));
            ids[i] = i;
        }
        void* cols[2] = {col, ids};
        expect_int("SortSetColumn result", cases[c].label,
                   SortSetColumn(3, cases[c].perm, 2, cols), cases[c].result);
        for (int i = 0; i < 3; ++i) {
            expect_near("SortSetColumn column", cases[c].label, col[i], cases[c].want[i], 0);
            expect_int("SortSetColumn companion", cases[c].label, ids[i],
                       cases[c].result ? cases[c].perm[i] : i);
        }
        free(col);
        free(ids);
    }
}

/* GetColumn adds to the missing counter, GetSetColumns tests a column it does not fill;
   FormCutPoints writes the k upper edges. */
static void check_columns(void) {
    const float column[3] = {1, 1e36f, 3};
    const float* cols[1] = {column};
    float out[3], missing = 5;
    expect_int("GetColumn result", "mode 2", GetColumn(1, 3, 0, NULL, NULL, cols, 2, 0, out, &missing),
               2);
    expect_near("GetColumn counter", "from 5, one dropped", missing, 6, 0);
    /* A column of a negative index other than -1 is the caller's: tested and packed with the
       rest, so its missing value drops its row. */
    float numbers[3], own[3] = {7, 8, 1e36f}, taken[3];
    float* outCols[3] = {numbers, own, taken};
    const int32_t idx[3] = {-1, -5, 0};
    int32_t caseNums[3];
    missing = 0;
    expect_int("GetSetColumns result", "own column",
               GetSetColumns(1, 3, idx, NULL, NULL, cols, 2, 0, 3, outCols, caseNums, &missing), 1);
    expect(numbers[0] == 1 && own[0] == 7 && taken[0] == 1 && caseNums[0] == 0, "GetSetColumns row",
           "case 0 kept whole", own[0], 7);
    expect_near("GetSetColumns counter", "two rows dropped", missing, 2, 0);

    float values[6] = {6, 1, 5, 2, 4, 3};
    float* cuts = NULL;
    expect_int("FormCutPoints result", "allocated", FormCutPoints(6, values, 5, &cuts), 5);
    for (int i = 0; i < 4; ++i) expect_near("FormCutPoints edge", "allocated", cuts[i], kCutEdges[i], 0);
    expect_near("FormCutPoints last edge", "allocated", cuts[4], 6.00001f, 0);
    expect_near("FormCutPoints cell k", "allocated", cuts[5], 0, 0);
    expect_near("FormCutPoints lowest value", "sorted", values[0], 1, 0);
    free(cuts);
    /* A caller's array of k floats: nothing written past it. */
    float given[6] = {-7, -7, -7, -7, -7, -7};
    float* edges = given;
    expect_int("FormCutPoints result", "given", FormCutPoints(6, values, 5, &edges), 5);
    expect(edges == given && given[5] == -7, "FormCutPoints given array", "cell k untouched",
           given[5], -7);
}

/* Lengths: norm, norm1 and norm2D scale x to unit length, norm0 leaves it; a zero vector keeps
   its zeros. */
static void check_lengths(void) {
    float f[2] = {3, 4}, g[2] = {3, 4}, h[2] = {3, 4}, zero[2] = {0, 0};
    double d[2] = {3, 4}, dzero[2] = {0, 0};
    int32_t status = 7;
    /* Each call is made before its row reads x: the rows' items are not evaluated in order. */
    const double lengths[] = {norm(2, f),    norm1(2, g, &status), norm0(2, h),
                              norm2D(2, d), norm(2, zero),        norm2D(2, dzero)};
    const struct {
        const char* label;
        double first, second;
        double want_length, want_first, want_second;
    } cases[] = {
        {"norm", f[0], f[1], 5, 0.6, 0.8},
        {"norm1", g[0], g[1], 5, 0.6, 0.8},
        {"norm0, x untouched", h[0], h[1], 5, 3, 4},
        {"norm2D", d[0], d[1], 5, 0.6, 0.8},
        {"norm of zeros", zero[0], zero[1], 0, 0, 0},
        {"norm2D of zeros", dzero[0], dzero[1], 0, 0, 0},
    };
    for (int c = 0; c < COUNT(cases); ++c) {
        expect_near("length", cases[c].label, lengths[c], cases[c].want_length, 1e-7);
        expect_near("x[0] after", cases[c].label, cases[c].first, cases[c].want_first, 1e-7);
        expect_near("x[1] after", cases[c].label, cases[c].second, cases[c].want_second, 1e-7);
    }
    expect_int("norm1 status", "scaled", status, 0);
}

/* The sort's second names: vsrtr_int is vsrtr, qusort3 is qusort1 and qusort2 is qusort, key for
   key and companion for companion; the companion is not shifted by lo. */
static void check_sort_twins(void) {
    enum { kN = 40 };
    float a[kN], b[kN], c[kN], e[kN];
    int32_t ca[kN], cb[kN];
    unsigned seed = 777;
    for (int i = 0; i < kN; ++i) {
        seed = seed * 1103515245u + 12345u;
        a[i] = b[i] = c[i] = e[i] = (float)((seed >> 8) % 31);
        ca[i] = cb[i] = i;
    }
    vsrtr(a, kN, ca);
    vsrtr_int(b, kN, cb);
    int same = 1;
    for (int i = 0; i < kN; ++i) same = same && a[i] == b[i] && ca[i] == cb[i];
    expect(same, "vsrtr_int", "as vsrtr", 0, 0);

    memcpy(a, c, sizeof a);
    memcpy(b, c, sizeof b);
    for (int i = 0; i < kN; ++i) ca[i] = cb[i] = i;
    expect_int("qusort1 result", "slice 5 .. 30", qusort1(5, 30, a, ca), 0);
    expect_int("qusort3 result", "slice 5 .. 30", qusort3(5, 30, b, cb), 0);
    expect_int("qusort result", "slice 5 .. 30", qusort(5, 30, c), 0);
    expect_int("qusort2 result", "slice 5 .. 30", qusort2(5, 30, e), 0);
    same = 1;
    int ascending = 1, outside = 1, unshifted = 1;
    for (int i = 0; i < kN; ++i) {
        same = same && a[i] == b[i] && a[i] == c[i] && a[i] == e[i] && ca[i] == cb[i];
        if (i > 5 && i <= 30) ascending = ascending && a[i - 1] <= a[i];
        if (i >= 26) unshifted = unshifted && ca[i] == i;
    }
    for (int i = 0; i < 5; ++i) outside = outside && a[i] == c[i];
    expect(same, "qusort3 and qusort2", "as qusort1 and qusort", 0, 0);
    expect(ascending, "qusort1", "slice ascending", 0, 0);
    expect(unshifted, "qusort1 companion", "cells past the slice's length untouched", 0, 0);
}

/* Engine handles exactly the eight keys its header lists: each returns 1, another key 0 with the
   change flags cleared and the cursor kept. */
static void check_grid_keys(void) {
    for (int key = 0x20; key <= 0x29; ++key) {
        int32_t top = 50, left = 5, row = 4, col = 2, vpos = 50, hpos = 5;
        int32_t change = 9, vchanged = 9, hchanged = 9;
        char label[16];
        snprintf(label, sizeof label, "key 0x%X", key);
        const int listed = key >= 0x21 && key <= 0x28;
        expect_int("Engine result", label,
                   Engine(100, 20, 10, 5, &top, &left, &row, &col, &vpos, &hpos, key, 0, &change,
                          &vchanged, &hchanged),
                   listed);
        if (!listed)
            expect(change == 0 && vchanged == 0 && hchanged == 0 && top == 50 && row == 4,
                   "Engine unlisted key", label, change, 0);
    }
}

/* A null device context draws nothing; MyTextOut and MyDrawText then return 0, V_TextOut its
   fixed 1. */
static void check_null_device_context(void) {
    for (int mode = 0; mode <= 2; ++mode) {
        char label[16];
        snprintf(label, sizeof label, "mode %d", mode);
        expect_int("MyTextOut, null context", label, MyTextOut(NULL, 1, 2, 0, 0, mode, "A"), 0);
        expect_int("MyDrawText, null context", label,
                   MyDrawText(NULL, 0, 0, 10, 10, 0, 0, mode, "A"), 0);
    }
    expect_int("V_TextOut, null context", "fixed result", V_TextOut(NULL, 0, 0, 10, 10, "A"), 1);
}

int main(void) {
    check_inverse();
    check_quartiles();
    check_summaries();
    check_chi_quantile();
    check_correlations();
    check_normality();
    check_fit_table();
    check_sort_with_nan();
    check_series();
    check_reordering();
    check_columns();
    check_lengths();
    check_sort_twins();
    check_grid_keys();
    check_null_device_context();
    printf("%d checks, %d failed\n", checks, failures);
    return failures ? 1 : 0;
}

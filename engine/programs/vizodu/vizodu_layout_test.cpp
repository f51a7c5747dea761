// The space checks of the work array: where the data pass and the tree growing stop fitting,
// and the two later checks, which cannot fail once the tree's tables fit.
#include <gtest/gtest.h>

#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {
namespace {

// A MEAN run of p predictors of c codes each.
vizodu::Run mean_run(int32_t predictors, int32_t codes, int32_t maxp) {
    vizodu::Run s;
    s.analysis = kMean;
    s.vars.assign(size_t(predictors + 1), 1);
    s.predictors.assign(size_t(predictors), Predictor{});
    s.ncode = predictors * codes;
    s.npcode = s.ncode;
    s.max_splits = maxp;
    s.reclen = 2 * predictors + 16;
    s.nstat1 = 5;
    s.nstat2 = 6;
    s.statsz = int64_t(s.npcode + 1) * s.nstat1;
    return s;
}

TEST(WorkLayout, DataPassAndTreeChecks) {
    struct Row {
        int32_t predictors, codes, maxp;
        bool data_pass, tree;
    };
    const Row rows[] = {
        {10, 10, 25, true, true},
        {13, 30, 25, true, false},   // 391 codes: three copies of the blocks do not fit
        {12, 32, 25, true, false},
        {13, 30, 1, true, true},     // ... unless the split tables are small
        {3, 10, 520, true, false},   // the split table from the top meets the blocks
    };
    for (const Row& r : rows) {
        const vizodu::Run s = mean_run(r.predictors, r.codes, r.maxp);
        const WorkLayout w = work_layout(s);
        EXPECT_EQ(data_pass_fits(w), r.data_pass) << r.predictors << " " << r.codes;
        EXPECT_EQ(tree_fits(w), r.tree) << r.predictors << " " << r.codes << " " << r.maxp;
    }
    vizodu::Run regr = mean_run(12, 32, 25);
    regr.nstat1 = 11;
    regr.statsz = int64_t(regr.npcode + 1) * regr.nstat1;
    EXPECT_FALSE(data_pass_fits(work_layout(regr)));
}

// Whenever the tree's tables fit, the code labels and the output values fit as well.
TEST(WorkLayout, LaterChecksFollowFromTheTreeCheck) {
    int checked = 0;
    for (int32_t p = 1; p <= 40; p += 3)
        for (int32_t c = 2; c <= 32; c += 5)
            for (int32_t maxp = 1; maxp <= 400; maxp += 37) {
                vizodu::Run s = mean_run(p, c, maxp);
                if (s.ncode >= kCodeCapacity) continue;
                s.nout = 1;
                const WorkLayout w = work_layout(s);
                if (!data_pass_fits(w) || !tree_fits(w)) continue;
                EXPECT_TRUE(labels_fit(w, s)) << p << " " << c << " " << maxp;
                EXPECT_TRUE(output_fits(w, s)) << p << " " << c << " " << maxp;
                ++checked;
            }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace korva::vizodu

// Speed of REGRESSN as a whole korvarun process on the shared generated model file: one
// standard regression of y on 9 predictors, and the same with the residual dataset written.
// Prints the fastest and the median wall time of each. Usage: regressn_bench [korvarun].
#include <cstdio>
#include <string>

#include "engine/programs/common/testing/model_bench.h"

int main(int argc, char** argv) {
    using namespace korva::bench;
    const std::string here = own_directory();  // build/engine/programs
    const std::string korvarun = argc > 1 ? argv[1] : here + "/../korvarun";
    const long long cases = case_count(kModelCases);
    const struct {
        const char* label;
        const char* global;
        const char* regression;
    } jobs[] = {
        {"standard, 9 predictors", "INFI=IN", "DEPV=21 VARS=(V3-V11)"},
        {"standard, 9 predictors, WRIT=RESI", "IDVA=1", "DEPV=21 VARS=(V3-V11) WRIT=RESI"},
    };
    for (const auto& j : jobs) {
        Timing t;
        if (!time_model_job(korvarun, here + "/../../KORVA", "korva_regressn_job",
                            {"$RUN REGRESSN", "$SETUP", "REGRESSN BENCHMARK", j.global, j.regression},
                            5, cases, t))
            return 1;
        std::printf("REGRESSN, %lld cases, %s: fastest %.3f s, median %.3f s\n", cases, j.label,
                    t.fastest, t.median);
    }
    return 0;
}

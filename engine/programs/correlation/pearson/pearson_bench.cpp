// Speed of PEARSON as a whole korvarun process on the shared generated model file: a pairwise
// job of 10 variables writing the correlation matrix file. Prints the fastest and the median
// wall time. Usage: pearson_bench [korvarun] (default: the korvarun of this build tree).
#include <cstdio>
#include <string>

#include "engine/programs/common/testing/model_bench.h"

int main(int argc, char** argv) {
    using namespace korva::bench;
    const std::string here = own_directory();  // build/engine/programs
    const std::string korvarun = argc > 1 ? argv[1] : here + "/../korvarun";
    const long long cases = case_count(kModelCases);
    Timing t;
    if (!time_model_job(korvarun, here + "/../../KORVA", "korva_pearson_job",
                        {"$RUN PEARSON", "$SETUP", "PEARSON BENCHMARK", "ROWV=(V3-V12) WRIT=CORR"},
                        5, cases, t))
        return 1;
    std::printf("PEARSON, %lld cases, 10 variables pairwise, WRIT=CORR: fastest %.3f s, median %.3f s\n",
                cases, t.fastest, t.median);
    return 0;
}

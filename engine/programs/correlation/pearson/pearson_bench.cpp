// Speed of PEARSON as a whole korvarun process on the shared generated model file: a pairwise
// job of 10 variables writing the correlation matrix file, beside the REGRESSN job of V12 on
// V13-V21, which reads ten variables and sums their cross-products in one pass too. The two
// take turns; prints the fastest and the median wall time of each and the ratio of the
// medians. Usage: pearson_bench [korvarun] (default: the korvarun of this build tree).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/programs/common/testing/model_bench.h"

int main(int argc, char** argv) {
    using namespace korva::bench;
    const std::string here = own_directory();  // build/engine/programs
    const std::string korvarun = argc > 1 ? argv[1] : here + "/../korvarun";
    const long long cases = case_count(kModelCases);
    const std::vector<ModelJob> jobs = {
        {"korva_pearson_job",
         {"$RUN PEARSON", "$SETUP", "PEARSON BENCHMARK", "ROWV=(V3-V12) WRIT=CORR"}},
        {"korva_pea_regressn",
         {"$RUN REGRESSN", "$SETUP", "REGRESSN BENCHMARK", "INFI=IN", "DEPV=12 VARS=(V13-V21)"}},
    };
    std::vector<Timing> t;
    if (!time_model_jobs(korvarun, here + "/../../KORVA", jobs, 7, cases, t)) return 1;
    std::printf("PEARSON, %lld cases, 10 variables pairwise, WRIT=CORR: fastest %.3f s, median %.3f s\n",
                cases, t[0].fastest, t[0].median);
    std::printf("REGRESSN, %lld cases, V12 on V13-V21: fastest %.3f s, median %.3f s\n", cases,
                t[1].fastest, t[1].median);
    std::printf("PEARSON / REGRESSN: %.2f (medians), %.2f (fastest)\n", t[0].median / t[1].median,
                t[0].fastest / t[1].fastest);
    return 0;
}

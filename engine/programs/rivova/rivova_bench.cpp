// Speed of RIVOVA as a whole korvarun process on generated cases: DEEA on one variable and ASER
// on three variables in two levels, for 20,000 and 40,000 cases. Prints the fastest and the
// median wall time. The console answers Y, should the estimate ask.
// Usage: rivova_bench [korvarun] (default: the korvarun of this build tree).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/testing/bench_job.h"

namespace {

using namespace korva::bench;

// ID in 5 columns, then four variables of 2 columns (0-49).
void write_cases(const std::string& dic, const std::string& dat, int cases) {
    std::vector<std::string> dictionary = {"   3   1   5   1   1"};
    const char* names[] = {"ID", "A", "B", "C", "D"};
    for (int v = 1; v <= 5; ++v) {
        char rec[81];
        std::snprintf(rec, sizeof rec, "T%4d %-24s %4d%4d", v, names[v - 1],
                      v == 1 ? 1 : 4 + 2 * v - 2, v == 1 ? 5 : 2);
        dictionary.emplace_back(rec);
    }
    write_lines(dic, dictionary);
    // A fixed linear congruential stream, the same on every library.
    uint64_t state = 20261216;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int(state >> 33);
    };
    std::vector<std::string> lines;
    for (int c = 1; c <= cases; ++c) {
        char line[32];
        std::snprintf(line, sizeof line, "%5d%2d%2d%2d%2d", c, next() % 50, next() % 50,
                      next() % 50, next() % 50);
        lines.emplace_back(line);
    }
    write_lines(dat, lines);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string here = own_directory();  // build/engine/programs
    const std::string korvarun = argc > 1 ? argv[1] : here + "/../korvarun";
    const std::string catalogue = here + "/../../KORVA";
    for (const int cases : {20000, 40000}) {
        const std::string job = "/tmp/korva_rivova_bench_" + std::to_string(cases);
        std::system(("mkdir -p " + job).c_str());
        write_cases(job + "/in.dic", job + "/in.dat", cases);
        const std::vector<std::pair<std::string, std::string>> files = {
            {"DICTIN", job + "/in.dic"}, {"DATAIN", job + "/in.dat"},
            {"DICTOUT", job + "/out.dic"}, {"DATAOUT", job + "/out.dat"},
            {"DOC", job + "/run.log"}};
        const std::vector<std::string> setup = {
            "$RUN RIVOVA", "$SETUP", "RIVOVA BENCHMARK", "IDVA=V1 AUTR=NO", "RIVOVA",
            "ORDE=DEEA DNAM=D VARS=V2",
            "ORDE=ASER ANAM=UP DNAM=DOWN VARS=(V3,V4,V5) LEVE=(1,2,2)"};
        const std::vector<double> t =
            timed_runs("printf 'Y\\n' | " + korvarun, job, files, setup, catalogue, 3);
        if (t.empty()) return 1;
        std::printf("RIVOVA, %d cases, DEEA on 1 variable and ASER on 3 in 2 levels: fastest %.3f s, "
                    "median %.3f s\n",
                    cases, t.front(), t[t.size() / 2]);
    }
    return 0;
}

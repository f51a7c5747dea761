// Speed of ZOVURUZ as a whole korvarun process: a generated fixed-format file of 200,000 cases
// of a group code (5 groups) and 20 numeric variables (written once under KORVA_BENCH_DIR,
// default /tmp), then every step of the multi-group analysis with WRIT=DATA and MEMO raised,
// run after one warm-up run. Prints the fastest and the median wall time.
// Usage: zovuruz_bench [korvarun] (default: the korvarun of this build tree).
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/files/testing/bench_files.h"
#include "engine/files/testing/bench_job.h"

namespace {

constexpr long long kCases = 200000;
constexpr int kVariables = 20;
constexpr int kGroups = 5;
constexpr int kWidth = 6;  // each variable: 6 columns, 2 decimals
constexpr int kRuns = 3;

// A fixed-seed generator: the standard fixes the engine's stream, so the file is the same
// everywhere (the library's distributions are not used).
struct Random {
    std::mt19937_64 engine{20261216};
    uint64_t next() { return engine(); }
    double uniform() { return double(engine() >> 11) / 9007199254740992.0; }
};

bool make_dataset(const std::string& dic, const std::string& dat, long long cases) {
    std::vector<std::string> dictionary = {"   3   1  21   1   1"};
    char rec[81];
    std::snprintf(rec, sizeof rec, "T%4d %-24s %4d%4d", 1, "GROUP", 1, 1);
    dictionary.emplace_back(rec);
    for (int v = 1; v <= kVariables; ++v) {
        std::snprintf(rec, sizeof rec, "T%4d %-24s %4d%4d2", v + 1, ("X" + std::to_string(v)).c_str(),
                      2 + (v - 1) * kWidth, kWidth);
        dictionary.emplace_back(rec);
    }
    if (!korva::bench::write_lines(dic, dictionary)) return false;
    const long long record = 1 + kVariables * kWidth + 2;
    struct stat st;
    if (stat(dat.c_str(), &st) == 0 && st.st_size == cases * record) return true;
    std::FILE* f = std::fopen(dat.c_str(), "wb");
    if (!f) return false;
    Random random;
    std::string line;
    for (long long c = 0; c < cases; ++c) {
        const int g = 1 + int(random.next() % kGroups);
        line = std::to_string(g);
        for (int v = 1; v <= kVariables; ++v) {
            // Group means apart on some variables; a sum of uniforms for a bell shape.
            double x = 500 + 10 * ((v * g) % 7);
            for (int k = 0; k < 4; ++k) x += 25 * (random.uniform() - 0.5);
            char field[16];
            std::snprintf(field, sizeof field, "%*d", kWidth, int(std::lround(x * 100)) % 1000000);
            line += field;
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string here = korva::bench::own_directory();  // build/engine/programs
    const std::string korvarun = argc > 1 ? argv[1] : here + "/../korvarun";
    const std::string catalogue = here + "/../../KORVA";
    const long long cases = korva::bench::case_count(kCases);
    const std::string dic = korva::bench::bench_path("korva_groups.dic");
    const std::string dat = korva::bench::bench_path("korva_groups.dat");
    if (!make_dataset(dic, dat, cases)) return 2;
    const std::string job = korva::bench::bench_path("korva_zovuruz_job");
    mkdir(job.c_str(), 0755);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"DOC", job + "/run.log"}, {"DICTIN", dic}, {"DATAIN", dat},
        {"DICTOUT", job + "/out.dic"}, {"DATAOUT", job + "/out.dat"}};
    const std::vector<std::string> setup = {
        "$RUN ZOVURUZ", "$SETUP", "ZOVURUZ BENCHMARK",
        "GRVA=1 GR01=1 GR02=2 GR03=3 GR04=4 GR05=5 VARS=(2-21) WRIT=DATA TRAN=(2) "
        "MEMO=5000000"};
    const std::vector<double> times =
        korva::bench::timed_runs(korvarun, job, files, setup, catalogue, kRuns);
    if (times.empty()) return 1;
    std::printf("ZOVURUZ, %lld cases, 20 variables, 5 groups, every step, WRIT=DATA: fastest %.3f s, "
                "median %.3f s\n",
                cases, times.front(), times[times.size() / 2]);
    return 0;
}

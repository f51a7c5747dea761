// Speed of PEARSON as a whole korvarun process: a generated fixed-format file of 1,000,000
// cases of 21 numeric variables (two group codes and a linear model of 18 predictors, widths
// 1-4; written once under KORVA_BENCH_DIR, default /tmp, and shared with the regression
// benchmark), then a pairwise job of 10 variables writing the correlation matrix file, run
// after one warm-up run with the file cached. Prints the fastest and the median wall time.
// Usage: pearson_bench [korvarun] (default: the korvarun of this build tree).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/testing/bench_files.h"

namespace {

constexpr long long kCases = 1000000;
constexpr int kVariables = 21;
constexpr int kRuns = 5;

// Width of variable v (from 1): group codes of 1 and 2 columns, predictors of 2-4, y of 4.
int width_of(int v) { return v == 1 ? 1 : v == 2 ? 2 : v == kVariables ? 4 : 2 + v % 3; }

// A fixed-seed generator whose stream does not depend on the library.
struct SplitMix {
    uint64_t state = 20261215;
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) / 9007199254740992.0; }
};

void write_text(const std::string& path, const std::vector<std::string>& lines) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(2);
    for (const std::string& l : lines) std::fprintf(f, "%s\r\n", l.c_str());
    std::fclose(f);
}

long long record_length() {
    long long n = 2;
    for (int v = 1; v <= kVariables; ++v) n += width_of(v);
    return n;
}

void make_dataset(const std::string& dic, const std::string& dat, long long cases) {
    std::vector<std::string> dictionary = {"   3   1  21   1   1"};
    int location = 1;
    for (int v = 1; v <= kVariables; ++v) {
        char rec[81];
        std::snprintf(rec, sizeof rec, "T%4d %-24s %4d%4d0", v,
                      (v <= 2 ? "GROUP" + std::to_string(v) : v == kVariables ? std::string("Y") : "X" + std::to_string(v - 2)).c_str(),
                      location, width_of(v));
        dictionary.emplace_back(rec);
        location += width_of(v);
    }
    write_text(dic, dictionary);
    struct stat st;
    if (stat(dat.c_str(), &st) == 0 && st.st_size == cases * record_length()) return;
    std::FILE* f = std::fopen(dat.c_str(), "wb");
    if (!f) std::exit(2);
    SplitMix random;
    std::string line;
    for (long long c = 0; c < cases; ++c) {
        line.clear();
        char field[16];
        const int a = 1 + int(random.next() % 4), b = 1 + int(random.next() % 12);
        double y = 300 + 100 * a + 20 * b;
        std::snprintf(field, sizeof field, "%1d%2d", a, b);
        line += field;
        for (int v = 3; v < kVariables; ++v) {
            const int w = width_of(v);
            const int top = w == 2 ? 99 : w == 3 ? 999 : 9999;
            const int x = int(random.uniform() * (top + 1));
            y += (v % 5 - 2) * 0.1 * x / (top / 99.0);
            std::snprintf(field, sizeof field, "%*d", w, x);
            line += field;
        }
        y += 50 * (random.uniform() - 0.5);
        std::snprintf(field, sizeof field, "%4d", std::clamp(int(y), 0, 9999));
        line += field;
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

std::string definition(const std::string& name, const std::string& file) {
    char rec[81];
    std::snprintf(rec, sizeof rec, "%-8s %-45s%5d", name.c_str(), file.c_str(), 0);
    return rec;
}

// Writes the job's files; the parameter file anew for every run (the engine deletes it).
void make_job(const std::string& job, const std::string& dic, const std::string& dat,
              const std::string& catalogue) {
    std::vector<std::string> defs;
    for (int u = 1; u <= 17; ++u) {
        char name[8];
        std::snprintf(name, sizeof name, "FT%02d", u);
        defs.push_back(definition(name, job + "/" + name + ".tmp"));
    }
    for (int u = 46; u <= 50; ++u) defs.push_back(definition("FT" + std::to_string(u), job + "/ft" + std::to_string(u) + ".tmp"));
    for (const char* isr : {"ISR01", "ISR02", "ISR03", "ISR09"})
        defs.push_back(definition(isr, job + "/" + isr + ".tmp"));
    defs.push_back(definition("DOC", job + "/run.log"));
    defs.push_back(definition("DICTIN", dic));
    defs.push_back(definition("DATAIN", dat));
    write_text(job + "/KORVA.DEF", defs);
    write_text(job + "/bench.set", {"$RUN PEARSON", "$SETUP", "PEARSON BENCHMARK",
                                    "ROWV=(V3-V12) WRIT=CORR"});
    write_text(job + "/korparm.tmp",
               {"[KorvaPath]", "SysPath=" + job, "DataPath=" + job, "WorkPath=" + job,
                "TempPath=" + job, "[KorvaFiles]", "KorvaDef=" + job + "/KORVA.DEF",
                "Setup=" + job + "/bench.set", "OrcaDb=" + catalogue});
}

std::string own_directory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string p(path, size_t(n));
    return p.substr(0, p.rfind('/'));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string here = own_directory();  // build/engine/programs
    const std::string korvarun = argc > 1 ? argv[1] : here + "/../korvarun";
    const std::string catalogue = here + "/../../KORVA";
    const long long cases = korva::bench::case_count(kCases);
    const std::string dic = korva::bench::bench_path("korva_model.dic");
    const std::string dat = korva::bench::bench_path("korva_model.dat");
    make_dataset(dic, dat, cases);
    const std::string job = korva::bench::bench_path("korva_pearson_job");
    mkdir(job.c_str(), 0755);
    std::vector<double> times;
    for (int run = 0; run <= kRuns; ++run) {
        make_job(job, dic, dat, catalogue);
        const std::string command = "cd " + job + " && " + korvarun + " -P:" + job + "/korparm.tmp";
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) return 1;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (run > 0) times.push_back(took.count());  // the first run caches the file
    }
    std::sort(times.begin(), times.end());
    std::printf("PEARSON, %lld cases, 10 variables pairwise, WRIT=CORR: fastest %.3f s, median %.3f s\n",
                cases, times.front(), times[times.size() / 2]);
    return 0;
}

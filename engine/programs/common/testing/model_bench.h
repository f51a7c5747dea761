// The generated model file the analysis benchmarks share (1,000,000 cases of 21 numeric
// variables: two group codes, 18 predictors of widths 2-4 and a y of width 4 from a linear
// model; written once under KORVA_BENCH_DIR, default /tmp), and the timing of a whole korvarun
// process on a job over it: one warm-up run with the file cached, then the fastest and median
// wall time of the following runs.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/testing/bench_files.h"

namespace korva::bench {

inline constexpr long long kModelCases = 1000000;
inline constexpr int kModelVariables = 21;

// Width of variable v (from 1): group codes of 1 and 2 columns, predictors of 2-4, y of 4.
inline int model_width(int v) {
    return v == 1 ? 1 : v == 2 ? 2 : v == kModelVariables ? 4 : 2 + v % 3;
}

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

inline void write_text(const std::string& path, const std::vector<std::string>& lines) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(2);
    for (const std::string& l : lines) std::fprintf(f, "%s\r\n", l.c_str());
    std::fclose(f);
}

inline long long model_record_length() {
    long long n = 2;
    for (int v = 1; v <= kModelVariables; ++v) n += model_width(v);
    return n;
}

// Writes the dictionary, and the data unless a file of the right size is there.
inline void make_model_dataset(const std::string& dic, const std::string& dat, long long cases) {
    std::vector<std::string> dictionary = {"   3   1  21   1   1"};
    int location = 1;
    for (int v = 1; v <= kModelVariables; ++v) {
        char rec[81];
        const std::string name = v <= 2                 ? "GROUP" + std::to_string(v)
                                 : v == kModelVariables ? std::string("Y")
                                                        : "X" + std::to_string(v - 2);
        std::snprintf(rec, sizeof rec, "T%4d %-24s %4d%4d0", v, name.c_str(), location,
                      model_width(v));
        dictionary.emplace_back(rec);
        location += model_width(v);
    }
    write_text(dic, dictionary);
    struct stat st;
    if (stat(dat.c_str(), &st) == 0 && st.st_size == cases * model_record_length()) return;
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
        for (int v = 3; v < kModelVariables; ++v) {
            const int w = model_width(v);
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

inline std::string definition(const std::string& name, const std::string& file) {
    char rec[81];
    std::snprintf(rec, sizeof rec, "%-8s %-45s%5d", name.c_str(), file.c_str(), 0);
    return rec;
}

// Writes the job's files; the parameter file anew for every run (the engine deletes it).
inline void make_model_job(const std::string& job, const std::string& dic, const std::string& dat,
                           const std::string& catalogue, const std::vector<std::string>& setup) {
    std::vector<std::string> defs;
    for (int u = 1; u <= 17; ++u) {
        char name[8];
        std::snprintf(name, sizeof name, "FT%02d", u);
        defs.push_back(definition(name, job + "/" + name + ".tmp"));
    }
    for (int u = 46; u <= 50; ++u)
        defs.push_back(definition("FT" + std::to_string(u), job + "/ft" + std::to_string(u) + ".tmp"));
    for (const char* isr : {"ISR01", "ISR02", "ISR03", "ISR09"})
        defs.push_back(definition(isr, job + "/" + isr + ".tmp"));
    defs.push_back(definition("DOC", job + "/run.log"));
    defs.push_back(definition("DICTIN", dic));
    defs.push_back(definition("DATAIN", dat));
    defs.push_back(definition("DICTOUT", job + "/out.dic"));
    defs.push_back(definition("DATAOUT", job + "/out.dat"));
    write_text(job + "/KORVA.DEF", defs);
    write_text(job + "/bench.set", setup);
    write_text(job + "/korparm.tmp",
               {"[KorvaPath]", "SysPath=" + job, "DataPath=" + job, "WorkPath=" + job,
                "TempPath=" + job, "[KorvaFiles]", "KorvaDef=" + job + "/KORVA.DEF",
                "Setup=" + job + "/bench.set", "OrcaDb=" + catalogue});
}

inline std::string own_directory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string p(path, size_t(n));
    return p.substr(0, p.rfind('/'));
}

struct Timing {
    double fastest = 0;
    double median = 0;
};

// A job over the model file: its directory's name and its setup.
struct ModelJob {
    std::string directory;
    std::vector<std::string> setup;
};

// Runs each job runs + 1 times, the jobs taking turns so that a load on the machine falls on
// them alike (the first round caches the file); out gets the timing of each job. False when a
// run fails.
inline bool time_model_jobs(const std::string& korvarun, const std::string& catalogue,
                            const std::vector<ModelJob>& jobs, int runs, long long cases,
                            std::vector<Timing>& out) {
    const std::string dic = bench_path("korva_model.dic");
    const std::string dat = bench_path("korva_model.dat");
    make_model_dataset(dic, dat, cases);
    std::vector<std::vector<double>> times(jobs.size());
    for (int run = 0; run <= runs; ++run) {
        for (size_t k = 0; k < jobs.size(); ++k) {
            const std::string job = bench_path(jobs[k].directory.c_str());
            mkdir(job.c_str(), 0755);
            make_model_job(job, dic, dat, catalogue, jobs[k].setup);
            const std::string command =
                "cd " + job + " && " + korvarun + " -P:" + job + "/korparm.tmp";
            const auto start = std::chrono::steady_clock::now();
            if (std::system(command.c_str()) != 0) return false;
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (run > 0) times[k].push_back(took.count());
        }
    }
    out.clear();
    for (std::vector<double>& t : times) {
        std::sort(t.begin(), t.end());
        out.push_back({t.front(), t[t.size() / 2]});
    }
    return true;
}

// Runs the setup runs + 1 times in the job directory named job (the first run caches the
// file); false when a run fails.
inline bool time_model_job(const std::string& korvarun, const std::string& catalogue,
                           const std::string& job_name, const std::vector<std::string>& setup,
                           int runs, long long cases, Timing& out) {
    std::vector<Timing> timings;
    if (!time_model_jobs(korvarun, catalogue, {{job_name, setup}}, runs, cases, timings))
        return false;
    out = timings.front();
    return true;
}

}  // namespace korva::bench

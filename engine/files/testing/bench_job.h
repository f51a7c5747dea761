// A benchmark job of a whole korvarun process: the definitions file with the work units, the
// setup, the parameter file, and the timed runs after one warm-up run (the data file cached).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace korva::bench {

// Writes path as lines ended by CR LF; false when it cannot be written.
inline bool write_lines(const std::string& path, const std::vector<std::string>& lines) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    for (const std::string& l : lines) std::fprintf(f, "%s\r\n", l.c_str());
    return std::fclose(f) == 0;
}

// The directory of the running program.
inline std::string own_directory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string p(path, size_t(n));
    return p.substr(0, p.rfind('/'));
}

// Writes the job's files in directory job: the work units and the named files of files, the
// setup lines and the parameter file (anew for every run: the engine deletes it).
inline bool write_job(const std::string& job, const std::vector<std::pair<std::string, std::string>>& files,
                      const std::vector<std::string>& setup, const std::string& catalogue) {
    const auto definition = [](const std::string& name, const std::string& file) {
        char rec[128];
        std::snprintf(rec, sizeof rec, "%-8s %-45s%5d", name.c_str(), file.c_str(), 0);
        return std::string(rec);
    };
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
    for (const auto& [name, file] : files) defs.push_back(definition(name, file));
    return write_lines(job + "/KORVA.DEF", defs) && write_lines(job + "/bench.set", setup) &&
           write_lines(job + "/korparm.tmp",
                       {"[KorvaPath]", "SysPath=" + job, "DataPath=" + job, "WorkPath=" + job,
                        "TempPath=" + job, "[KorvaFiles]", "KorvaDef=" + job + "/KORVA.DEF",
                        "Setup=" + job + "/bench.set", "OrcaDb=" + catalogue});
}

// Runs korvarun on the job runs times after a warm-up run; the wall times in seconds, sorted;
// empty when a run fails.
inline std::vector<double> timed_runs(const std::string& korvarun, const std::string& job,
                                      const std::vector<std::pair<std::string, std::string>>& files,
                                      const std::vector<std::string>& setup,
                                      const std::string& catalogue, int runs) {
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        if (!write_job(job, files, setup, catalogue)) return {};
        const std::string command = "cd " + job + " && " + korvarun + " -P:" + job + "/korparm.tmp";
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) return {};
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (run > 0) times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

}  // namespace korva::bench

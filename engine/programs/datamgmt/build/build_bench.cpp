// Speed of BUILD's conversion: 1,000,000 generated raw cases of 20 numeric fields (one 80-column
// CR LF record each; a tenth of the fields blank, with a replacement option) checked, repaired
// and written as packed records, through the production POSIX file system. Counters: cases per
// second, and heap allocations per case during the conversion.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/unit_table.h"
#include "engine/files/file_manager.h"
#include "engine/files/logical_units.h"
#include "engine/files/testing/bench_files.h"
#include "engine/programs/datamgmt/build/build_state.h"
#include "platform/testing/allocation_counter.h"

namespace {

constexpr long long kCases = 1000000;
constexpr int kVariables = 20;

long long case_count() { return korva::bench::case_count(kCases); }

using korva::bench::bench_path;

// The raw dictionary every time; the raw data once (reused when its size is right). Every
// variable is 4 columns with one decimal and replaces a blank field by nines.
void make_files(const std::string& dic, const std::string& dat) {
    std::FILE* f = std::fopen(dic.c_str(), "wb");
    if (!f) std::abort();
    std::fprintf(f, "%-80s\r\n", "   3   1  20   1   1");
    for (int v = 1; v <= kVariables; ++v) {
        char rec[96];
        std::snprintf(rec, sizeof rec, "T%4d VAR%-21d %4d%4d1%23s9", v, v, 4 * (v - 1) + 1, 4, "");
        std::fprintf(f, "%-80s\r\n", rec);
    }
    std::fclose(f);
    struct stat st;
    const long long cases = case_count();
    if (stat(dat.c_str(), &st) == 0 && st.st_size == cases * 82) return;
    f = std::fopen(dat.c_str(), "wb");
    if (!f) std::abort();
    std::string line;
    for (long long n = 0; n < cases; ++n) {
        line.clear();
        for (int v = 0; v < kVariables; ++v) {
            const long long k = n * 31 + v * 7;
            char cell[8];
            if (k % 10 == 0) {
                std::snprintf(cell, sizeof cell, "    ");
            } else if (k % 3 == 0) {
                std::snprintf(cell, sizeof cell, "%4.1f", double(k % 1000) / 10);
            } else {
                std::snprintf(cell, sizeof cell, "%4lld", (k % 2000) - 1000 / 2);
            }
            line += cell;
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

void define(const std::string& name, const std::string& path) {
    int32_t ierr = 0, reclen = 0;
    korva::DEFDD(name, path, reclen, 1, ierr);
    if (ierr != 0) std::abort();
}

void BM_build(benchmark::State& state) {
    const std::string dic = bench_path("korva_build_bench.dic");
    const std::string dat = bench_path("korva_build_bench.dat");
    make_files(dic, dat);
    korva::FLMINIT();
    korva::UINIT();
    korva::UNITAB = korva::UnitabRecord{};
    define("DICTIN", dic);
    define("DATAIN", dat);
    define("DICTOUT", bench_path("korva_build_bench_out.dic"));
    define("DATAOUT", bench_path("korva_build_bench_out.dat"));
    long long cases = 0;
    long allocations = 0;
    for (auto _ : state) {
        auto s = std::make_unique<korva::build::BuildState>();
        s->output_listing = 0;
        s->in_suffix.ref().assign(std::string_view("IN"));
        s->out_suffix.ref().assign(std::string_view("OUT"));
        s->max_cases = int32_t(case_count());
        korva::build::BLDDIC(*s);
        if (s->error) {
            state.SkipWithError("the raw dictionary was refused");
            return;
        }
        const long before = korva::bench::heap_allocations.load();
        korva::build::BLDDAT(*s);
        allocations = korva::bench::heap_allocations.load() - before;
        cases = case_count();
    }
    state.counters["cases"] = benchmark::Counter(static_cast<double>(cases) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["allocations_per_case"] = static_cast<double>(allocations) / double(cases);
}
BENCHMARK(BM_build)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Speed of the case reader: RDCASE over a generated dictionary of 20 numeric variables and a
// data file of 1,000,000 cases (one 80-column CR LF record each), read through the production
// POSIX file system into a working record of 4-byte reals. Counters: cases per second, and
// heap allocations while reading (the workspace is fixed, so memory does not grow with cases).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/unit_table.h"
#include "engine/core/workspace.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/file_manager.h"
#include "engine/files/logical_units.h"
#include "engine/files/testing/bench_files.h"
#include "platform/testing/allocation_counter.h"

namespace {

constexpr long long kCases = 1000000;
constexpr int kVariables = 20;

long long case_count() { return korva::bench::case_count(kCases); }

using korva::bench::bench_path;

// Lines are given without their ending. Binary mode keeps the CR LF added here as exactly two
// bytes, on which the size test of the data file depends.
void write_lines(const std::string& path, const std::vector<std::string>& lines) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    for (const std::string& l : lines) {
        std::fwrite(l.data(), 1, l.size(), f);
        std::fwrite("\r\n", 1, 2, f);
    }
    std::fclose(f);
}

// The dictionary every time; the data file once (reused when its size is right).
void make_files(const std::string& dic, const std::string& dat) {
    std::vector<std::string> dictionary = {"   3   1  20   1   1"};
    for (int v = 1; v <= kVariables; ++v) {
        char rec[81];
        // Fields are 4 columns wide and adjoin, so variable v starts at column 4(v-1)+1: V1 at 1,
        // V2 at 5, V20 at 77, ending on column 80.
        std::snprintf(rec, sizeof rec, "T%4d VAR%-21d %4d%4d1    %7d", v, v, 4 * (v - 1) + 1, 4,
                      9999);
        dictionary.emplace_back(rec);
    }
    write_lines(dic, dictionary);
    struct stat st;
    const long long cases = case_count();
    // A record takes 80 columns and CR LF, so 1,000,000 cases make 82,000,000 bytes. Size is the
    // sole test: after a change to the values below, delete the old file or it is read again.
    if (stat(dat.c_str(), &st) == 0 && st.st_size == cases * 82) return;
    std::FILE* f = std::fopen(dat.c_str(), "wb");
    if (!f) std::abort();
    std::string line;
    for (long long n = 0; n < cases; ++n) {
        line.clear();
        for (int v = 0; v < kVariables; ++v) {
            char cell[8];
            // The remainder keeps each number within its 4 columns, so the record length is
            // constant. Case n=1, v=2 gives 31 + 14 = 45, written with two leading blanks.
            std::snprintf(cell, sizeof cell, "%4lld", (n * 31 + v * 7) % 10000);
            line += cell;
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

void define(const std::string& name, const std::string& path, int32_t reclen) {
    int32_t ierr = 0;
    korva::DEFDD(name, path, reclen, 1, ierr);
    // A failed definition ends the program, since no later step could be measured without its
    // file.
    if (ierr != 0) std::abort();
}

void BM_rdcase(benchmark::State& state) {
    const std::string dic = bench_path("korva_rdcase_bench.dic");
    const std::string dat = bench_path("korva_rdcase_bench.dat");
    make_files(dic, dat);
    korva::FLMINIT();
    korva::UINIT();
    korva::UNITAB = korva::UnitabRecord{};
    define("DICTIN", dic, 80);
    define("DATAIN", dat, 80);
    define("ISR09", bench_path("korva_rdcase_bench.isr"), 0);
    korva::Workspace W;
    long long cases = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        korva::WSFREE(-5);
        korva::DICCOM = korva::DiccomRecord{};
        std::vector<int16_t> vars(kVariables);
        int32_t ds = korva::dataset_suffix(std::string_view("IN"));
        // A negative nv asks for all variables and gives the room in vars, here 20 entries.
        int32_t length = 0, nv = -kVariables, badmode = 2, recflag = 0, reclen = 0;
        korva::OPNDIC(ds, std::string_view("010000"), 0, length, nv, vars, 'F', badmode, 1, 0,
                      recflag, W);
        if (ds < 1) {
            state.SkipWithError("the dataset did not open");
            return;
        }
        korva::SETDIC(ds, reclen, W);
        // SETDIC has to come first because it returns the length of the working record: 20 reals
        // of 4 bytes, 80 bytes.
        std::string record(static_cast<std::size_t>(reclen), ' ');
        int32_t status = 0;
        cases = 0;
        // Taken after the open, the layout and the record buffer, so that their allocations stay
        // out of the count.
        const std::size_t before = korva::bench::heap_allocations.load();
        for (korva::RDCASE(ds, record, status, W); status == 0;
             korva::RDCASE(ds, record, status, W))
            ++cases;
        allocations = korva::bench::heap_allocations.load() - before;
        benchmark::DoNotOptimize(record.data());
        korva::CLSDS(ds, 1, W);
    }
    // The count of the last iteration stands for each of them: 1,000,000 cases times 3 iterations,
    // divided by the measured time. That time includes opening and closing the dataset.
    state.counters["cases"] = benchmark::Counter(static_cast<double>(cases) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetLabel(dat);
}
BENCHMARK(BM_rdcase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

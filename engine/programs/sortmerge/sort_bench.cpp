// Speed of the sort engine: SRTFIL over a generated file of 1,000,000 fixed-format records of
// 68 characters and CR LF (about 70 MB; KORVA_BENCH_RECORDS sets another count), on column 8
// and columns 11-17, through the production POSIX file system. The file is written once in
// KORVA_BENCH_DIR (or /tmp) and reused. Counters: records per second and the peak resident
// memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/job_state.h"
#include "engine/files/file_manager.h"
#include "engine/programs/sortmerge/sort_engine.h"
#include "engine/programs/sortmerge/sort_keys.h"

namespace {

constexpr long long kRecords = 1000000;
constexpr int kRecordWidth = 68;

long long record_count() {
    const char* n = std::getenv("KORVA_BENCH_RECORDS");
    return n ? std::max(1LL, std::atoll(n)) : kRecords;
}

std::string bench_dir() {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    return dir ? dir : "/tmp";
}

// Records of a survey-like layout: an identifier, a one-column code at 8, a seven-digit
// number at 11-17 and filler, all drawn from one seeded generator.
void make_input(const std::string& path, long long records) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && st.st_size == records * (kRecordWidth + 2)) return;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::mt19937_64 random(42);
    std::string line(kRecordWidth + 2, ' ');
    for (long long n = 0; n < records; ++n) {
        std::snprintf(line.data(), 8, "%07lld", n % 10000000);
        line[7] = char('A' + random() % 26);
        line[8] = line[9] = ' ';
        std::snprintf(line.data() + 10, 8, "%07llu", (unsigned long long)(random() % 10000000));
        for (int c = 17; c < kRecordWidth; ++c) line[size_t(c)] = char('a' + random() % 26);
        line[kRecordWidth] = '\r';
        line[kRecordWidth + 1] = '\n';
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

void BM_SortFile(benchmark::State& state) {
    const long long records = state.range(0) == 0 ? record_count() : state.range(0);
    const std::string input = bench_dir() + "/korva_sort_" + std::to_string(records) + ".dat";
    const std::string output = bench_dir() + "/korva_sort_out.dat";
    make_input(input, records);
    korva::FLMINIT();
    korva::SETCOM.temp_path.ref().assign(std::string_view(bench_dir()));
    korva::SRTCOM.nkeys = 2;
    korva::SRTCOM.kpos[0] = 8;
    korva::SRTCOM.klen[0] = 1;
    korva::SRTCOM.kord[0] = 1;
    korva::SRTCOM.kpos[1] = 11;
    korva::SRTCOM.klen[1] = 7;
    korva::SRTCOM.kord[1] = 1;
    for (auto _ : state) {
        if (korva::SRTFIL(input, output) != 0) state.SkipWithError("the sort failed");
    }
    std::remove(output.c_str());
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["records/s"] =
        benchmark::Counter(double(records), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// 0: the default count (1,000,000 or KORVA_BENCH_RECORDS); then 6,000,000 (about 420 MB).
BENCHMARK(BM_SortFile)->Arg(0)->Arg(6000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

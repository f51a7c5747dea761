// Speed of the line reader: fgetl over a generated 200 MB file of CR LF lines (80-column data
// records with a tab now and then), read through the production POSIX file system, alone and
// with CNVFLD converting each line's numeric fields. Counters: bytes per second, lines or
// fields, and heap allocations made while reading (expected 0).
// Compare with `wc -l` on the same file (its path is printed as the benchmark's label).
#include "platform/testing/allocation_counter.h"
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/files/field_conversion.h"
#include "engine/files/file_manager.h"

namespace {


constexpr long long kFileBytes = 200LL * 1000 * 1000;

std::string bench_file() {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    return std::string(dir ? dir : "/tmp") + "/korva_fgetl_bench.txt";
}

// Writes the file once; later runs reuse it when its size is right.
void make_file(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && st.st_size >= kFileBytes) return;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::string line;
    long long written = 0;
    for (long long n = 0; written < kFileBytes; ++n) {
        line.clear();
        char head[32];
        std::snprintf(head, sizeof head, "%08lld%5lld", n, n % 997);
        line += head;
        for (int field = 0; field < 11; ++field) {
            char cell[16];
            std::snprintf(cell, sizeof cell, "%6lld", (n * 31 + field * 7) % 100000);
            line += cell;
        }
        if (n % 50 == 0) line += "\tTAB";
        line.resize(std::min<std::size_t>(line.size(), 78), ' ');
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
        written += static_cast<long long>(line.size());
    }
    std::fclose(f);
}

// Makes the file once, then opens it on a file-manager slot; false (and the benchmark marked
// failed) when it cannot be opened.
bool open_bench_file(benchmark::State& state, std::int32_t& slot) {
    const std::string path = bench_file();
    make_file(path);
    if (korva::FOPEN(slot, path, korva::kAccessRead) > 0) return true;
    state.SkipWithError("cannot open the benchmark file");
    return false;
}

void BM_fgetl(benchmark::State& state) {
    korva::FLMINIT();
    std::vector<char> line(4099);
    long long lines = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        std::int32_t slot = 0;
        if (!open_bench_file(state, slot)) return;
        std::size_t before = korva::bench::heap_allocations.load();
        lines = 0;
        while (korva::fgetl(slot, line, static_cast<std::int32_t>(line.size()))) ++lines;
        allocations = korva::bench::heap_allocations.load() - before;
        benchmark::DoNotOptimize(line.data());
        korva::FDETACH(slot);
    }
    state.SetLabel(bench_file());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileBytes);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["allocations_while_reading"] = static_cast<double>(allocations);
}
BENCHMARK(BM_fgetl)->Unit(benchmark::kMillisecond)->Iterations(5);

// A data pass: every line read with fgetl and its 13 numeric fields (columns 1-8, 9-13 and
// eleven of 6 columns from 14) converted by CNVFLD into 4-byte reals, as the case reader does.
void BM_fgetl_cnvfld(benchmark::State& state) {
    korva::FLMINIT();
    std::vector<char> line(4099);
    char reals[13 * 4];
    long long fields = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        std::int32_t slot = 0;
        if (!open_bench_file(state, slot)) return;
        std::size_t before = korva::bench::heap_allocations.load();
        fields = 0;
        while (korva::fgetl(slot, line, static_cast<std::int32_t>(line.size()))) {
            const korva::TextView record(line.data(), 80);
            const korva::TextRef out(reals, static_cast<int>(sizeof reals));
            std::int32_t status = 0;
            korva::CNVFLD(record, 1, 8, 0, 'C', out, 1, 4, 0, 'F', korva::TextView(), status);
            korva::CNVFLD(record, 9, 5, 0, 'C', out, 5, 4, 0, 'F', korva::TextView(), status);
            for (int f = 0; f < 11; ++f)
                korva::CNVFLD(record, 14 + 6 * f, 6, 2, 'C', out, 9 + 4 * f, 4, 0, 'F',
                              korva::TextView(), status);
            fields += 13;
            benchmark::DoNotOptimize(reals);
        }
        allocations = korva::bench::heap_allocations.load() - before;
        korva::FDETACH(slot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileBytes);
    state.counters["fields"] = static_cast<double>(fields);
    state.counters["allocations_while_reading"] = static_cast<double>(allocations);
}
BENCHMARK(BM_fgetl_cnvfld)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor under the line reader: the same file in block reads and nothing else.
void BM_block_reads(benchmark::State& state) {
    korva::FLMINIT();
    char block[korva::kFileBlock];
    for (auto _ : state) {
        std::int32_t slot = 0;
        if (!open_bench_file(state, slot)) return;
        while (korva::FREAD(slot, block, korva::kFileBlock) > 0) benchmark::DoNotOptimize(block);
        korva::FDETACH(slot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_block_reads)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace


BENCHMARK_MAIN();

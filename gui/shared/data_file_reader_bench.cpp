// ReadDataCases of a generated file of 1,000,000 cases of 20 numeric variables (written once
// under KORVA_BENCH_DIR or /tmp; KORVA_BENCH_CASES sets another count): cases per second. The
// two halves of the windows' File Open (OpenDataSet, ReadDataCases) are timed apart on the
// integer file the programs' own benchmarks open.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/shared/data_file_reader.h"
#include "gui/shared/testing/integer_cases_file.h"
#include "gui/shared/testing/recording_reader_ui.h"

namespace {

using namespace korva::gui;

constexpr int kVars = 20;
constexpr int kWidth = 5;

int CaseCount() {
    const char* text = std::getenv("KORVA_BENCH_CASES");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 1000000;
}

std::string BenchFolder() {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    return dir && *dir ? dir : "/tmp";
}

// The dictionary and data file, written when absent; the data path.
std::string GeneratedFile(int cases) {
    const std::filesystem::path base = std::filesystem::path(BenchFolder()) / ("gui_reader_bench_" + std::to_string(cases));
    const std::string dat = base.string() + ".dat", dic = base.string() + ".dic";
    if (std::filesystem::exists(dat) && std::filesystem::exists(dic)) return dat;
    FILE* d = std::fopen(dic.c_str(), "wb");
    std::fprintf(d, "   3   1  20   1   1\r\n");
    for (int v = 0; v < kVars; ++v)
        std::fprintf(d, "T%4d VALUE%-19d %4d%4d%s\r\n", v + 1, v + 1, v * kWidth + 1, kWidth, v % 3 == 0 ? "1" : " ");
    std::fclose(d);
    FILE* f = std::fopen(dat.c_str(), "wb");
    unsigned seed = 12345;
    std::string line;
    for (int c = 0; c < cases; ++c) {
        line.clear();
        for (int v = 0; v < kVars; ++v) {
            seed = seed * 1103515245u + 12345u;
            char field[16];
            std::snprintf(field, sizeof field, "%5u", (seed >> 8) % 100000);
            line += field;
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    return dat;
}

// OpenDataSet of path, then ReadDataCases; the one asked for is timed (with the release of
// what it made).
enum class Half { Open, Read };
void TimeHalf(benchmark::State& state, const std::string& path, Half timed) {
    long long read = 0;
    for (auto _ : state) {
        if (timed == Half::Read) state.PauseTiming();
        korva::gui::testing::RecordingReaderUi ui;
        ui.select = korva::gui::testing::SelectAll(2);
        LoadedFile file;
        std::string p = path;
        int first = 0;
        OpenedDataSet opened;
        if (OpenDataSet(ui, file, p, first, opened) != kOpenOk) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(opened.caseIds.data());
        if (timed == Half::Read) state.ResumeTiming();
        else state.PauseTiming();
        {
            int count = opened.caseCount, status = 0;
            std::vector<uint8_t> flags;
            std::vector<float> matrix = ReadDataCases(ui, file, count, opened.selection, flags, status);
            benchmark::DoNotOptimize(matrix.data());
            read += count;
            if (timed == Half::Read) state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["cases/s"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate);
}

void ReadCases(benchmark::State& state) { TimeHalf(state, GeneratedFile(CaseCount()), Half::Read); }
BENCHMARK(ReadCases)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file of 10 integer variables of 4 columns that plotview's and KSV's File Open benchmarks read.
void OpenIntegerCases(benchmark::State& state) {
    TimeHalf(state, korva::gui::testing::WriteIntegerCasesFile(BenchFolder(), CaseCount()), Half::Open);
}
BENCHMARK(OpenIntegerCases)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadIntegerCases(benchmark::State& state) {
    TimeHalf(state, korva::gui::testing::WriteIntegerCasesFile(BenchFolder(), CaseCount()), Half::Read);
}
BENCHMARK(ReadIntegerCases)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenAndRead(benchmark::State& state) {
    const int cases = CaseCount();
    const std::string path = GeneratedFile(cases);
    long long read = 0;
    for (auto _ : state) {
        korva::gui::testing::RecordingReaderUi ui;
        ui.select = korva::gui::testing::SelectAll(2);
        LoadedDataSet loaded;
        std::string p = path;
        int first = 0;
        if (LoadDataSet(ui, p, first, loaded) != kOpenOk) state.SkipWithError("load failed");
        read += loaded.activeCases;
        benchmark::DoNotOptimize(loaded.matrix.data());
    }
    state.counters["cases/s"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate);
}
BENCHMARK(OpenAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Speed of REVOV's classification stage: 100,000 generated prepared cases of 10 quantitative
// and 4 qualitative variables of 5 categories (30 columns), INIG=30 ITER=5 DTYP=EUCL REDU with
// the incremental start, from the prepared case file to the last reallocation pass. Counters:
// cases per second and seconds per reallocation pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/testing/listing_capture.h"
#include "engine/programs/revov/revov_classify.h"

namespace {

using namespace korva::revov;

constexpr int32_t kCases = 100000;
constexpr int32_t kQuantitative = 10;
constexpr int32_t kQualitative = 4;
constexpr int32_t kCategories = 5;

PreparedCases generate() {
    PreparedCases p;
    p.sflag = 1;
    p.setup[sNqn] = kQuantitative;
    p.setup[sNaql] = kQualitative;
    p.setup[sGroups] = 30;
    p.setup[sStart] = 5;
    p.setup[sIter] = 5;
    p.setup[sInit] = kStep;
    p.ncat.assign(kQualitative, kCategories);
    p.weights.assign(kQuantitative + kQualitative * kCategories, 1.0f);
    p.names.assign(p.weights.size(), std::string(kNameChars, 'C'));
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int32_t i = 1; i <= kCases; ++i) {
        CaseRecord c{i, i, 1.0f, {}};
        const float centre = float(i % 7);
        for (int32_t j = 0; j < kQuantitative; ++j) c.values.push_back(centre * float(j % 3) + next());
        for (int32_t k = 0; k < kQualitative; ++k) c.values.push_back(float(1 + int32_t(next() * 5)));
        p.cases.push_back(std::move(c));
    }
    return p;
}

void BM_Classification(benchmark::State& state) {
    // The stage's page lines go to a listing in memory.
    korva::testing::ListingCapture listing;
    const PreparedCases cases = generate();
    double passes = 0;
    for (auto _ : state) {
        PreparedCases p = cases;
        ClassificationInput in;
        in.dtyp = kEucl;
        Stage s;
        ResultsFile results;
        TYALOC(p, in, s, results);
        passes = double(s.quality.size() > 0 ? s.quality.size() - 1 : 0);
        benchmark::DoNotOptimize(results.groups.data());
    }
    state.counters["cases_per_second"] =
        benchmark::Counter(double(kCases), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["reallocation_passes"] = passes;
}
BENCHMARK(BM_Classification)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

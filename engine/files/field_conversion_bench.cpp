// Speed of CNVFLD on fixed-width numeric fields, as the case reader converts them: a record of
// character fields read into 4-byte reals and integers, and reals written back as text. Counts
// heap allocations during the timed loops; the figure must stay 0 per field.
#include "platform/testing/allocation_counter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/files/field_conversion.h"

namespace {


}  // namespace


namespace korva {
namespace {

struct Layout {
    int location;
    int width;
    int decimals;
};

constexpr int kFields = 40;
constexpr int kRecords = 1024;

// kRecords records of kFields right-justified numbers, widths 3-9, some with a sign, a few blank.
struct Data {
    std::vector<Layout> fields;
    std::vector<std::string> records;
    Data() {
        std::mt19937 rng(7);
        int at = 1;
        for (int f = 0; f < kFields; ++f) {
            const int w = 3 + static_cast<int>(rng() % 7);
            fields.push_back({at, w, static_cast<int>(rng() % 3)});
            at += w;
        }
        for (int r = 0; r < kRecords; ++r) {
            std::string rec;
            for (const auto& f : fields) {
                // At most width - 1 digits, leaving a column for a sign.
                uint32_t limit = 1;
                for (int k = 1; k < f.width; ++k) limit *= 10;
                std::string digits = std::to_string(rng() % limit);
                if (rng() % 4 == 0) digits = "-" + digits;
                if (rng() % 50 == 0) digits.clear();  // a blank field: bad data, fill used
                rec += std::string(static_cast<size_t>(f.width) - digits.size(), ' ') + digits;
            }
            records.push_back(rec);
        }
    }
};

const Data& data() {
    static const Data d;
    return d;
}

void run(benchmark::State& state, char target_type, int target_width) {
    const Data& d = data();
    std::vector<char> out(static_cast<size_t>(kFields) * 8);
    const std::string fill = "MISS    ";
    long fields = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = korva::bench::heap_allocations.load();
        for (const std::string& rec : d.records) {
            const TextView src(rec);
            const TextRef dst(out.data(), static_cast<int>(out.size()));
            int at = 1;
            for (const Layout& f : d.fields) {
                int32_t status = 0;
                CNVFLD(src, f.location, f.width, f.decimals, 'C', dst, at, target_width, 2,
                       target_type, TextView(fill), status);
                at += target_width;
            }
            fields += kFields;
            benchmark::DoNotOptimize(out.data());
        }
        allocations += korva::bench::heap_allocations.load() - before;
    }
    state.SetItemsProcessed(fields);
    state.counters["allocs_per_field"] =
        static_cast<double>(allocations) / static_cast<double>(fields);
}

void BM_CharToReal(benchmark::State& state) { run(state, 'F', 4); }
void BM_CharToInteger(benchmark::State& state) { run(state, 'I', 4); }
void BM_CharToChar(benchmark::State& state) { run(state, 'C', 8); }

void BM_RealToText(benchmark::State& state) {
    std::vector<std::string> reals;
    std::mt19937 rng(11);
    for (int i = 0; i < 4096; ++i) {
        const float v = static_cast<float>(static_cast<int>(rng() % 200000) - 100000) / 64.0f;
        std::string s(4, '\0');
        std::memcpy(s.data(), &v, 4);
        reals.push_back(s);
    }
    char out[10];
    long fields = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = korva::bench::heap_allocations.load();
        for (const std::string& r : reals) {
            int32_t status = 0;
            CNVFLD(TextView(r), 1, 4, 0, 'F', TextRef(out), 1, 10, 3, 'D', TextView(), status);
            benchmark::DoNotOptimize(out);
        }
        fields += static_cast<long>(reals.size());
        allocations += korva::bench::heap_allocations.load() - before;
    }
    state.SetItemsProcessed(fields);
    state.counters["allocs_per_field"] =
        static_cast<double>(allocations) / static_cast<double>(fields);
}

BENCHMARK(BM_CharToReal);
BENCHMARK(BM_CharToInteger);
BENCHMARK(BM_CharToChar);
BENCHMARK(BM_RealToText);

}  // namespace
}  // namespace korva

BENCHMARK_MAIN();

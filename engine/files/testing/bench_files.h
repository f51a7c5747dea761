// Where the benchmark programs keep their generated files and how many cases they generate:
// KORVA_BENCH_DIR (default /tmp) and KORVA_BENCH_CASES (a smaller file runs quickly under
// valgrind).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

namespace korva::bench {

inline long long case_count(long long standard) {
    const char* n = std::getenv("KORVA_BENCH_CASES");
    return n ? std::max(1LL, std::atoll(n)) : standard;
}

inline std::string bench_path(const char* name) {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

}  // namespace korva::bench

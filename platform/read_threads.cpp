// The threads of a reader: the environment's setting, else the process's affinity.
#include "platform/read_threads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace korva {

namespace {

// The processors the process may run on; the machine's when the affinity cannot be had.
int usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// The whole number from 1 that the setting holds, whatever its size; 0 for none.
long setting_threads(const char* set) {
    char* end = nullptr;
    const long n = std::strtol(set, &end, 10);
    return end != set && *end == '\0' && n >= 1 ? n : 0;
}

}  // namespace

int read_threads() {
    if (const char* set = std::getenv("KORVA_THREADS")) {
        if (const long n = setting_threads(set); n > 0)
            return static_cast<int>(std::min<long>(n, kMostReadThreadsSet));
    }
    return std::min(usable_processors(), kMostReadThreads);
}

std::optional<std::string> refused_threads_setting() {
    const char* set = std::getenv("KORVA_THREADS");
    if (set == nullptr) return std::nullopt;
    const long n = setting_threads(set);
    if (n > 0 && n <= kMostReadThreadsSet) return std::nullopt;
    return std::string(set);
}

}  // namespace korva

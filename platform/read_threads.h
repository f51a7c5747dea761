// How many threads a reader of one large file may take: the processors the process may run
// on, or the number its environment sets.
#pragma once

#include <optional>
#include <string>

namespace korva {

// The threads a reader takes at most by default: past them the file's bytes, not the
// processors, bound the reading.
inline constexpr int kMostReadThreads = 8;
// The most a setting may ask for.
inline constexpr int kMostReadThreadsSet = 64;

// KORVA_THREADS when it holds a whole number from 1 (1: everything on the calling thread),
// cut to kMostReadThreadsSet; else the processors the process may run on (its affinity), at
// most kMostReadThreads.
int read_threads();
// KORVA_THREADS when it is set and read_threads() does not take it as it stands (not a whole
// number from 1 to kMostReadThreadsSet), for the warning that says so; nothing otherwise.
std::optional<std::string> refused_threads_setting();

}  // namespace korva

// The sort engine SRTFIL and the merge engine MRGFIL, as SRTRUN calls them, and the sort's
// limits, which tests set small to reach its loads and runs.
#pragma once

#include <cstdint>
#include <string_view>

namespace korva {

struct SortLimits {
    int64_t area_bytes;     // the load area: record texts and their index together
    int32_t load_records;   // records a load holds at most
    int32_t block_bytes;    // bytes of each read or write
    int32_t max_runs;       // run files one sort may make
};

// The engine's own: a load area of 128 MiB, as many records as it holds, 1 MiB blocks.
// RUNMOD.sort_area, when set (tests only), takes the area's place.
SortLimits engine_sort_limits();

// SRTFIL: sorts the lines of infile into outfile by SRTCOM's keys (names of 255 characters,
// blank-padded). 0 success, 1 failure after its message. Sets SRTCOM.nrec (records read) and
// SRTCOM.area.
int32_t SRTFIL(std::string_view infile, std::string_view outfile);
// SRTFIL with the given limits; runs OUT (when given): the run files it made.
int32_t sort_file(std::string_view infile, std::string_view outfile, const SortLimits& limits,
                  int32_t* runs = nullptr);

// MRGFIL: merges the files of SORTIN01, SORTIN02, ... (up to the first undefined name, at most
// 16) into outfile; infile is not used. 0 success, 1 failure after its message. Sets
// SRTCOM.nrec (records written).
int32_t MRGFIL(std::string_view infile, std::string_view outfile);

}  // namespace korva

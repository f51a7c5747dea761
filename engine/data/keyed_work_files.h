// Keyed work files ISRnn (nn 01-11): scratch files of fixed-length binary records, appended in
// sequence and then read or rewritten by record number. Owns ISRCOM (the next record number of
// each file). The file names come from the unit table's definition names "ISRnn".
#pragma once

#include <array>
#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva {

inline constexpr int kKeyedFiles = 11;  // file numbers 01-11 have a record counter

// Next record number to append, per file number 1-11. Written by ISRWRT (set to 1 when it
// connects the file, then + 1 per record) and ISRDEL.
struct IsrcomRecord {
    std::array<int32_t, kKeyedFiles + 1> next{};  // [n] for n = 1..11; [0] unused
};
extern IsrcomRecord ISRCOM;

// Appends buffer(1:length) as the next record of file nn (connecting it on first use, with
// record length := length); key := key + 1. Stops through ISRERR on an undefined name or a
// number outside 01-11 (reason 1) or a length other than the file's (reason 4).
void ISRWRT(TextView nn, int32_t& key, TextView buffer, int32_t length);
// Reads record key of file nn into buffer (the file's record length); key := key + 1. Stops
// through ISRERR for a key below 1 or beyond the records written (2) or an unconnected file (3).
void ISRRD(TextView nn, int32_t& key, TextRef buffer);
// Rewrites record key of file nn from buffer; checks and key as ISRRD.
void ISRRD2(TextView nn, int32_t& key, TextView buffer);
// Closes file nn with deletion, if connected, and frees its unit.
void ISRDEL(TextView nn);
// Reports "Unable to allocate" (1), "Invalid key" (2), "File is not opened" (3) or "Length
// error" (4) on the console and in the listing, then the fatal stop.
[[noreturn]] void ISRERR(TextView nn, int32_t key, int32_t reason);

}  // namespace korva

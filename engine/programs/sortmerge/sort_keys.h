// SRTCOM, the key table of the sort and merge step, and the record comparison both engines
// order by. Written by SORMER (the keys) and by the two engines (the record count and the
// work-area size); read by SRTRUN for its listing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korva {

// Keys a step can give (the control statement's limit).
inline constexpr int32_t kMaxSortKeys = 12;
// Longest line the engines sort or merge; a longer one stops the engine.
inline constexpr int32_t kMaxSortLine = 4098;

struct SrtcomRecord {
    int32_t nkeys = 0;                       // keys in use, 0-12
    std::array<int32_t, kMaxSortKeys> kpos{};  // first byte of key k (1-based) in the record
    std::array<int32_t, kMaxSortKeys> klen{};  // its length in bytes (1 or more)
    std::array<int32_t, kMaxSortKeys> kord{};  // +1 ascending, -1 descending
    int32_t nrec = 0;                        // records the last sort read or the last merge wrote
    int32_t area = 0;                        // bytes of the last work area allocated
};

extern SrtcomRecord SRTCOM;

// CMPREC: compares records a (la bytes) and b (lb bytes) key by key; a key byte beyond the end
// of a record counts as code 0, below every character. -1, 0 or +1, reversed for a descending
// key; every record is equal when no key is given. Reads SRTCOM.
int32_t CMPREC(const char* a, int32_t la, const char* b, int32_t lb);

// The first 8 key bytes of a record, as CMPREC sees them (descending keys complemented, bytes
// beyond the record 0), packed so that comparing two prefixes as numbers orders the records
// as CMPREC does on those bytes. Reads SRTCOM.
uint64_t key_prefix(const char* text, int32_t length);

// True when the keys are 8 bytes or fewer in all, so that the prefix alone decides.
bool prefix_decides();

}  // namespace korva

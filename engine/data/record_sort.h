// IDSORT, the in-memory sort of fixed-length records by a key field inside each record
// (characters, a binary integer or a binary real), carrying a companion array along. It
// allocates nothing: keys are copied out byte by byte, so they need not be aligned.
#pragma once

#include <cstddef>
#include <span>

namespace korva {

// Key types of IDSORT.
inline constexpr int kSortKeyText = 0;     // IDLEN bytes compared as unsigned values
inline constexpr int kSortKeyInteger = 1;  // signed little-endian integer of 2 or 4 bytes
inline constexpr int kSortKeyReal = 2;     // little-endian IEEE real of 4 or 8 bytes

// Sorts records(1..n), each of reclen bytes, ascending by the key of idlen bytes at byte idpos
// (1-based) of type idtype; when m > 0 the m-byte records of companion follow the moves. Equal
// keys may change their order. Invalid lengths, position or type: message 218 on the console,
// then ABEND. The arrays must hold n records (a broken contract otherwise).
void IDSORT(std::span<std::byte> records, int n, int idlen, int idpos, int reclen, int idtype,
            std::span<std::byte> companion, int m);

}  // namespace korva

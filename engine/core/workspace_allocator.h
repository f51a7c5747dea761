// The best-fit block allocator of the run's workspace: WSGET, WSFREE, WSTRIM and WSJOIN over
// the block table WSCOM. It hands out word indexes and never touches the words themselves
// (workspace.h does that). Failures report messages 78-80 and stop (service_report.h).
#pragma once

#include <cstdint>

namespace korva {

inline constexpr int kWsMaxBlocks = 128;           // entries of the block table
inline constexpr int32_t kWsPageWords = 4096;      // words per page of the pool
inline constexpr int32_t kWsSegmentWords = 16384;  // no block crosses a multiple of this
inline constexpr int32_t kWsAreaWords = 16380;     // largest block: a segment less its reserve
inline constexpr int32_t kWsMaxPages = 256;        // the most whose layout fits the table

// Block table of the workspace. Written by WSGET, WSFREE, WSTRIM and WSJOIN only. The table
// is unordered; entries 1..NBLK are held in elements 0..NBLK-1.
struct WscomRecord {
    int32_t NBLK = 0;                // entries in use, 0..128
    int32_t WSSTRT[kWsMaxBlocks]{};  // first word of the block, from 1
    int32_t WSSIZE[kWsMaxBlocks]{};  // block size in words, even
    int8_t WSFRFL[kWsMaxBlocks]{};   // -1 the block is free, 0 in use
    int32_t NPAGE = 0;               // pool size in pages of 4096 words, from the last init
};
extern WscomRecord WSCOM;

// Allocates at least nbytes bytes (in/out) and returns the block's first word. Mode 1: no
// fit reports message 78 and stops. Mode 2: takes the largest free block and stores its size
// in bytes into nbytes. Other modes: 0 when nothing fits. Writes WSCOM.
int32_t WSGET(int32_t& nbytes, int32_t mode);

// index > 0: frees the block in use that starts there (message 79 and the stop when none);
// index < 0: initialises the pool with -index pages; 0: again with NPAGE pages. Writes WSCOM.
void WSFREE(int32_t index);

// Shrinks the block in use that starts at index to nbytes; the rest becomes free and merges
// with its neighbours. Message 80 and the stop when no block starts there. Writes WSCOM.
void WSTRIM(int32_t index, int32_t nbytes);

// Marks table entry `entry` (from 1) free and merges it with the free blocks right after and
// right before it. Writes WSCOM.
void WSJOIN(int32_t entry);

}  // namespace korva

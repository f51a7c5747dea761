// The only state anacore32 keeps between calls: the constants of the URAND generator (made on its
// first set-up call) and the seed of the library's shared uniform stream, which the jitter of plot
// positions and the jittered smoothing replicates draw from. Written by urand and by the callers of
// the shared stream; nothing else survives a call.
#pragma once

#include <cstdint>

namespace anacore {

// Seed of the shared uniform stream when the library is loaded; it runs on and is never reset.
constexpr double kSharedSeedStart = 1845677757.0;

struct LibraryStateRecord {
    double shared_seed = kSharedSeedStart;  // seed handed to ggubs0 by the library's own callers
    bool urand_ready = false;               // the URAND constants below have been derived
    int32_t urand_m2 = 0;                   // largest power of two below the integer range (2^30)
    int32_t urand_ia = 0;                   // multiplier, 843314861 for 32-bit integers
    int32_t urand_ic = 0;                   // increment, 453816693
    int32_t urand_mic = 0;                  // (m2 - ic) + m2, the overflow test bound
    double urand_s = 0.0;                   // 0.5 / m2, the scale to [0, 1)
};

// The one instance; not locked (the windowed programs call the library from one thread).
extern LibraryStateRecord ANASTATE;

}  // namespace anacore

// The 15-bit generator of the jitter tables: our own, so that a seed gives the same tables on
// every platform (C libraries' rand differ).
#pragma once

#include <cstdint>

namespace korva::gui {

class JitterRandom {
public:
    explicit JitterRandom(uint32_t seed) : state_(seed) {}
    // 0..32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_;
};

}  // namespace korva::gui

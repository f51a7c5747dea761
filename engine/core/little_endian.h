// Little-endian loads and stores of binary integers and IEEE reals at any byte address, as the
// engine's stored files and its workspace keep them. Byte copies only: no alignment or aliasing
// assumptions, the same result on any host.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace korva {

// Unsigned value of the n (at most 8) bytes at p, least significant byte first.
inline uint64_t load_le(const void* p, int n) {
    const auto* b = static_cast<const unsigned char*>(p);
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

// The low n (at most 8) bytes of v at p, least significant byte first.
inline void store_le(void* p, uint64_t v, int n) {
    auto* b = static_cast<unsigned char*>(p);
    for (int i = 0; i < n; ++i) {
        b[i] = static_cast<unsigned char>(v & 0xffu);
        v >>= 8;
    }
}

// Signed value of the n-byte (1-8) two's complement integer at p, sign-extended.
inline int64_t load_le_signed(const void* p, int n) {
    if (n <= 0) return 0;
    const uint64_t v = load_le(p, n);
    const int shift = 64 - 8 * n;
    // Shifting the sign bit to the top and back arithmetically extends it without overflow.
    return static_cast<int64_t>(v << shift) >> shift;
}

inline int16_t load_i16(const void* p) { return static_cast<int16_t>(load_le(p, 2)); }
inline int32_t load_i32(const void* p) { return static_cast<int32_t>(load_le(p, 4)); }
inline float load_f32(const void* p) {
    return std::bit_cast<float>(static_cast<uint32_t>(load_le(p, 4)));
}
inline double load_f64(const void* p) { return std::bit_cast<double>(load_le(p, 8)); }

inline void store_i16(void* p, int16_t v) { store_le(p, static_cast<uint16_t>(v), 2); }
inline void store_i32(void* p, int32_t v) { store_le(p, static_cast<uint32_t>(v), 4); }
inline void store_f32(void* p, float v) { store_le(p, std::bit_cast<uint32_t>(v), 4); }
inline void store_f64(void* p, double v) { store_le(p, std::bit_cast<uint64_t>(v), 8); }

}  // namespace korva

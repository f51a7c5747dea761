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

// The fixed widths spelled out byte by byte: compilers turn these into single loads and
// stores, which they do not reliably for the loops above, and the workspace and the case
// reader make them on every field.
inline uint16_t load_u16(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}
inline uint32_t load_u32(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}
inline uint64_t load_u64(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return load_u32(b) | uint64_t{load_u32(b + 4)} << 32;
}

inline int16_t load_i16(const void* p) { return static_cast<int16_t>(load_u16(p)); }
inline int32_t load_i32(const void* p) { return static_cast<int32_t>(load_u32(p)); }
inline float load_f32(const void* p) { return std::bit_cast<float>(load_u32(p)); }
inline double load_f64(const void* p) { return std::bit_cast<double>(load_u64(p)); }

inline void store_u16(void* p, uint16_t v) {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
}
inline void store_u32(void* p, uint32_t v) {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}
inline void store_u64(void* p, uint64_t v) {
    auto* b = static_cast<unsigned char*>(p);
    store_u32(b, static_cast<uint32_t>(v));
    store_u32(b + 4, static_cast<uint32_t>(v >> 32));
}

inline void store_i16(void* p, int16_t v) { store_u16(p, static_cast<uint16_t>(v)); }
inline void store_i32(void* p, int32_t v) { store_u32(p, static_cast<uint32_t>(v)); }
inline void store_f32(void* p, float v) { store_u32(p, std::bit_cast<uint32_t>(v)); }
inline void store_f64(void* p, double v) { store_u64(p, std::bit_cast<uint64_t>(v)); }

}  // namespace korva

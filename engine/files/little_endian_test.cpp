// The fixed-width loads and stores against the general byte loop, on values whose bytes all
// differ, so that a byte out of place or order shows.
#include "engine/files/little_endian.h"

#include <gtest/gtest.h>

#include <array>

namespace korva {
namespace {

TEST(LittleEndianTest, FixedWidthsAgreeWithTheByteLoop) {
    const uint64_t value = 0x8877665544332211;
    std::array<unsigned char, 9> bytes{};
    store_le(bytes.data() + 1, value, 8);  // an odd address on purpose
    const unsigned char* p = bytes.data() + 1;
    EXPECT_EQ(p[0], 0x11);
    EXPECT_EQ(p[7], 0x88);
    EXPECT_EQ(load_u16(p), load_le(p, 2));
    EXPECT_EQ(load_u32(p), load_le(p, 4));
    EXPECT_EQ(load_u64(p), value);
    EXPECT_EQ(load_i16(p), 0x2211);
    EXPECT_EQ(load_i32(p + 4), static_cast<int32_t>(0x88776655));
    EXPECT_EQ(load_f64(p), std::bit_cast<double>(value));

    std::array<unsigned char, 8> out{};
    store_u16(out.data(), 0x2211);
    EXPECT_EQ(load_le(out.data(), 2), 0x2211u);
    store_i32(out.data(), -2);
    EXPECT_EQ(load_le(out.data(), 4), 0xfffffffeu);
    store_f32(out.data(), 1.5f);
    EXPECT_EQ(load_le(out.data(), 4), std::bit_cast<uint32_t>(1.5f));
    store_f64(out.data(), -0.25);
    EXPECT_EQ(load_le(out.data(), 8), std::bit_cast<uint64_t>(-0.25));
    store_u64(out.data(), value);
    EXPECT_EQ(out[0], 0x11);
    EXPECT_EQ(out[7], 0x88);
}

}  // namespace
}  // namespace korva

/*
 * Checks the bitmap codec against a known 78-byte file, in both directions: pixels to bytes and
 * bytes to pixels. The same array serves as the expected output, as the input to read back and,
 * cut short or altered, as bad input. A hand-written packed bitmap covers the 12-byte header, and
 * the last test covers paths that cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ui/core/dib.h"

namespace {

using korva::ui::Dib;
using korva::ui::rgb;

// From testdata/bmp_3x2.py.
const std::vector<std::uint8_t> kBmp3x2 = {
    0x42, 0x4d, 0x4e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00};

// The last pixel has three different channels (red 0x12, green 0x34, blue 0x56), so a swapped
// channel order would show; the file holds it as 56 34 12. Three pixels take 9 bytes, so each row
// also has 3 bytes of padding.
Dib three_by_two() {
    const korva::ui::ColorRef pixels[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255),
                                          rgb(255, 255, 255), 0, 0x563412};
    return korva::ui::dib_from_pixels(3, 2, pixels);
}

TEST(Dib, ThreeByTwoWritesTheExpectedFile) {
    EXPECT_EQ(korva::ui::bmp_file_bytes(three_by_two()), kBmp3x2);
    const std::string path = testing::TempDir() + "dib_3x2.bmp";
    ASSERT_TRUE(korva::ui::write_dib_file(path, three_by_two()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, kBmp3x2);
    std::remove(path.c_str());
}

TEST(Dib, ReadsBackPixelsTopRowFirst) {
    auto dib = korva::ui::parse_bmp_file(kBmp3x2.data(), kBmp3x2.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->pixel(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(dib->pixel(2, 0), rgb(0, 0, 255));
    EXPECT_EQ(dib->pixel(2, 1), 0x563412u);
    // x = 3 is the first column outside a bitmap 3 wide.
    EXPECT_EQ(dib->pixel(3, 0), 0xFFFFFFFFu);
}

TEST(Dib, CoreHeaderWithTripleColourTable) {
    // 12-byte header, 2 x 2 at 1 bit, colour table of two RGB triples, rows padded to 4.
    const std::vector<std::uint8_t> packed = {12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 1, 0,
                                              0, 0, 0, 0xFF, 0xFF, 0xFF,
                                              0x40, 0, 0, 0,   // bottom row: 0 1
                                              0x80, 0, 0, 0};  // top row: 1 0
    auto dib = korva::ui::unpack_dib(packed.data(), packed.size());
    ASSERT_TRUE(dib);
    // The top row is stored second: 0x80 >> 7 gives index 1, the white entry.
    EXPECT_EQ(dib->pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dib->pixel(1, 0), 0u);
    EXPECT_EQ(dib->pixel(1, 1), 0xFFFFFFu);
}

TEST(Dib, RefusesDataShorterThanItsHeaderSays) {
    // Each cut stops at a different check: 0 and 3 at the file header, 20 and 53 at the info
    // header (53 leaves 39 of its 40 bytes), and 77 one byte short of the pixels.
    for (std::size_t cut : {0u, 3u, 20u, 53u, 77u}) {
        std::vector<std::uint8_t> bytes(kBmp3x2.begin(), kBmp3x2.begin() + cut);
        EXPECT_FALSE(korva::ui::parse_bmp_file(bytes.data(), bytes.size())) << cut;
    }
    auto huge = kBmp3x2;
    // Bytes 18 to 21 hold the width, now 0x7FFFFFFF; times 2 rows it exceeds the pixel limit, so
    // it is refused before any row size is computed.
    huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F;
    EXPECT_FALSE(korva::ui::parse_bmp_file(huge.data(), huge.size()));
}

TEST(Dib, WriteErrorIsAResult) {
    EXPECT_FALSE(korva::ui::write_dib_file("/nonexistent-dir/x.bmp", three_by_two()));
    // The device is refused because it is not a regular file, before a byte is written.
    EXPECT_FALSE(korva::ui::write_dib_file("/dev/full", three_by_two()));
}

}  // namespace

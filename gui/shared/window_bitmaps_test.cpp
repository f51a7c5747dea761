// Bitmap blocks: the .bmp file of a 3 x 2 picture, refused and damaged blocks and files, painting
// at equal and double size, conversion from a memory context and the colour table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/shared/testing/temp_dir.h"
#include "gui/shared/window_bitmaps.h"
#include "platform/ui/core/file_replace.h"
#include "platform/ui/core/recording_dc.h"

namespace korva::gui {
namespace {

using korva::ui::ColorRef;
using korva::ui::rgb;

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not a failure.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Top row red, green, blue; bottom row white, black, 0x123456 as r, g, b.
DibBlock ThreeByTwo() {
    // A ColorRef keeps red in its low byte, so 0x563412 is red 0x12, green 0x34, blue 0x56.
    const ColorRef pixels[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255), 0, 0x563412};
    return DibToBlock(korva::ui::dib_from_pixels(3, 2, pixels));
}

// A 2 x 2 picture with a 12-byte header and a colour table of two triples.
const DibBlock kCoreBlock = {12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                             0x40, 0, 0, 0, 0x80, 0, 0, 0};

TEST(WindowBitmaps, WritesTheThreeByTwoBlockAsTheLayersFixture) {
    testing::TempDir dir;
    const std::string path = dir.file("plot.bmp");
    DibBlock block = ThreeByTwo();
    // Clearing two bytes is enough, as the stored size of 24 fits in the lowest. LayoutOf ignores
    // this field for plain rows, so the block still passes.
    block[20] = block[21] = 0;  // a stored image size of 0 is recomputed
    EXPECT_EQ(WriteDIBFile(block, path), 1);
    EXPECT_EQ(FileBytes(path), FileBytes(std::string(KORVA_GUI_TESTDATA) + "/bmp_3x2.bmp"));
    // The rows take 24 bytes: two rows of 9 bytes, each padded to 12.
    EXPECT_EQ(FileBytes(path).size(), 14u + 40u + 24u);
    // Compared with a fresh block, not the altered one, because the writer has put the size of 24
    // back.
    EXPECT_EQ(ReadDIBFile(path), ThreeByTwo());
}

TEST(WindowBitmaps, RefusedBlocksWriteNothing) {
    testing::TempDir dir;
    DibBlock shorter = ThreeByTwo();
    // The header asks for 64 bytes and 63 remain.
    shorter.resize(shorter.size() - 1);
    // The second block is intact: it is refused for its 12-byte header alone.
    for (const DibBlock& block : {DibBlock{}, kCoreBlock, shorter}) {
        const std::string path = dir.file("refused.bmp");
        EXPECT_EQ(WriteDIBFile(block, path), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(WindowBitmaps, AWriteErrorGivesZeroAndKeepsTheOldFile) {
    testing::TempDir dir;
    const std::string path = dir.write("old.bmp", "old");
    {
        // The file needs 78 bytes, more than the 40 given here. The braces end the object's life
        // before the directory is checked and the next write is tried.
        korva::ui::FileSizeLimit full(40);
        EXPECT_EQ(WriteDIBFile(ThreeByTwo(), path), 0);
    }
    EXPECT_EQ(FileBytes(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // One entry means that the failed write left no temporary file beside old.bmp.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(WriteDIBFile(ThreeByTwo(), dir.file("none") + "/x.bmp"), 0);
}

TEST(WindowBitmaps, RunLengthRowsKeepTheirStoredSize) {
    testing::TempDir dir;
    // An 8-bit run-length block of 4 x 1 with 2 colours used and 6 bytes of coded rows.
    DibBlock block(40 + 8 + 6, 0);
    // The stored image size of 6 differs from the computed one on purpose: 4 pixels of 8 bits
    // would give a 4-byte row, so recomputing it would cut the coded rows.
    const std::uint8_t header[] = {40, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0, 6, 0, 0, 0};
    std::copy(std::begin(header), std::end(header), block.begin());
    // Without this count the 8 bits would imply 256 entries, and the block would be too short for
    // its own table.
    block[32] = 2;
    const std::uint8_t rows[] = {4, 1, 0, 0, 0, 1};
    std::copy(std::begin(rows), std::end(rows), block.begin() + 48);
    const std::string path = dir.file("rle.bmp");
    ASSERT_EQ(WriteDIBFile(block, path), 1);
    const auto bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 14u + block.size());
    // The row offset counts the two used entries of 4 bytes: 62.
    EXPECT_EQ(bytes[10], 14 + 40 + 8);
    // What follows the file header must equal the block byte for byte, the stored image size
    // included.
    EXPECT_EQ(DibBlock(bytes.begin() + 14, bytes.end()), block);
}

TEST(WindowBitmaps, DamagedFilesReadAsNoBlock) {
    testing::TempDir dir;
    const auto good = FileBytes(std::string(KORVA_GUI_TESTDATA) + "/bmp_3x2.bmp");
    auto notBm = good;
    notBm[0] = 'X';
    auto claimsMore = good;
    // The low byte of the claimed file size goes from 78 to 255, more than the 78 bytes present.
    claimsMore[2] = 0xFF;
    auto absurd = good;
    // Offset 18 of the file is offset 4 of the block, the width. One row would then take over 6
    // GB, so LayoutOf refuses the block by its image size without allocating anything.
    absurd[18] = absurd[19] = absurd[20] = 0xFF, absurd[21] = 0x7F;  // width 2^31 - 1
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"not BM", notBm},
                 {"cut in the header", {good.begin(), good.begin() + 20}},
                 {"cut in the rows", {good.begin(), good.end() - 1}},
                 {"claims more than it holds", claimsMore},
                 {"absurd width", absurd},
                 {"empty", {}}};
    for (const auto& c : cases) {
        const std::string path = dir.file("damaged.bmp");
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before it is read back. Opening it again also truncates the previous case.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_TRUE(ReadDIBFile(path).empty()) << c.name;
    }
    // Here the refusal comes from file_size reporting an error.
    EXPECT_TRUE(ReadDIBFile(dir.file("missing.bmp")).empty());
}

TEST(WindowBitmaps, PaintsWithOneCopyAtEqualSizeAndOneStretchAtDoubleSize) {
    korva::ui::RecordingDc screen;
    auto page = screen.create_memory_dc(10, 8);
    screen.clear_log();
    // Right and bottom are exclusive: the target is 3 x 2, the size of the source, so the plain
    // copy is chosen.
    EXPECT_EQ(PaintDIB(*page, {1, 1, 4, 3}, ThreeByTwo(), {0, 0, 3, 2}), 2);
    EXPECT_EQ(page->get_pixel(1, 1), rgb(255, 0, 0));
    EXPECT_EQ(page->get_pixel(3, 1), rgb(0, 0, 255));
    EXPECT_EQ(page->get_pixel(3, 2), 0x563412u);
    // One column right of the target keeps the white of the page.
    EXPECT_EQ(page->get_pixel(4, 1), 0xFFFFFFu);
    EXPECT_EQ(screen.log().back(), "mem1: BitBlt 1,1,3,2 mem2 0,0 0xcc0020");
    // The target is 6 x 4, yet the result is 2, since source rows are counted.
    EXPECT_EQ(PaintDIB(*page, {4, 0, 10, 4}, ThreeByTwo(), {0, 0, 3, 2}), 2);
    // The source is mem3 where it was mem2 above, as each call makes its own memory context.
    EXPECT_EQ(screen.log().back(), "mem1: StretchBlt 4,0,6,4 mem3 0,0,3,2 0xcc0020");
    // Each source pixel covers 2 x 2 target pixels.
    const ColorRef expected[2][3] = {{rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)}, {0xFFFFFF, 0, 0x563412}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(page->get_pixel(4 + x, y), expected[y / 2][x / 2]) << x << "," << y;
    EXPECT_EQ(PaintDIB(*page, {0, 0, 3, 2}, DibBlock{}, {0, 0, 3, 2}), 0);
}

TEST(WindowBitmaps, MemoryContextBecomesA24BitBlock) {
    korva::ui::RecordingDc screen;
    auto bitmap = screen.create_memory_dc(3, 2);
    const ColorRef pixels[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255), 0, 0x563412};
    for (int i = 0; i < 6; ++i) bitmap->set_pixel(i % 3, i / 3, pixels[i]);
    // Whole blocks are compared, so the header and the row padding have to agree as well as the
    // pixels.
    EXPECT_EQ(BitmapToDIB(*bitmap, 3, 2), ThreeByTwo());
    EXPECT_TRUE(BitmapToDIB(*bitmap, 0, 2).empty());
    EXPECT_FALSE(CreateSystemPalette());
}

TEST(WindowBitmaps, HeaderFieldsAndColourTable) {
    EXPECT_EQ(DIBWidth(kCoreBlock), 2);
    EXPECT_EQ(DIBHeight(kCoreBlock), 2);
    EXPECT_EQ(DIBNumColors(kCoreBlock), 2);
    // Two entries of 3 bytes make 6, and with the 12-byte header the rows start at 18.
    EXPECT_EQ(DIBPaletteSize(kCoreBlock), 6);
    EXPECT_EQ(FindDIBBits(kCoreBlock), 18u);
    Palette palette;
    ASSERT_EQ(CreateDIBPalette(kCoreBlock, palette), 1);
    EXPECT_EQ(palette.entries, (std::vector<ColorRef>{0, 0xFFFFFF}));
    const DibBlock rgb24 = ThreeByTwo();
    EXPECT_EQ(DIBNumColors(rgb24), 0);
    EXPECT_EQ(FindDIBBits(rgb24), 40u);
    EXPECT_EQ(CreateDIBPalette(rgb24, palette), 0);
    EXPECT_EQ(CopyGlobalBlock(rgb24), rgb24);
    // The second block has 3 bytes, too few even for the 4-byte header length, so LayoutOf stops
    // before its first read.
    for (const DibBlock& bad : {DibBlock{}, DibBlock{40, 0, 0}}) {
        EXPECT_EQ(DIBWidth(bad), 0);
        EXPECT_EQ(FindDIBBits(bad), 0u);
        EXPECT_EQ(PaintDIB(*korva::ui::RecordingDc().create_memory_dc(2, 2), {0, 0, 2, 2}, bad, {0, 0, 2, 2}), 0);
    }
}

}  // namespace
}  // namespace korva::gui

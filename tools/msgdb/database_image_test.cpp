// The database files as bytes: cross-reference blocks, pointers and master records.

#include "tools/msgdb/database_image.h"

#include <gtest/gtest.h>

#include "engine/core/message_database_layout.h"
#include "tools/msgdb/catalogue_check.h"

namespace korva::msgdb {
namespace {

// Builds small catalogues in memory, passes them to build_database and numbers_header, and
// compares the resulting bytes and text with the expected layout. The checks follow a lookup:
// pointer_of turns a message number into a cross-reference slot, the pointer splits into a block
// and an offset, and get16 and get32 read the master record there as little-endian signed values.
// None of these helpers checks bounds, so a test must ask only for places inside the image.
std::int32_t get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}
std::int32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened to unsigned first, because 0x80 shifted left by 24 does not fit in
    // an int.
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

MessageEntry line_entry(std::int32_t number, std::string text) {
    MessageEntry entry;
    entry.number = number;
    entry.kind = MessageKind::kLine;
    entry.name = "M" + std::to_string(number);
    entry.text = std::move(text);
    return entry;
}

std::int32_t pointer_of(const DatabaseImage& image, std::int32_t n) {
    // Slot 0 of a block holds the block's own number, so pointers start at slot 1. With 127
    // pointers to a block, number 127 gives k = 1, e = 127 and byte 508, the last slot; number 128
    // gives k = 2, e = 1 and byte 516.
    std::int32_t k = (n - 1) / kPointersPerBlock + 1;
    std::int32_t e = n - kPointersPerBlock * (k - 1);
    return get32(image.cross_reference, static_cast<std::size_t>(k - 1) * kBlockSize + 4 * e);
}

TEST(DatabaseImage, CrossReferenceBlocksCoverEveryNumber) {
    std::vector<MessageEntry> entries = {line_entry(1, " one"), line_entry(127, " last of 1"),
                                         line_entry(128, " first of 2"), line_entry(300, " x")};
    DatabaseImage image = build_database(entries);
    ASSERT_EQ(image.cross_reference.size(), 3u * kBlockSize);  // 300 numbers: 3 blocks
    for (std::int32_t k = 1; k <= 3; ++k)
        EXPECT_EQ(get32(image.cross_reference, (k - 1) * kBlockSize), k);
    // Blocks count from 1, so even the first record has a nonzero pointer and 0 is free to mean
    // absent.
    EXPECT_EQ(pointer_of(image, 1), 1 * kPointerBlockFactor + 0);
    EXPECT_EQ(pointer_of(image, 2), 0);    // absent
    EXPECT_EQ(pointer_of(image, 200), 0);  // absent, in a block of its own
    EXPECT_EQ(image.master.size() % kBlockSize, 0u);
}

TEST(DatabaseImage, RecordsSitWhereTheirPointersSay) {
    std::vector<MessageEntry> entries;
    for (std::int32_t n = 1; n <= 40; ++n) {
        // The repeat count runs between 1 and 224, so the records differ in length and start at
        // varied offsets.
        entries.push_back(line_entry(n, " text " + std::string(n * 7 % 230, 'a' + n % 26)));
        entries.back().kind = MessageKind::kText;  // wider than a listing line
    }
    ASSERT_TRUE(check_catalogue(entries).empty());
    DatabaseImage image = build_database(entries);

    int crossing = 0;
    for (const MessageEntry& entry : entries) {
        std::int32_t p = pointer_of(image, entry.number);
        std::int32_t block = p / kPointerBlockFactor, offset = p % kPointerBlockFactor;
        // Both asserts must precede the reads below, which index the master file with block - 1
        // and this offset.
        ASSERT_GE(block, 1);
        ASSERT_LE(offset, kBlockSize - kRecordHeadSize) << entry.number;
        std::size_t at = static_cast<std::size_t>(block - 1) * kBlockSize + offset;
        std::string field = stored_field(entry);
        EXPECT_EQ(get32(image.master, at), entry.number);
        EXPECT_EQ(get16(image.master, at + 4), record_length(entry));
        EXPECT_EQ(get16(image.master, at + 12), 24);  // data offset
        EXPECT_EQ(get16(image.master, at + 14), 1);   // one field
        EXPECT_EQ(get16(image.master, at + 18), kTextTag);
        EXPECT_EQ(get16(image.master, at + 20), 0);
        // The stored length includes the two delimiters that stored_field adds to the text.
        EXPECT_EQ(get16(image.master, at + 22), static_cast<std::int32_t>(field.size()));
        EXPECT_EQ(std::string(image.master.begin() + at + 24,
                              image.master.begin() + at + 24 + field.size()),
                  field);
        if (offset + record_length(entry) > kBlockSize) ++crossing;
    }
    EXPECT_GT(crossing, 0);  // records run on across block boundaries
}

TEST(DatabaseImage, RecordNeverStartsInTheLastFiveBytesOfABlock) {
    // 24 + 2 + 481 = 507 bytes: five bytes of block 1 are left after the first record.
    std::vector<MessageEntry> entries = {line_entry(1, std::string(481, ' ')),
                                         line_entry(2, " next")};
    // The first record fills bytes 0 to 506, so the second has to move on to block 2, offset 0.
    DatabaseImage image = build_database(entries);
    EXPECT_EQ(pointer_of(image, 2), 2 * kPointerBlockFactor + 0);

    entries[0].text.pop_back();  // 506 bytes: six are left, enough for the number and length
    // Bytes 506 to 511 are now free: the second record's head just fits and the rest runs into
    // block 2.
    image = build_database(entries);
    EXPECT_EQ(pointer_of(image, 2), 1 * kPointerBlockFactor + 506);
}

TEST(DatabaseImage, HeaderNamesEveryNumber) {
    std::vector<MessageEntry> entries = {line_entry(4, "0x"), line_entry(19, "0y")};
    entries[0].name = "StepSkippedByCheck";
    std::string header = numbers_header(entries);
    EXPECT_NE(header.find("inline constexpr std::int32_t kStepSkippedByCheck = 4;"),
              std::string::npos);
    EXPECT_NE(header.find("inline constexpr std::int32_t kM19 = 19;"), std::string::npos);
    EXPECT_NE(header.find("namespace korva::msg"), std::string::npos);
}

}  // namespace
}  // namespace korva::msgdb

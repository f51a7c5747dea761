// The catalogue reader on the database this build produced: block look-up, records across
// block boundaries, absent and deleted records, and the bounds every caller relies on.

#include "engine/core/message_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/built_message_database.h"
#include "engine/files/file_manager.h"
#include "engine/files/little_endian.h"
#include "engine/files/service_seam.h"
#include "engine/files/testing/test_services.h"
#include "platform/platform.h"

namespace korva {
namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector instead of an error, which is why SetUp
// asserts that both files have bytes before any test runs.
Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Where record n stands in the master file, decoded straight from the file bytes.
struct RawRecord {
    bool present = false;
    int32_t block = 0, offset = 0;  // from its pointer
    std::string field;              // the text field, read from the contiguous file bytes
};

// An independent decoding to compare the catalogue with: it indexes the whole file at once, with
// no cache and no block-by-block copying. n must be 1 or more. A number past the last pointer, a
// deleted record or a pointer without a block comes back with present false.
RawRecord raw_record(const Bytes& xrf, const Bytes& mst, int32_t n) {
    RawRecord raw;
    // Each 512-byte block starts with its own 4-byte number, so pointer i of a block (from 1)
    // stands at byte 4 * i. Record 127 gives 0 + 4 * 127 = 508, the last pointer of block 1;
    // record 128 gives 512 + 4 * 1 = 516, the first of block 2.
    const size_t at = static_cast<size_t>((n - 1) / 127) * 512 + 4 * ((n - 1) % 127 + 1);
    if (at + 4 > xrf.size()) return raw;
    const int32_t pointer = load_i32(&xrf[at]);
    // A negative pointer marks a deleted record. A positive one below 2048 has an offset but block
    // 0, and blocks count from 1.
    if (pointer <= 0 || pointer / 2048 == 0) return raw;
    raw.present = true;
    raw.block = pointer / 2048;
    // The offset field runs to 2047 but only its low nine bits place the record: a pointer of 5 *
    // 2048 + 512 + 40 means block 5, byte 40.
    raw.offset = pointer % 2048 % 512;
    const size_t start = static_cast<size_t>(raw.block - 1) * 512 + raw.offset;
    // The data offset is in the leader at byte 12. The directory follows the 18-byte leader, so
    // the first entry has its tag at 18, position at 20 and length at 22. Only this first entry is
    // read, so the comparisons hold for records whose text is their first field.
    const int32_t data = load_i16(&mst[start + 12]);
    const int32_t position = load_i16(&mst[start + 20]);
    const int32_t length = load_i16(&mst[start + 22]);
    raw.field.assign(mst.begin() + start + data + position,
                     mst.begin() + start + data + position + length);
    return raw;
}

std::string fetched_format(int32_t n) {
    FixedText<kMsgBufSize> text;
    MSGFMT(text, n);
    return std::string(text.view().until_nul());
}

// len goes back to the caller as MSGTXT set it, possibly negative; the clamp keeps a negative
// length from turning into a huge size_t.
std::string fetched_line(int32_t n, int32_t& len) {
    FixedText<kMsgBufSize> text;
    MSGTXT(text, n, len, 0);
    return std::string(text.str().substr(0, static_cast<size_t>(std::max(len, 0))));
}

// Each test reads the database files this build produced, puts them (or an altered copy) into
// the memory file system and opens them there through the file manager.
class MessageCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        xrf_ = read_file(std::string(msgdb::kBuiltDatabase) + ".XRF");
        mst_ = read_file(std::string(msgdb::kBuiltDatabase) + ".MST");
        ASSERT_FALSE(xrf_.empty());
        ASSERT_FALSE(mst_.empty());
    }
    // MSTCOM is global and outlives the fixture. Without the reset, the next test's reopen would
    // detach slot numbers left by this one.
    void TearDown() override { MSTCOM = MstcomRecord(); }

    void open(const Bytes& xrf, const Bytes& mst) {
        services_.platform.files.put("KORVA.XRF", std::string(xrf.begin(), xrf.end()));
        services_.platform.files.put("KORVA.MST", std::string(mst.begin(), mst.end()));
        reopen();
    }
    void open_built() { open(xrf_, mst_); }
    void reopen() {
        // Some tests open several altered copies in turn. The old slots are given back before
        // MSGOPN, because it resets MSTCOM and their numbers would then be lost.
        for (int32_t slot : {MSTCOM.mst_slot, MSTCOM.xrf_slot})
            if (slot > 0) FDETACH(slot);
        MSGOPN(TextView(std::string_view("KORVA")));
    }
    // Byte position in the master file of record n's directory entry field (0 tag, 2, 4 length).
    size_t directory_at(int32_t n, int field) const {
        // Record n must be present: an absent one has block 0, and the subtraction below would
        // wrap round. The position comes from the unaltered files and is equally valid in a copy
        // whose directory is being changed.
        RawRecord raw = raw_record(xrf_, mst_, n);
        return static_cast<size_t>(raw.block - 1) * 512 + raw.offset + 18 + field;
    }

    TestServices services_;
    // Kept unaltered: tests change copies, so these stay the reference for raw_record.
    Bytes xrf_, mst_;
};

TEST_F(MessageCatalogue, FirstAndLastOfBlockOneAndFirstOfBlockTwo) {
    open_built();
    int32_t len = -9;
    const std::string banner = fetched_line(1, len);
    EXPECT_EQ(MSTCOM.xrf_block, 1);
    RawRecord raw1 = raw_record(xrf_, mst_, 1);
    ASSERT_TRUE(raw1.present);
    EXPECT_EQ(banner, raw1.field.substr(1, raw1.field.size() - 2));  // delimiters dropped
    EXPECT_EQ(len, static_cast<int32_t>(raw1.field.size()) - 2);

    // The last record of block 1, the first of block 2, then back to block 1, so the single cached
    // block has to be replaced in both directions.
    const struct { int32_t n, block; } cases[] = {{127, 1}, {128, 2}, {1, 1}};
    for (const auto& c : cases) {
        RawRecord raw = raw_record(xrf_, mst_, c.n);
        ASSERT_TRUE(raw.present) << c.n;
        EXPECT_EQ(fetched_format(c.n), raw.field) << c.n;
        EXPECT_EQ(MSTCOM.xrf_block, c.block) << c.n;
    }
}

TEST_F(MessageCatalogue, EveryRecordReadsWholeAcrossBlockBoundaries) {
    open_built();
    int crossing = 0, present = 0;
    // Whole blocks times 127 pointers: a file of 1024 bytes has room for records 1 to 254.
    const int32_t highest = static_cast<int32_t>(xrf_.size() / 512 * 127);
    for (int32_t n = 1; n <= highest; ++n) {
        RawRecord raw = raw_record(xrf_, mst_, n);
        int32_t block = 0, offset = 0;
        const int32_t status = XRFGET(n, block, offset);
        if (!raw.present) {
            EXPECT_EQ(status, kXrfAbsent) << n;
            EXPECT_EQ(fetched_format(n), "(1X)") << n;
            continue;
        }
        ++present;
        EXPECT_EQ(status, kXrfPresent) << n;
        EXPECT_EQ(fetched_format(n), raw.field) << n;
        const size_t start = static_cast<size_t>(raw.block - 1) * 512 + raw.offset;
        // Byte 4 of the leader is the record's length. A record at offset 480 with length 60 ends
        // at 540, so its tail is in the next block.
        if (raw.offset + load_i16(&mst_[start + 4]) > 512) ++crossing;
    }
    // These bounds keep the loop from passing on a database that is nearly empty or has no records
    // split between blocks.
    EXPECT_GT(present, 300);
    EXPECT_GT(crossing, 10);  // plenty of records run on into the next block
}

TEST_F(MessageCatalogue, AbsentNumbersGiveTheDefaults) {
    open_built();
    const int32_t beyond = static_cast<int32_t>(xrf_.size() / 512 * 127) + 1;
    // 2 is a gap within the first block, beyond is the first number without a pointer, and
    // INT32_MIN is where computing n - 1 ahead of a range check would overflow.
    const int32_t cases[] = {2, 0, -1, -128, beyond, beyond + 5000, INT32_MAX, INT32_MIN};
    for (int32_t n : cases) {
        int32_t len = 7;
        FixedText<kMsgBufSize> text;
        // Dirties the text so that the blank check below proves MSGTXT cleared it.
        text.set(1, 'x');
        MSGTXT(text, n, len, 0);
        EXPECT_EQ(len, 0) << n;
        EXPECT_EQ(text.view().trimmed_size(), 0) << n;
        EXPECT_EQ(fetched_format(n), "(1X)") << n;
        FixedText<kMsgBufSize> format;
        MSGFMT(format, n);
        // Columns count from 1: "(1X)" fills 1 to 4, the NUL is in 5 and the blanks begin at 6.
        EXPECT_EQ(format(5), kNul) << n;
        EXPECT_EQ(format(6), kBlank) << n;
    }
}

TEST_F(MessageCatalogue, DeletedRecordIsAbsent) {
    Bytes xrf = xrf_;
    const size_t at = 4 * 4;  // pointer of message 4 in block 1
    ASSERT_GT(load_i32(&xrf[at]), 0);
    // Only the sign changes, so the pointer still holds the block and offset; the assertion above
    // makes sure the result is negative.
    store_i32(&xrf[at], -load_i32(&xrf[at]));
    open(xrf, mst_);

    int32_t block = 0, offset = 0;
    EXPECT_EQ(XRFGET(4, block, offset), kXrfDeleted);
    EXPECT_EQ(fetched_format(4), "(1X)");
    int32_t len = 3;
    fetched_line(4, len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(fetched_format(5), raw_record(xrf_, mst_, 5).field);  // its neighbour is intact
}

TEST_F(MessageCatalogue, OffsetFieldBitsOf512And1024DoNotCount) {
    // 1536 sets both bits. With a stored offset below 512 the sum is at most 511 + 1536 = 2047, so
    // nothing carries into the block number.
    for (int32_t extra : {512, 1024, 1536}) {
        Bytes xrf = xrf_;
        const size_t at = 3 * 4;  // pointer of message 3 in block 1
        store_i32(&xrf[at], load_i32(&xrf[at]) + extra);
        open(xrf, mst_);
        EXPECT_EQ(fetched_format(3), raw_record(xrf_, mst_, 3).field) << extra;
    }
}

TEST_F(MessageCatalogue, BlockNumberSignIsNotUsed) {
    Bytes xrf = xrf_;
    // Byte 512 is the first word of block 2, its own number; the magnitude still matches.
    store_i32(&xrf[512], -2);
    open(xrf, mst_);
    EXPECT_EQ(fetched_format(128), raw_record(xrf_, mst_, 128).field);
}

TEST_F(MessageCatalogue, BlockWithAnotherNumberIsNotTrusted) {
    Bytes xrf = xrf_;
    store_i32(&xrf[512], 13);  // block 2 claims to be block 13, which holds no message
    open(xrf, mst_);
    EXPECT_EQ(fetched_format(128), "(1X)");
    // Fetching message 1 brings block 1 into the cache, so the next look-up of 128 has to read
    // block 2 again.
    EXPECT_EQ(fetched_format(1), raw_record(xrf_, mst_, 1).field);
    EXPECT_EQ(fetched_format(128), "(1X)");          // read again, still refused
    // Record 1525 is the first of block 13, as 1524 / 127 = 12 blocks precede it. A cache labelled
    // with the claimed number would answer with message 128.
    EXPECT_EQ(fetched_format(12 * 127 + 1), "(1X)");  // nor taken for block 13 from the cache
}

TEST_F(MessageCatalogue, FieldOfOneByteGivesLengthMinusOne) {
    Bytes mst = mst_;
    // A line drops the first and last character of its field, so a length of 1 gives 1 - 2 = -1,
    // which callers must clamp.
    store_i16(&mst[directory_at(3, 4)], 1);
    open(xrf_, mst);
    int32_t len = 0;
    EXPECT_EQ(fetched_line(3, len), "");
    EXPECT_EQ(len, -1);
}

TEST_F(MessageCatalogue, DirectoryOutsideItsRecordIsAbsent) {
    const struct {
        const char* label;
        int field;
        int16_t value;
    } cases[] = {
        {"field longer than the record", 4, 2000},
        {"field before the data", 2, -30},
    };
    for (const auto& c : cases) {
        Bytes mst = mst_;
        store_i16(&mst[directory_at(3, c.field)], c.value);
        open(xrf_, mst);
        EXPECT_EQ(fetched_format(3), "(1X)") << c.label;
    }
}

TEST_F(MessageCatalogue, RecordTooLongForTheCallersTextIsAbsent) {
    open_built();
    int32_t len = 0;
    const std::string banner = fetched_line(1, len);
    ASSERT_GT(len, 4);

    std::string exact(static_cast<size_t>(len), '?');
    MSGTXT(TextRef(exact), 1, len, 0);
    EXPECT_EQ(exact, banner);  // a text of exactly its length takes it

    // One character short gives a blank text and length 0, not a truncated message.
    std::string shorter(static_cast<size_t>(len - 1), '?');
    MSGTXT(TextRef(shorter), 1, len, 0);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(shorter, std::string(shorter.size(), ' '));

    const std::string field = raw_record(xrf_, mst_, 4).field;
    // A format needs its length plus one character, unlike a line, which fits exactly.
    std::string format(field.size(), '?');  // no room for the NUL after it
    MSGFMT(TextRef(format), 4);
    EXPECT_EQ(format.substr(0, 5), std::string("(1X)") + kNul);
}

TEST_F(MessageCatalogue, OffsetFieldCountsOnlyItsLowNineBits) {
    open_built();
    RawRecord raw = raw_record(xrf_, mst_, 3);
    ASSERT_TRUE(raw.present);
    // Both start zeroed, so bytes that neither call writes compare equal.
    std::array<uint8_t, msgdb::kMaxRecordLength> direct{}, reduced{};
    ASSERT_TRUE(MSTGET(MSTCOM.mst_slot, direct, raw.block, raw.offset));
    ASSERT_TRUE(MSTGET(MSTCOM.mst_slot, reduced, raw.block, raw.offset + 512));
    EXPECT_EQ(direct, reduced);
    // The 6-byte head must lie within the starting block: 507 + 6 = 513 is one byte too many,
    // while 506 would just fit.
    EXPECT_FALSE(MSTGET(MSTCOM.mst_slot, reduced, raw.block, 507));  // head past the block
    EXPECT_FALSE(MSTGET(MSTCOM.mst_slot, reduced, 100000, 0));       // beyond the file
}

TEST_F(MessageCatalogue, MissingDatabaseIsReportedAndEndsTheRun) {
    int exit_code = 0;
    try {
        // The trailing blanks must be gone before the extension is added, as the names expected
        // below show.
        MSGOPN(TextView(std::string_view("NOSUCH/KORVA   ")));
    } catch (const ProcessStopped& stop) {
        // If MSGOPN returned normally, exit_code would stay 0 and the check below would fail.
        exit_code = stop.exit_code;
    }
    EXPECT_EQ(exit_code, 16) << "no step could report its errors without the messages";
    EXPECT_LT(MSTCOM.mst_slot, 0);
    // A failed master file does not end the run at once: the cross-reference file is tried too,
    // and its report comes last.
    EXPECT_LT(MSTCOM.xrf_slot, 0);
    // The file manager reports each failed open too; the catalogue adds its own console line.
    const auto& longs = services_.longs;
    EXPECT_EQ(std::count(longs.begin(), longs.end(),
                         "0:mfopen --- error opening mst file : NOSUCH/KORVA.MST"),
              1);
    ASSERT_FALSE(longs.empty());
    EXPECT_EQ(longs.back(), "0: Error opening xrf file : NOSUCH/KORVA.XRF");
    EXPECT_NE(services_.platform.out.str().find(
                  "the message database (OrcaDb) cannot be opened: NOSUCH/KORVA.MST"),
              std::string::npos);
}

TEST_F(MessageCatalogue, RecordWithoutTextTagIsReportedOnTheListing) {
    UnitSpec spec;
    spec.action = UnitAction::Write;
    spec.status = UnitStatus::Replace;
    // Unit 6 is connected before the fetch so that the report lands in a file the test can read.
    ASSERT_EQ(PLATFORM.units.connect(6, "LISTING", spec), 0);
    Bytes mst = mst_;
    // Changes the tag from 6, the text tag, to 7, so the directory search finds no match.
    store_i16(&mst[directory_at(5, 0)], 7);
    open(xrf_, mst);
    // The last directory entry examined still supplies the text.
    EXPECT_EQ(fetched_format(5), raw_record(xrf_, mst_, 5).field);
    PLATFORM.units.close(6, false);
    // Compares the entire listing, so a second report or any other line would fail the test.
    EXPECT_EQ(services_.platform.files.contents("LISTING"), " Tag not found for MFN 5\r\n");
}

TEST_F(MessageCatalogue, OpenRoutesTheServiceTextsToTheCatalogue) {
    open_built();
    int32_t len = 0;
    EXPECT_EQ(SERVICES.message_text(1), fetched_line(1, len));
    EXPECT_EQ(SERVICES.message_format(4), raw_record(xrf_, mst_, 4).field);
    // Message 2 is absent, so the default format has to come through the routed call as well.
    EXPECT_EQ(SERVICES.message_format(2), "(1X)");
}

}  // namespace
}  // namespace korva

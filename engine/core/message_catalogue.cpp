// Reads the message database through the file manager, one 512-byte block at a time, with one
// cached block per file. Every number, pointer, length and directory entry read from the files
// is checked before use: a record that cannot be read whole counts as absent.

#include "engine/core/message_catalogue.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/files/file_manager.h"
#include "engine/files/formatted_io.h"
#include "engine/files/little_endian.h"
#include "engine/files/service_seam.h"
#include "platform/process_stop.h"

namespace korva {

MsgcomRecord MSGCOM;
MstcomRecord MSTCOM;

namespace {

using msgdb::kBlockSize;
using msgdb::kMaxRecordLength;
using msgdb::kPointerBlockFactor;
using msgdb::kPointersPerBlock;
using msgdb::kRecordHeadSize;
using Record = std::array<uint8_t, kMaxRecordLength>;

// Console texts of a database file that cannot be opened; the name follows each.
constexpr std::string_view kXrfOpenFailed = " Error opening xrf file : ";
constexpr std::string_view kMstOpenFailed = "mfopen --- error opening mst file : ";
// The console line of a run that ends because its message database cannot be opened.
constexpr std::string_view kDatabaseMissing =
    " Korva engine stopped: the message database (OrcaDb) cannot be opened: ";
// Written onto the listing when a record has no text field; the record number follows.
constexpr std::string_view kTagNotFound = " Tag not found for MFN ";
// Format text of an absent message: one record holding one blank.
constexpr std::string_view kAbsentFormat = "(1X)";
// Longest file name the file manager takes, before its NUL.
constexpr std::size_t kMaxFileName = 254;
constexpr int kListingUnit = 6;
constexpr int kConsoleUnit = 0;

std::string database_file_name(TextView path, std::string_view extension) {
    std::string_view stem = path.until_nul();
    while (!stem.empty() && stem.back() == kBlank) stem.remove_suffix(1);
    return std::string(stem) + std::string(extension);
}

// Opens one database file for reading; a name too long for the file manager is refused rather
// than cut, since a cut name may be another file.
int32_t open_database_file(TextView path, std::string_view extension,
                           std::string_view failure_text) {
    std::string name = database_file_name(path, extension);
    int32_t slot = -1;
    if (name.size() <= kMaxFileName && FOPEN(slot, name, kAccessRead) > 0) return slot;
    SERVICES.print_long(failure_text, name, kConsoleUnit);
    return -1;
}

// Reads block `block` (from 1) of the file in slot into buffer; false, buffer untouched, when
// the block lies outside the file or the slot is not open.
bool read_block(int32_t slot, int32_t block, std::array<uint8_t, kBlockSize>& buffer) {
    if (slot < 1 || block < 1 || block - 1 > INT32_MAX / kBlockSize) return false;
    std::array<uint8_t, kBlockSize> fresh;
    FSEEK(slot, (block - 1) * kBlockSize, 0);
    if (FREAD(slot, fresh.data(), kBlockSize) != kBlockSize) return false;
    buffer = fresh;
    return true;
}

bool load_master_block(int32_t slot, int32_t block) {
    if (MSTCOM.mst_block == block) return true;
    if (!read_block(slot, block, MSTCOM.mst_buffer)) {
        MSTCOM.mst_block = -1;
        return false;
    }
    MSTCOM.mst_block = block;
    return true;
}

struct TextField {
    int32_t start = 0;   // byte of the record where the field begins
    int32_t length = 0;  // its length in bytes
};

// Finds the field of the first directory entry with the text tag; a record without one falls
// back on its last entry after the tag-not-found line. False for a record whose directory or
// field does not lie inside it, or that has no entries at all.
bool find_text_field(const Record& record, TextField& field) {
    const int32_t length = load_i16(record.data() + msgdb::kLengthOffset);
    const int32_t data_offset = load_i16(record.data() + msgdb::kDataOffsetOffset);
    const int32_t entries = load_i16(record.data() + msgdb::kFieldCountOffset);
    if (entries < 1 || msgdb::kLeaderSize + entries * msgdb::kDirectoryEntrySize > length)
        return false;
    int32_t chosen = entries - 1;
    for (int32_t i = 0; i < entries; ++i) {
        const uint8_t* entry = record.data() + msgdb::kLeaderSize + i * msgdb::kDirectoryEntrySize;
        if (load_i16(entry) == msgdb::kTextTag) {
            chosen = i;
            break;
        }
        if (i == entries - 1) {
            std::string line = std::string(kTagNotFound) +
                               std::to_string(load_i32(record.data() + msgdb::kNumberOffset));
            write_unit(kListingUnit, "(A)", {FormatValue(std::string_view(line))});
        }
    }
    const uint8_t* entry = record.data() + msgdb::kLeaderSize + chosen * msgdb::kDirectoryEntrySize;
    const int32_t position = load_i16(entry + 2);
    field.length = load_i16(entry + 4);
    field.start = data_offset + position;
    return data_offset >= 0 && position >= 0 && field.length >= 0 &&
           field.start + field.length <= length;
}

// Looks message n up and reads its record into record; false when it is not there to use.
bool fetch_record(int32_t n, Record& record, TextField& field) {
    int32_t block = 0, offset = 0;
    if (XRFGET(n, block, offset) != kXrfPresent) return false;
    return MSTGET(MSTCOM.mst_slot, record, block, offset % kBlockSize) &&
           find_text_field(record, field);
}

}  // namespace

void MSGOPN(TextView path) {
    MSTCOM = MstcomRecord();
    MSTCOM.mst_slot = mfopen(path);
    MSTCOM.xrf_slot = XRFOPN(path);
    // Without its messages no step could say why it failed: the run ends here.
    if (MSTCOM.mst_slot < 0 || MSTCOM.xrf_slot < 0) {
        const std::string_view extension = MSTCOM.mst_slot < 0 ? ".MST" : ".XRF";
        process_stop_with_text(std::string(kDatabaseMissing) +
                               database_file_name(path, extension));
    }
    SERVICES.message_text = [](int n) {
        FixedText<kMsgBufSize> text;
        int32_t len = 0;
        MSGTXT(text, n, len, 0);
        return std::string(text.str().substr(0, static_cast<size_t>(std::max(len, 0))));
    };
    SERVICES.message_format = [](int n) {
        FixedText<kMsgBufSize> text;
        MSGFMT(text, n);
        return std::string(text.view().until_nul());
    };
}

int32_t mfopen(TextView path) {
    MSTCOM.mst_block = -1;
    return open_database_file(path, ".MST", kMstOpenFailed);
}

int32_t XRFOPN(TextView path) {
    MSTCOM.xrf_block = -1;
    return open_database_file(path, ".XRF", kXrfOpenFailed);
}

void XRFDEC() {
    for (int32_t e = 0; e < kPointersPerBlock; ++e) {
        const int32_t pointer = load_i32(MSTCOM.xrf_buffer.data() + 4 * (e + 1));
        // The magnitude of INT32_MIN does not exist; it decodes as a deleted record.
        const int32_t magnitude = pointer == INT32_MIN ? 0 : std::abs(pointer);
        const int32_t block = magnitude / kPointerBlockFactor;
        MSTCOM.xrf_entry_block[e] = pointer < 0 ? -std::max(block, 1) : block;
        MSTCOM.xrf_entry_offset[e] = magnitude % kPointerBlockFactor;
    }
}

int32_t XRFGET(int32_t n, int32_t& block, int32_t& offset) {
    block = 0;
    offset = 0;
    if (n < 1) return kXrfAbsent;
    const int32_t k = (n - 1) / kPointersPerBlock + 1;
    const int32_t e = n - kPointersPerBlock * (k - 1);
    if (MSTCOM.xrf_block != k) {
        if (!read_block(MSTCOM.xrf_slot, k, MSTCOM.xrf_buffer)) return kXrfAbsent;
        XRFDEC();
        // A block that does not carry its own number is neither used nor cached: cached under
        // the number it claims, it would answer for the records of another block.
        const int32_t stored = load_i32(MSTCOM.xrf_buffer.data());  // its sign is not used
        if (stored != k && stored != -k) {
            MSTCOM.xrf_block = -1;
            return kXrfAbsent;
        }
        MSTCOM.xrf_block = k;
    }
    const int32_t stored_block = MSTCOM.xrf_entry_block[e - 1];
    block = std::abs(stored_block);
    offset = MSTCOM.xrf_entry_offset[e - 1];
    if (stored_block < 0) return kXrfDeleted;
    if (block > 0) return kXrfPresent;
    return offset != 0 ? kXrfAbsentWithOffset : kXrfAbsent;
}

bool MSTGET(int32_t slot, Record& record, int32_t block, int32_t offset) {
    if (offset >= kBlockSize) offset -= kBlockSize;
    if (offset < 0 || offset > kBlockSize - kRecordHeadSize) return false;
    if (!load_master_block(slot, block)) return false;
    std::copy_n(MSTCOM.mst_buffer.begin() + offset, kRecordHeadSize, record.begin());
    const int32_t length = load_i16(record.data() + msgdb::kLengthOffset);
    if (length < kRecordHeadSize || length > kMaxRecordLength) return false;

    int32_t taken = kRecordHeadSize;
    int32_t piece = std::min(length - kRecordHeadSize, kBlockSize - kRecordHeadSize - offset);
    std::copy_n(MSTCOM.mst_buffer.begin() + offset + kRecordHeadSize, piece,
                record.begin() + taken);
    taken += piece;
    while (taken < length) {
        if (block == INT32_MAX || !load_master_block(slot, ++block)) return false;
        piece = std::min(length - taken, kBlockSize);
        std::copy_n(MSTCOM.mst_buffer.begin(), piece, record.begin() + taken);
        taken += piece;
    }
    return true;
}

void MSGFMT(TextRef text, int32_t n) {
    text.fill(kBlank);
    text.assign(kAbsentFormat);
    text.set(static_cast<int>(kAbsentFormat.size()) + 1, kNul);
    TextField field;
    if (!fetch_record(n, MSTCOM.fmt_record, field)) return;
    if (field.length + 1 > text.size()) return;  // with its NUL the text would not fit
    for (int32_t i = 0; i < field.length; ++i)
        text.set(i + 1, static_cast<char>(MSTCOM.fmt_record[field.start + i]));
    text.set(field.length + 1, kNul);
}

void MSGTXT(TextRef text, int32_t n, int32_t& len, int32_t /*spare*/) {
    text.fill(kBlank);
    len = 0;
    TextField field;
    if (!fetch_record(n, MSTCOM.txt_record, field)) return;
    const int32_t inner = field.length - 2;  // the field less its two delimiters
    if (inner > text.size()) return;
    for (int32_t i = 0; i < inner; ++i)
        text.set(i + 1, static_cast<char>(MSTCOM.txt_record[field.start + 1 + i]));
    len = inner;
}

}  // namespace korva

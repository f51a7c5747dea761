// The message catalogue: every message, heading and message format text of the engine is a
// record of the message database (master file .MST, cross-reference file .XRF), fetched by
// number as a line (MSGTXT) or as a format text (MSGFMT). Owns MSGCOM and MSTCOM; the database
// is written by the msgdb tool and only read here.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/message_database_layout.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Length of MSGBUF: the text a message is fetched into.
inline constexpr int kMsgBufSize = 1024;

// Shared message record. Written by MSGTXT and MSGFMT (when given MSGBUF and MSGLEN) and by the
// main program (MSGBAS).
struct MsgcomRecord {
    char MSGBUF[kMsgBufSize]{};  // text of the last MSGTXT or MSGFMT given it
    int32_t MSGLEN = 0;          // length returned by MSGTXT, -2..998; callers use max(len, 0)
    int32_t MSGBAS = 0;          // message base added to every number; 0 throughout a run
};
extern MsgcomRecord MSGCOM;

// File state of the database, one per engine run. Written by MSGOPN, XRFGET and MSTGET.
struct MstcomRecord {
    int32_t mst_slot = -1;   // file-manager slot of the master file, -1 when not open
    int32_t xrf_slot = -1;   // file-manager slot of the cross-reference file, -1 when not open
    int32_t xrf_block = -1;  // number of the cached cross-reference block, -1 none
    std::array<uint8_t, msgdb::kBlockSize> xrf_buffer{};  // the cached cross-reference block
    // Decoded pointers of the cached block: signed master block (negative: deleted) and the
    // offset field 0..2047, for records (xrf_block - 1) * 127 + 1 onwards.
    std::array<int32_t, msgdb::kPointersPerBlock> xrf_entry_block{};
    std::array<int32_t, msgdb::kPointersPerBlock> xrf_entry_offset{};
    int32_t mst_block = -1;  // number of the cached master block, -1 none
    std::array<uint8_t, msgdb::kBlockSize> mst_buffer{};        // the cached master block
    std::array<uint8_t, msgdb::kMaxRecordLength> fmt_record{};  // record image for MSGFMT
    std::array<uint8_t, msgdb::kMaxRecordLength> txt_record{};  // record image for MSGTXT
};
extern MstcomRecord MSTCOM;

// Look-up status of XRFGET.
inline constexpr int32_t kXrfDeleted = -1;
inline constexpr int32_t kXrfPresent = 0;
inline constexpr int32_t kXrfAbsentWithOffset = 1;
inline constexpr int32_t kXrfAbsent = 2;

// Opens the database: path (without extension, trailing blanks ignored) + ".MST" and ".XRF",
// resets MSTCOM, and routes the file manager's and the fatal stop's catalogue texts here. A
// file that cannot be opened is reported on the console; its messages are then all absent.
void MSGOPN(TextView path);

// Open path + ".MST" / path + ".XRF" for reading; mark the cache empty; the slot, or negative.
int32_t mfopen(TextView path);
int32_t XRFOPN(TextView path);

// Status of record n (kXrf*); block OUT := |master block|, offset OUT := the offset field.
// n below 1, beyond the cross-reference file, or with the file not open: kXrfAbsent.
int32_t XRFGET(int32_t n, int32_t& block, int32_t& offset);

// Decodes the 127 pointers of the cross-reference block in MSTCOM.xrf_buffer.
void XRFDEC();

// Copies the master record starting at (block, offset) into record OUT. False, with record
// unspecified, when the record cannot be read whole (outside the file, a length outside
// 6..1024, or a start too close to its block's end); callers may ignore the result.
bool MSTGET(int32_t slot, std::array<uint8_t, msgdb::kMaxRecordLength>& record, int32_t block,
            int32_t offset);

// text OUT := message n as a format text followed by one NUL; "(1X)" and a NUL when it is
// absent, deleted or longer than text. Callers pass MSGBUF.
void MSGFMT(TextRef text, int32_t n);

// text OUT := message n as a line (its field without the first and last character) and len
// OUT := its length; a blank text and 0 when it is absent, deleted or longer than text. spare
// is not read.
void MSGTXT(TextRef text, int32_t n, int32_t& len, int32_t spare);

}  // namespace korva

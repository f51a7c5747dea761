// Layout of the message database: the master file (.MST) of message records and the
// cross-reference file (.XRF) of record pointers. The catalogue reader and the database builder
// (tools/msgdb) both work from these values, so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva::msgdb {

// Both files are read and written in blocks of this many bytes; blocks are counted from 1.
inline constexpr std::int32_t kBlockSize = 512;

// A cross-reference block holds its own number and the pointers of this many records.
inline constexpr std::int32_t kPointersPerBlock = 127;

// A pointer packs the master block and the offset in it as block * kPointerBlockFactor + offset.
inline constexpr std::int32_t kPointerBlockFactor = 2048;

// Largest master record, leader included: the size of the engine's record buffers.
inline constexpr std::int32_t kMaxRecordLength = 1024;

// A record's number and length must lie inside the block the record starts in.
inline constexpr std::int32_t kRecordHeadSize = 6;

// Fixed leader before the directory: number, length, data offset, field count and spare bytes.
inline constexpr std::int32_t kLeaderSize = 18;

// One directory entry: tag, position from the data offset and length, 16 bits each.
inline constexpr std::int32_t kDirectoryEntrySize = 6;

// The message text is the first field with this tag.
inline constexpr std::int16_t kTextTag = 6;

// Byte offsets of the leader fields.
inline constexpr std::size_t kNumberOffset = 0;       // 32-bit record number (MFN)
inline constexpr std::size_t kLengthOffset = 4;       // 16-bit record length
inline constexpr std::size_t kDataOffsetOffset = 12;  // 16-bit start of the field data
inline constexpr std::size_t kFieldCountOffset = 14;  // 16-bit number of directory entries

// Highest message number the builder accepts; bounds the cross-reference file.
inline constexpr std::int32_t kMaxMessageNumber = 99999;

}  // namespace korva::msgdb

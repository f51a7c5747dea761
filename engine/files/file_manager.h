// The engine's own file manager: 24 file slots over the Win32 file calls, with opening (read,
// create, append), block reads and writes, seeking, deleting, and a block-buffered text
// reader (FGETC, fgetl) that ends lines at CR, LF or character 26 and expands tabs. Writes: FLMTAB.
// A failed write or a read error of the text reader is reported and stops the engine.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/lines_ahead.h"
#include "platform/gathered_file.h"
#include "platform/line_ends.h"
#include "platform/win32_file.h"

namespace korva {

// Slots of the table, numbered 1-24: room for a merge of 16 inputs into one output beside the
// files the job itself holds open.
constexpr int kFileSlots = 24;
// Bytes the text reader fetches per read: a block a line costs a share of, not a system call.
constexpr int kFileBlock = 65536;
// File-manager access modes.
constexpr std::int32_t kAccessRead = -2;
constexpr std::int32_t kAccessWrite = -3;   // file created (or emptied)
constexpr std::int32_t kAccessCreateNew = -5;  // file created; fails when one exists (FOPEN)
constexpr std::int32_t kAccessAppend = -4;  // written from its end
constexpr std::int32_t kAccessUpdate = -6;  // read and write
// Character that marks the end of a text file.
constexpr char kEndOfFileChar = 26;
// Bytes FWRITEB gathers in a slot before they go to the file in one write: the platform's
// one write gathering.
constexpr std::size_t kWriteBlock = kGatherBlock;

// A slot's state apart from its block buffer, so that freeing a slot resets every field without
// writing the 64 KiB the buffer holds (a free slot's count of 0 leaves them without meaning).
struct FileSlotState {
    std::int32_t position = 1;  // 1-based index in buffer of the next byte the reader returns
    std::int32_t count = 0;     // valid bytes in buffer (0 = empty)
    bool alloc = false;         // true while the slot is in use
    std::int32_t access = 0;    // -2, -3, -4 or -6 while open; 0 when free
    HANDLE handle = 0;          // the handle of CreateFileA; 0 when free
    bool cr_pending = false;    // FGETC: a CR was read and the byte after it not yet seen
    LineEnds line_ends;         // read_line: where its lines end (the system's one rule)
    bool gathering = false;     // FWRITEB: the handle's file gathers the slot's writes
    std::string name;           // the file's name as opened, for the report of a failure
    std::int32_t lines_read = 0;  // read_line: calls since the open or the rewind
    std::unique_ptr<LinesAhead> ahead;  // read_line: the lines found ahead, while they last
    // read_line: how the lines are found ahead, kept while the byte rules read on, so that
    // they are found ahead again once the rules have read ahead_gap lines (at ahead_again_at).
    std::optional<LinesAheadSettings> ahead_settings;
    std::int32_t ahead_again_at = 0;
    std::int32_t ahead_gap = 0;
    const char* ahead_result = nullptr;  // the result of the line read_line gave last, when
                                         // the lines ahead's work made it
};

// The buffer is left as the table's static storage zeroes it: writing it at start-up would
// touch every slot's 64 KiB before the first job.
struct FileSlot : FileSlotState {
    std::array<char, kFileBlock> buffer;  // the last block read by the text reader
};

struct FlmtabRecord {
    std::array<FileSlot, kFileSlots + 1> slot;  // slot[1..13]; slot[0] unused
};

extern FlmtabRecord FLMTAB;

// FLMINIT: frees all slots. Called once before any file is opened. Writes FLMTAB.
void FLMINIT();
// FALLOC: marks the lowest free slot in use and returns it (also in slot OUT); -1 with the
// FLM105 line when all are in use.
std::int32_t FALLOC(std::int32_t& slot);
// fattach: opens an existing file on allocated slot (IN/OUT) with mode -2, -3, -4 or -6; the
// slot, or -1 (slot := -1, freed, messages 249 and 250). Another mode: fatal.
std::int32_t fattach(std::int32_t& slot, std::string_view name, std::int32_t mode);
// FCREATE: creates or empties a file on allocated slot (IN/OUT), access -3; the slot or -1.
std::int32_t FCREATE(std::int32_t& slot, std::string_view name);
// create_new_file: as FCREATE, but fails (slot -1) when the file exists, leaving it untouched.
std::int32_t create_new_file(std::int32_t& slot, std::string_view name);
// FOPEN: allocates a slot (OUT) and opens name (text up to its NUL) with mode -2, -3, -4 or -5
// (created only when absent, then written as -3); the slot, or -1 after message 263, 264, 265
// or 266. Never stops the engine.
std::int32_t FOPEN(std::int32_t& slot, std::string_view name, std::int32_t mode);
// FDETACH: closes the slot's file and frees the slot.
void FDETACH(std::int32_t slot);
// FFLUSH: writes the bytes FWRITEB gathered, then the buffer bytes before position (nothing
// when position is 1).
void FFLUSH(std::int32_t slot);
// FGETC: the next character (also in c OUT); CR LF comes as LF; character 26 at end of file.
// A read error prints message 254 and stops the engine.
char FGETC(std::int32_t slot, char& c);
// fgetl: the next line into line OUT (at most maxlen characters, never beyond line): its text
// with tabs expanded, then LF and NUL (NUL alone for a last line without line end). False at
// end of file (line holds character 26 and NUL). A line too long: message 255, fatal. A read
// error: the error code on the console, message 254, fatal.
bool fgetl(std::int32_t slot, std::span<char> line, std::int32_t maxlen);
// What read_line tells besides the line.
struct LineRead {
    bool read = false;     // fgetl's result
    std::int32_t lf = -1;  // characters before the line's first LF; -1 when a NUL or the end
                           // of the line comes first (a last line without line end)
    bool tab = false;      // the line held a tab, widened to the next 8-column stop
    // The first byte of the line that no text holds (NUL or another control byte; not looked
    // for where line feeds are data) and its column; column 0 when none.
    std::int32_t foreign_column = 0;
    unsigned char foreign_byte = 0;
};
// Where read_line puts a line: columns 1..keep into head (which holds keep characters), the
// columns after them into tail at their own places (tail[k-1]), the end-of-file mark into tail.
// maxlen bounds the whole line as fgetl's maxlen does. fgetl's own form: head = tail,
// keep = maxlen.
struct LineTarget {
    char* head = nullptr;
    std::int32_t keep = 0;
    std::span<char> tail;
    std::int32_t maxlen = 0;
    // The caller wants the head alone: the tail is scratch, which a line wholly in the block,
    // without tab or other control byte, leaves untouched (LF and NUL included) but for the
    // columns of a line longer than keep, which go to their places in it.
    bool head_only = false;
    // The longest line message 255 gives for a longer one (0: maxlen - 2, the line with its LF
    // and NUL), for a caller that cuts a line to fewer characters than it reads.
    std::int32_t longest = 0;
};
// read_line: fgetl into a split target, also telling where the first LF stands, so that a
// record reader can take the record in place and need not search the line again. A line ends at
// CR LF, CR or LF alone (LineEnds), or at CR only when the slot keeps LF as data.
// Character 26 ends the file, opening a line or inside one (the text before it is the last
// line); when lines follow it, one warning line (message 261) tells how many were passed over.
LineRead read_line(std::int32_t slot, const LineTarget& to);
// The warning of a text reader that ended its file at an end-of-file mark with lines after it
// (message 261 with their count); nothing for none.
void warn_lines_after_end_mark(std::int64_t lines);
// lines_read: the number of the line read_line read last on the slot, from 1 (counted from
// the open or the last rewind).
std::int32_t lines_read(std::int32_t slot);
// read_lines_ahead: from now on read_line gives the slot's lines as lines_ahead.h finds them,
// with the same lines and facts, for a slot that stands at a line's start with no block held
// (as after its open or a rewind) and keeps LF as a line end; else nothing changes. After a
// line the byte rules read, they read a stretch of lines (twice as many each time) before the
// lines are found ahead again from the start of the next. A seek or a rewind ends it.
void read_lines_ahead(std::int32_t slot, LinesAheadSettings settings);
// take_made_lines: the next lines of the slot found ahead, at most most of them, as long as
// they are plain lines whose results the work made, taken as read_line would take them (their
// count kept); none, nothing taken, when the next line is not such a one (read_line reads it).
MadeLines take_made_lines(std::int32_t slot, std::size_t most);
// reads_lines_ahead: the slot's lines are found ahead (read_lines_ahead), or will be again
// after a stretch the byte rules read, until the end of the file, a seek or the close.
bool reads_lines_ahead(std::int32_t slot);
// ahead_results_to_pass: the results of the slot's lines ahead are a pass's own
// (LinesAheadSettings::results_to_pass).
bool ahead_results_to_pass(std::int32_t slot);
// ahead_result: the result bytes the lines ahead's work made of the line read_line gave last
// on the slot; nullptr when none.
const char* ahead_result(std::int32_t slot);
// keep_line_feeds: a byte 10 in the slot's lines is data, not a line end (binary fields).
void keep_line_feeds(std::int32_t slot);
// FREAD: up to n bytes at the current position; the count, 0 at end of file, -1 on error.
std::int32_t FREAD(std::int32_t slot, void* buffer, std::int32_t n);
// FWRITE: writes n bytes; the count. A failed or short write prints the FLM112 line (message
// 251) and the error code, then stops the engine: no output is ever silently cut.
std::int32_t FWRITE(std::int32_t slot, const void* buffer, std::int32_t n);
// FWRITEB: as FWRITE, but the bytes are gathered in the slot and written in blocks of
// kWriteBlock, so that many short records cost few system writes. They are written before any
// FWRITE or seek on the slot, by FFLUSH and FDETACH, and by FLMFLUSH; a failed write is
// FWRITE's, reported and fatal when the block goes out.
void FWRITEB(std::int32_t slot, const void* buffer, std::int32_t n);
// FLMFLUSH: writes the gathered bytes of every slot (before the process ends).
void FLMFLUSH();
// FSYSRD / FSYSWR: as FREAD / a plain write on an OS handle; -1 on error.
std::int32_t FSYSRD(HANDLE handle, void* buffer, std::int32_t n);
std::int32_t FSYSWR(HANDLE handle, const void* buffer, std::int32_t n);
// FSEEK: offset bytes from the start (origin 0), the current position (1) or the end (2).
void FSEEK(std::int32_t slot, std::int32_t offset, std::int32_t origin);
void FSEEK0(std::int32_t slot, std::int32_t origin);
// FREWIND: back to the start; the text reader's buffer is emptied.
void FREWIND(std::int32_t slot);
// FDELETE: deletes the file named by name (up to its NUL); the outcome is not reported.
void FDELETE(std::string_view name);
// FLMCHK: stops the engine (FLM109, FLM110 or FLM111) unless slot is 1-13, in use and open
// with access. routine: the caller's name, up to its NUL.
void FLMCHK(std::string_view routine, std::int32_t slot, std::int32_t access);
// report_file_failure: the file of a failed open, read or write and the system's reason for it
// (message 262), in the listing and on the console.
void report_file_failure(std::string_view file, int error);
// As report_file_failure, on the console only: the listing is the file that failed.
void report_listing_failure(std::string_view file, int error);
// FLMERR: writes text and the OS's last error code on the console.
void FLMERR(std::string_view text);

}  // namespace korva

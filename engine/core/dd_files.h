// Files by definition name: text files of records (dictionaries, data, the setup, exchange
// files) opened by their definition name into a caller-owned control record DDFCB, read and
// written record by record through the file manager, and closed. Reads and writes never pass
// the caller's record buffer.
#pragma once

#include <cstdint>

#include "engine/core/unit_table.h"
#include "engine/files/lines_ahead.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Longest line the record reader takes, with its LF and NUL.
inline constexpr int32_t kRecordLineBuffer = 4099;
// Longest record a line holds: the one character more that the buffer takes is cut (DDN231).
inline constexpr int32_t kLongestRecord = kRecordLineBuffer - 3;

// File control record of one file opened by definition name; lives in the caller's storage.
// Written by DDOPEN, DDCLOSE, fix_longest_line_length and fit_record_length; DDREAD only raises the two line facts, which a reader clears
// before the lines it wants them for (a case's records, a dictionary record).
struct DdfcbRecord {
    DdName ddname;              // the definition name it was opened by
    FileName file;              // the file name from the unit table
    int16_t unit = 0;           // unit bound to the name
    int32_t slot = -1;          // file-manager slot
    int16_t record_length = 0;  // output: the maximum; input: the definition's, else the
                                // maximum (or the length fixed by fix_longest_line_length or
                                // fit_record_length)
    int16_t maximum = 0;        // longest record the caller's buffer takes; a longer line is
                                // cut with a warning
    int16_t input = 0;          // 1 input, 0 output
    int16_t variable = 0;       // 1 variable-length records, 0 fixed-length
    char state = '0';           // '1' open, '0' closed
    bool tab_read = false;      // a line read since the flag was cleared held a tab
    bool empty_read = false;    // a line read since the flag was cleared was empty
    int16_t text_length = 0;    // input: the characters of the last record read, before the
                                // blanks a short line is padded with
    bool measured = false;      // input of fixed-length records: the definition left the record
                                // length open, so each line is read as long as it is
};

// Opens the file of name for direction 0 (output) or 1 (input) with record kind 0-2 (fixed) or
// 3-7 (variable). maximum IN/OUT and OUT reclen: for input both receive the record length.
void DDOPEN(TextView name, DdfcbRecord& fcb, int32_t& maximum, int32_t& reclen, int32_t kind,
            int32_t direction);
// Reads the next record into buffer; OUT length, OUT end (1 and length 0 at end of file). The
// characters the line held (before a short line's padding) are left in fcb.text_length.
void DDREAD(DdfcbRecord& fcb, TextRef buffer, int32_t& length, int32_t& end);
// From now on DDREAD takes the records of the input file of fixed-length records, opened and
// not yet read, from lines found ahead on threads (read_lines_ahead), which work makes
// result_bytes of each (ahead_result gives them after the DDREAD of the line); the records,
// their facts and messages are the same. Nothing changes for threads 1 or another file.
// to_pass: the results are a pass's own (LinesAheadSettings::results_to_pass).
void read_records_ahead(DdfcbRecord& fcb, int threads, int32_t result_bytes, LineWork work,
                        bool to_pass = false);
// Writes one record and CR LF (fixed-length files: the record length, blank-padded).
void DDWRITE(DdfcbRecord& fcb, TextView buffer, int32_t length);
// As DDWRITE without the line end.
void DDWRIT2(DdfcbRecord& fcb, TextView buffer, int32_t length);
// Closes the file and frees its unit.
void DDCLOSE(DdfcbRecord& fcb);
// Length of the first line of the open file on slot, -1 when 0; leaves the file at its start.
int32_t DDLRECL(int32_t slot);
// For a file whose definition left the record length open (fcb.measured): fixes the record
// length, and the maximum, to the longest line's (tabs expanded, up to an end-of-file mark
// opening a line; the maximum when every line is empty), and with several records per case to
// at least 80 columns (the file format's open record length), for a caller that lays records
// out end to end. Reads the whole file and leaves it at its start. The record length.
int32_t fix_longest_line_length(DdfcbRecord& fcb, int32_t records_per_case);
// For a file whose definition left the record length open: the record length becomes
// last_column (1 to the maximum), the columns a caller's fields reach; a line longer than it is
// read up to it, without a cut message, and a line longer than the maximum is still cut.
void fit_record_length(DdfcbRecord& fcb, int32_t last_column);
}  // namespace korva

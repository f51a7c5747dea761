// Dictionary records: the 80-column descriptor, variable ("T"/"R") and code-label ("C") records
// of a dictionary file, their builders (DRCSET, DRCBLD, TRCBLD, TRCTXT), the parser into the
// binary T-record image (TRCPRS), the checking decoders of a dictionary load (DESCHK, VARCHK,
// CCHK) and the error reporter DICERR. Owns the loader state DICCOM; the loader is input_dataset.
#pragma once

#include <cstdint>
#include <span>

#include "engine/files/fixed_text.h"

namespace korva {

inline constexpr int kDictRecordWidth = 80;        // columns of every dictionary record
inline constexpr int kDictReadMax = 82;            // longest record the loader takes
inline constexpr int kNameWidth = 24;              // variable name
inline constexpr int kMaxRecordsPerCase = 50;      // records x 80 must stay within 4000
inline constexpr int32_t kMd1Absent = 1500000000;  // integer form of an absent MD1
inline constexpr int32_t kMd2Absent = 1600000000;  // integer form of an absent MD2
inline constexpr float kMd1AbsentReal = 1.5e9f;    // real form of an absent MD1 (and missing)
inline constexpr float kMd2AbsentReal = 1.6e9f;    // real form of an absent MD2

using DictRecord = FixedText<kDictRecordWidth>;

// Loader state shared by DESCHK, VARCHK, CCHK, DICERR and the dataset loader. Written by
// OPNDIC/LODDIC (counters, ownership), DESCHK (descriptor values), VARCHK (current starting
// record), TRCPRS (its own starting record), DICERR and DSFAIL (failure flags), ISR09 writes.
struct DiccomRecord {
    char dict_type = '3';            // descriptor column 4 as accepted
    char format = '1';               // '1' location and width, '0' record and column
    int32_t first = 0;               // first variable number of the descriptor
    int32_t last = 0;                // last variable number
    int32_t records_per_case = 1;    // 1..50
    int32_t record_number = 0;       // dictionary record being read, 1 = descriptor
    bool record_tab = false;         // that record held a tab (widened to 8-column stops)
    int32_t start_record = 1;        // format 0: starting record of the previous variable record
    int32_t parse_start_record = 1;  // TRCPRS's own previous starting record, kept for the run
    bool failed = false;             // the load (or SETDIC) failed; the open is refused
    bool failed2 = false;            // second failure flag, set together with the first
    int32_t isr09_records = 0;       // records the run's datasets wrote to ISR09 (NCARDS)
    bool owns_isr09 = false;         // the datasets of this run own ISR09 and its numbering
};
extern DiccomRecord DICCOM;

// One variable record as VARCHK decodes it.
struct DictVariable {
    int32_t number = 0;          // positive for "T", negated for "R"
    FixedText<kNameWidth> name;  // columns 7-30
    int32_t location = 0;        // 1-based byte in the case
    int32_t width = 0;           // bytes
    int32_t decimals = 0;        // 0-9
    char type = 'C';             // 'C', 'A', 'I', 'F', or '0' kept as it stands
    int32_t md1 = kMd1Absent;    // numeric: integer in units of the last decimal; 'A': 4 chars
    int32_t md2 = kMd2Absent;
    FixedText<4> reference;  // columns 59-62
    FixedText<4> study;      // columns 73-75 and a blank
    bool width_read_as_one = false;  // columns 36-39 blank or 0, read as 1 column
};

// Recode overrides of VARCHK: new names and missing-data codes of dictionary variables.
struct NameOverride {
    int32_t number = 0;
    FixedText<kNameWidth> name;
};
struct MdOverride {
    int32_t number = 0;
    float code = 0;
};
struct VariableOverrides {
    std::span<const NameOverride> names;
    std::span<const MdOverride> md;  // first the MD1 entries, then the MD2 entries
    int32_t md1_count = 0;           // how many of md are MD1 entries
};

// kind 1: the binary descriptor (word 1 bytes 0,0,0,1; words 2-3 first and last; blanks);
// otherwise the descriptor record "   3" first last records-per-case "   1". Result 0.
int32_t DRCSET(TextRef record, int32_t kind, int32_t first, int32_t last, int32_t per_case);
// Descriptor record from a binary descriptor, numbers zero-filled; a number that does not fit
// writes message 206 (first) or 207 (last) on the console.
void DRCBLD(TextView binary, TextRef record);
// Builds a variable record; location advances by width. md_real: MD1/MD2 hold 4-byte reals in
// the variable's units (else integers in units of the last decimal). Result 0, or 1 after
// message 204 (a code that does not fit 7 columns).
int32_t TRCBLD(TextRef record, int16_t number, TextView name, int32_t type_code, int32_t& location,
               int32_t width, int32_t decimals, int32_t md1, int32_t md2, int32_t md_real,
               TextView reference, TextView study);
// Writes a T-record image as a "T" record.
void TRCTXT(TextView image, TextRef record);
// Parses a variable record into the T-record image in place; status OUT 0, 99 (bad format or
// dictionary type), or the first column of the field that could not be read (record unchanged).
void TRCPRS(TextRef record, char format, char dict_type, int32_t& status);
// Decodes and checks one variable record of the dictionary being loaded (DICCOM); errors go
// through DICERR. The record changes only by the overrides.
void VARCHK(TextRef record, DictVariable& out, const VariableOverrides& overrides = {});
// Checks the descriptor record and sets the descriptor values of DICCOM.
void DESCHK(TextView record);
// Checks a code-label record; number IN: of the preceding variable, OUT: as read; code OUT.
void CCHK(TextView record, int32_t& number, int32_t& code);
// Prints dictionary error code (message 87 + code) for record_number inside an error block
// and marks the load failed (code 19 is a warning and marks nothing).
void DICERR(int32_t code, int32_t record_number);

// Integer of record(pos..pos+width-1) read by the field conversion from character digits
// (left- or right-justified, an explicit point rounded); status OUT 0 or -1.
int32_t dict_integer(TextView record, int pos, int width, int32_t& status);

}  // namespace korva

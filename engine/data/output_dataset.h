// Output dataset writer: a program's per-case results written as a new dataset, a dictionary
// "DICT" + suffix (copied variables of the input dataset, then the new ones) and a data file
// "DATA" + suffix of fixed-width text fields. Used as APOUT, APDICT, APCASE per case, APCLOS.
// Owns APOCOM; the dictionary records come from dictionary_records, the files from dd_files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/dd_files.h"
#include "engine/core/workspace.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/fixed_text.h"

namespace korva {

inline constexpr int32_t kMaxNewVariables = 1000;    // the name table's size; more stop APOUT
inline constexpr int32_t kMaxCopiedVariables = 100;  // more are error 202
inline constexpr int32_t kMaxOutputRecord = 3600;    // longest data record; longer is error 203
inline constexpr int32_t kBlankWord = 0x20202020;    // a 4-byte word of four blanks: no code

// State of the one output dataset being written. Written by APOUT (new variables, value and
// name forms, the image's fixed bytes), APDICT (copied variables, first and last, the control
// record), APCASE (the case record) and APCLOS (the control record).
struct ApocomRecord {
    int32_t nv = 0;            // new variables, 0..kMaxNewVariables
    int32_t width = 0;         // field width of every new variable
    int32_t decimals = 0;      // implied decimals of every new variable
    int32_t md1 = kBlankWord;  // new variables' codes: reals (value form 1) or integers
    int32_t md2 = kBlankWord;  //   in units of the last decimal; kBlankWord = none
    int32_t value_form = 0;    // 1: values and codes are 4-byte reals; else 32-bit integers
    int32_t name_form = 0;     // 1: generated names; otherwise the names below
    std::array<FixedText<kNameWidth>, kMaxNewVariables> names;  // names of the new variables
    int32_t nt = 0;  // copied variables, 0..kMaxCopiedVariables
    std::array<int32_t, kMaxCopiedVariables> copy_width{};     // output width of each
    std::array<int32_t, kMaxCopiedVariables> copy_decimals{};  // output decimals of each
    std::array<int32_t, kMaxCopiedVariables> copy_type{};      // output type code: 1 text, 0 number
    int32_t first = 0;  // output number of the first new variable, nt + 1
    int32_t last = 0;   // and of the last, nt + nv
    DdfcbRecord fcb;    // the dictionary while APDICT writes it, then the data file
    DictRecord image;   // T-record image of the variable record being built
    FixedText<kMaxOutputRecord> record;  // the data record being built
};
extern ApocomRecord APOCOM;

// Records the new variables: nv (above kMaxNewVariables: a console line and the stop with a
// text), their common width, decimals and codes md1/md2 (4-byte words, kBlankWord = none),
// value form, name form and names (nv texts of 24 characters). dataset and W are not read.
void APOUT(int32_t dataset, Workspace& W, int32_t nv, int32_t width, int32_t decimals, int32_t md1,
           int32_t md2, int32_t value_form, int32_t name_form, TextView names);
// Writes dictionary "DICT" + suffix: the nt variables of transfer (numbers looked up in the
// dataset's variable list variables(1..nvariables)) with the codes md1(k)/md2(k), then the
// new variables of APOUT; then opens "DATA" + suffix for APCASE. reclen is not read. print
// below 0 prints nothing, 0 the two file lines, 1 also the records, 2 also the code labels.
// result OUT 0, or 1 after errors 200-203 (reported; the dictionary is closed, no data file).
void APDICT(int32_t dataset, Workspace& W, int32_t& result, std::span<const int16_t> transfer,
            int32_t nt, std::span<const int16_t> variables, int32_t nvariables,
            std::span<const int32_t> md1, std::span<const int32_t> md2, int32_t reclen,
            int32_t print, TextView suffix);
// Writes one data record from values (one 4-byte word per output variable, in output order).
// result OUT 0, or 1 after error 200 (reported; the case is not written).
void APCASE(std::span<const int32_t> values, int32_t& result);
// APCASE with the exact values of the copied variables that the case reader handed over
// (copied_value): copied[k-1], when it holds one, is written for numeric copied variable k
// instead of its word, so that an identifier keeps every digit; error 200 when it does not fit.
void APCASE(std::span<const int32_t> values, std::span<const std::optional<double>> copied,
            int32_t& result);
// Closes the data file (nothing when it is not open).
void APCLOS();

}  // namespace korva

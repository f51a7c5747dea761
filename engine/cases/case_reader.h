// Case reader: RDCASE delivers the cases of an open dataset as working records (opening the
// data file on its first call), with the filter, field conversion, the BADDATA option, the
// step's recode program (REXEC) and missing-data substitution; CNVCAS is one call's work,
// BADDAT the option on one bad field.
// Its state is kept per dataset in its descriptor (Dataset), so datasets may be read alternately.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/workspace.h"
#include "engine/data/raw_case_field.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Releases (recode result 3) of one input case in a row that RDCASE delivers: far more cases
// than any program makes of one input case; past them the reading fails as after an error.
inline constexpr int32_t kMaxReleasesInARow = 100'000;

// status OUT 0: a case is in record; 1: end of data; 2: stopped by an error. After 1 or 2 the
// dataset has been closed with CLSDS mode 0, so the next call starts again at the first case.
void RDCASE(int32_t dataset, TextRef record, int32_t& status, Workspace& W);
// Cases the data file's lines found ahead on threads hold converted, taken at once in place of
// as many RDCASE calls: the working record's first bytes of each (the fields the pass reads,
// as RDCASE would store them; the bytes after them as the last RDCASE left them). count 0: the
// next case is for RDCASE; kNoCasesMade: none of the pass's cases comes so from now on.
inline constexpr int32_t kNoCasesMade = -1;
struct MadeCases {
    const char* records = nullptr;  // the first case's; each next one stride bytes on, valid
                                    // until the next call of RDCASE or take_cases_made
    int32_t stride = 0;
    int32_t count = 0;
};
// take_cases_made: at most most cases of the opened dataset, as RDCASE would give them in
// records of record_bytes, taken as RDCASE takes them (its counts kept; the case buffer holds
// the last).
MadeCases take_cases_made(int32_t dataset, int32_t most, int32_t record_bytes, Workspace& W);
// The last count cases that take_cases_made gave, which the pass left as it stopped: counted as
// not read, as RDCASE would not have read them. The pass reads no more cases before the close.
void leave_cases_made(int32_t dataset, int32_t count, Workspace& W);
// A pass's own work on a case whose one record is a whole line, on a read thread: record is
// the working record RDCASE would give of it, line the record as the data file holds it;
// result_bytes into result. False: the case is left to RDCASE.
using CaseWork = std::function<bool(const char* record, std::string_view line, char* result)>;
// open_worked_cases: opens the dataset's data file as RDCASE's first call would, so that each
// case the read threads find whole becomes work's result: take_cases_made then gives runs of
// those results (result_bytes apart) in place of working records, for cases RDCASE would
// give without a word (their counts kept, the case buffer holding the last); every other case
// comes by RDCASE as before. The usual open, when a case needs more than its one line
// (several records, a filter, a recode program, missing-data substitution, run mode) or one
// thread reads. Nothing, when the data file is open already. True when the cases come so as
// work's results; false: every case the pass takes is a working record.
bool open_worked_cases(int32_t dataset, int32_t result_bytes, CaseWork work, Workspace& W);
// One call of the reader on an opened data file (RDCASE's step after the open).
void CNVCAS(int32_t dataset, TextRef record, int32_t& status, Workspace& W);
// Applies BADDATA mode (1 STOP, 2 SKIP, 3 MD1, 4 MD2) to the bad working field
// record(location..location+width-1) of variable number: result 1 pass over the case, 0 dealt
// with. count IN/OUT: bad fields of the case; last IN/OUT: variable last reported by STOP;
// case_number: the case's place in the data file, which STOP's message names.
int32_t BADDAT(TextRef record, int32_t& count, int32_t mode, int32_t number, int32_t md1,
               int32_t md2, int32_t decimals, int32_t location, int32_t width, char type,
               int32_t run_mode, int32_t& last, int32_t case_number);

// At the end of a pass (the data file of dataset open): warns of the cases BADD=SKIP passed
// over and of the recode results arithmetic could not give, each once for a count the dataset
// has not said at the end of an earlier pass. CLSDS calls it before it closes the data file.
void say_pass_counts(int32_t dataset, Workspace& W);
// Takes the counts of the pass as said, so that its close says none: for a second reading of
// cases whose counts an earlier pass of the step said (its own counts differ only by where it
// stops and which variables it reads).
void take_pass_counts_as_said(int32_t dataset, Workspace& W);

// Exact hand-over of values that are copied rather than computed on (identifiers written into
// output datasets or listed): the working record holds 4-byte reals, exact to 7 digits only, so
// these read the field of the case RDCASE delivered last straight from the case buffer.
// copied_text: the field's characters as the data file holds them, into text (cut or padded
// with blanks to text's length); false, text unchanged, when entry has no field in the case (a
// recode variable), the step's recode program stores the entry's value, or no case is at hand
// (before the first case, after the end).
bool copied_text(int32_t dataset, int32_t entry, Workspace& W, TextRef text);
// copied_value: the field's number as an 8-byte real (exact to 15 digits); none when the entry
// has no field, no case is at hand, or the field does not hold a number or is cut (field_cut).
std::optional<double> copied_value(int32_t dataset, int32_t entry, Workspace& W);
// field_cut: whether the number in the entry's field takes a column after the end of its line
// (the blanks a short line is padded with): such a field is bad data whatever digits it holds,
// for a program that reads the copied text as a number itself. False for an alphabetic field,
// and when copied_text would give nothing.
bool field_cut(int32_t dataset, int32_t entry, Workspace& W);
// Where the lines of the case in the dataset's case buffer ended, as RDCASE read them.
CaseLines case_lines_read(int32_t dataset, Workspace& W);

}  // namespace korva

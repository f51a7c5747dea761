// Input dataset: OPNDIC builds the descriptor (Dataset) in the workspace and loads the
// dictionary (copying its variable and code-label records to ISR09), SETDIC fixes the working
// record, CLSDS closes, and the small list and layout helpers. The open loads the step's compiled
// recode program (RCLOAD) and joins its variables to the dataset. Writes the descriptor, DICCOM,
// the variable indexes of FLTCOM and the case reader's links in RCLCOM. The case reader
// (case_reader.h) reads through the same descriptor.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"

namespace korva {

// The suffix text ("IN", "INFI") as the 4-character word OPNDIC takes in its identifier.
int32_t dataset_suffix(TextView suffix);

// Opens dataset "DICT"/"DATA" + suffix. dataset IN: the suffix word; OUT: the identifier, -1 on
// failure. options(2) '1' keep names, (3) '1' write built recode records to ISR09, (6) '1' the
// listing title is message 81. listing: |1| list variable records, above 1 also code labels.
// length OUT: working length of all entries. nv IN > 0: vars holds the requested numbers;
// nv < 0: all variables up to -nv, vars OUT and nv OUT their count. badmode IN/OUT: mod 10.
// recflag OUT: the step's recode flag. Failures print their messages and return -1.
void OPNDIC(int32_t& dataset, TextView options, int32_t listing, int32_t& length, int32_t& nv,
            std::span<int16_t> vars, char conv, int32_t& badmode, int32_t mdsub,
            int32_t filter_index, int32_t& recflag, Workspace& W);
// Fixes the working record of the requested variables and their missing-data codes in working
// form; reclen OUT. Message 86 when called twice, 87 when MDSUB's types do not agree.
void SETDIC(int32_t dataset, int32_t& reclen, Workspace& W);
// How complete_layout places the working fields: end to end, or keeping a location set
// further on than the end of the variable before it.
enum class WorkingPositions { Consecutive, KeepFurther };
// True while the working layout is still open (after OPNDIC, before the layout is complete).
bool layout_open(int32_t dataset, Workspace& W);
// SETDIC's work on an open layout: the working locations, the missing-data codes in working
// form, the case length; reclen OUT.
void complete_layout(int32_t dataset, WorkingPositions positions, int32_t& reclen, Workspace& W);
// Closes the data file if open. mode 0 keeps the dictionary for another pass; > 0 frees
// everything and deletes ISR09 when the run's datasets own it; < 0 frees but keeps ISR09.
// Returns the number of cases with bad data (NBADC); 0 for an identifier below 1.
int32_t CLSDS(int32_t dataset, int32_t mode, Workspace& W);
// NFBAD: cases passed over for a bad filter variable. Identifier <= 0: message 132 and stop.
int32_t DSNBAD(int32_t dataset, Workspace& W);
// NREAD: cases read from the data file in this pass, those the filter or the recode statements
// left out included. Identifier <= 0: message 132 and stop.
int32_t DSNRD(int32_t dataset, Workspace& W);
// Column indexes of the working layout, the missing-data codes and the names.
struct DatasetColumns {
    int32_t work_location, work_width, work_decimals, work_type, md1, md2, names;
};
void DSCOLS(int32_t dataset, DatasetColumns& out, Workspace& W);
// Lays out count entries end to end from the dictionary columns into the working columns for
// conversion letter conv; length OUT = sum of working widths.
void WRKLAY(char conv, int32_t& length, int32_t widcol, int32_t typcol, int32_t deccol,
            int32_t wlocol, int32_t wwicol, int32_t wtypcol, int32_t wdecol, int32_t count,
            Workspace& W);
// From now on the reader checks the numbers of the dataset that it copies as they stand (a
// "C" field into a "C" working field of its width and decimals): one that is no number, or that
// a short line cuts, is bad data under the dataset's BADDATA option, as every other field is.
// For programs that copy such numbers into an output dataset.
void check_copied_numbers(int32_t dataset, Workspace& W);
// Sets both failure flags of the loader state.
void DSFAIL();
// Sets count 32-bit words of array (little-endian words) to 0.
void RVZERO(int16_t count, std::span<unsigned char> array);
// Stores into the recode constant table array the initial values that the recode compiler
// recorded (RCINIT): array(cell) = value.
void RVINIT(std::span<unsigned char> array);
// Position (from 1) of value in the ascending list(1..count), inserted when absent (count + 1).
int32_t INSSRT(std::span<int16_t> list, int16_t& count, int16_t value);
// Appends each filter variable not yet in list(1..count) and stores its position per term.
void VARLST(std::span<unsigned char> filter, std::span<int16_t> list, int16_t& count);

}  // namespace korva

// Setup interpreter: RDSETP reads the job step by step, prints each step's heading and echo,
// distributes its sections to the work units and applies $FILES; NXTSET delivers setup lines
// and the anywhere-commands; RUNHDR, WRAPLN and DDDIR serve it. Maintains SETCOM's step fields
// and resets the dictionary-listing state LSTCOM.
#pragma once

#include <cstdint>

#include "engine/core/dd_files.h"
#include "engine/data/dictionary_listing.h"
#include "engine/files/fixed_text.h"

namespace korva {

// A setup line as the interpreter keeps it: up to 255 characters, LF and NUL.
inline constexpr int kSetupLineMax = 255;
inline constexpr int kSetupLineBuffer = kSetupLineMax + 2;
// The step's program name: wide enough for any token, so a name longer than the table's
// 8 characters stays whole and is never matched against a shorter entry.
inline constexpr int kStepNameWidth = 254;

using SetupLine = FixedText<kSetupLineBuffer>;
using StepName = FixedText<kStepNameWidth>;

// Work units the interpreter writes.
inline constexpr int32_t kStatementUnit = 1;
inline constexpr int32_t kRecodeUnit = 46;
inline constexpr int32_t kInlineDataUnit = 47;
inline constexpr int32_t kInlineDictUnit = 48;
inline constexpr int32_t kInlineMatrixUnit = 9;
inline constexpr int32_t kCopyUnit = 50;

// Threshold of a faulty step.
inline constexpr int32_t kFaultyStep = -4;

// Reads one step. name (OUT): the $RUN program name, blank when the setup is exhausted;
// recflag (OUT): 0, or 2 when the step has $RECODE; first: 1 on the first call, set to 0;
// threshold (OUT): $CHECK value, 0 without, -4 faulty; recunit: unit for the recode text;
// setupname: work area for $FILES names; defname: the file-definitions file; block: the
// setup's control block; line: the pending setup line. Result 0, or 1 when a definition was
// refused and the job must end. Writes SETCOM, UNITAB, the work units.
int32_t RDSETP(TextRef name, int32_t& recflag, int32_t& first, int32_t& threshold, int32_t recunit,
               TextRef setupname, TextView defname, DdfcbRecord& block, SetupLine& line);

// Reads the next non-blank setup line into line (upper-cased, LF and NUL after its text) and
// into STMCOM; handles $CHECK, $COMMENT and $PRINT. Returns and records in SETCOM.line_kind
// 0 statement line, 1 other command line, 2 setup exhausted.
int32_t NXTSET(DdfcbRecord& block, SetupLine& line);

// True when every character before the first LF of line is a blank.
bool SKPBL(TextView line);

// Prints an echo line (number, four blanks, text, LF NUL) in pieces of at most 133 columns,
// each continuation after ten blank columns.
void WRAPLN(TextView text);

// Prints the framed heading of the setup listing.
void RUNHDR();

// Completes a relative $FILES file name for name in place with the work, temporary or data
// directory; false (file unchanged) for absolute names, devices and other names.
bool DDDIR(TextView name, TextRef file);

// Resets LSTCOM for a program run.
void LSTINI();

}  // namespace korva

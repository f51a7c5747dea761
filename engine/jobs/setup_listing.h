// Internals of the setup interpreter. Its listing lines: every line it prints or writes to the
// listing is also written to the copy unit while SETCOM's copy flag is on, so that a new listing
// can replay the step. Internal to the setup interpreter.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva::setup {

// Writes line (without trailing blanks) to the copy unit when the copy flag is on.
void copy_line(TextView line);
// PRTLIN, then the copy.
void print_copied(TextView line);
// The line written to the listing as one record outside the page accounting, then the copy.
void record_copied(TextView line);
// An error block of level holding catalogue line message number; markup lines and message
// are printed and copied.
void error_block_line(int32_t level, int32_t number);
// The same for a message fetched as a format without items.
void error_block_format(int32_t level, int32_t number);
// The format message number without items formatted into PRTBUF, printed and copied.
void print_format_copied(int32_t number);
// Echoes the setup line with the line counter: WRAPLN, then the copy.
void echo_line(TextView line);

// The step heading: two section lines and the dated banner in a heading block; a new page
// before it unless first_call.
void step_heading(bool first_call, int16_t hour, int16_t minute, int16_t second);

// Applies the $FILES statement line in STMCOM, using file as work area. faulty (OUT) is set
// when the line must make the step faulty beyond the counted parameter errors. Returns 0, or
// 1 after a definition failure (the job ends).
int32_t files_line(TextRef file, bool& faulty);

// Reports a refused definition of file in the listing and on the console; returns 1.
int32_t definition_failure(TextView file);

}  // namespace korva::setup

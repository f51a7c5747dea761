// The one way a program speaks, and the steps every program opens with: a catalogue message
// shown with its items (show, fail, fail_phase, show_in_block, show_error), its heading block,
// the run title read as the step's first statement, the parameter statement read against the
// program's keyword table, the error block that ends a step with return code 16 (fail_step) and
// the close-down a step runs however it ends (run_then_close).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/keyword_reader.h"
#include "engine/core/run_mode.h"
#include "engine/core/step_failure.h"
#include "engine/core/unit_table.h"
#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"

namespace korva::program {

inline constexpr int32_t kTitleWidth = 80;
using RunTitle = FixedText<kTitleWidth>;

// How a program shows its messages, the message being the edit format of its items: Paged, the
// first record in the print line through the page service; Direct, every record written
// straight to unit 6 (not counted on the page); Layout, every record printed as a line through
// the page service (an empty record as one blank); Line, the message's text as it stands (no
// items) printed as one line through the page service.
enum class Printing { Paged, Direct, Layout, Line };

// Shows message number with items the program's way.
void show(Printing how, int32_t number, std::initializer_list<FormatValue> items = {});
void show(Printing how, int32_t number, std::span<const FormatValue> items);

// Heading block of level 3 holding message heading, then message banner.
void open_program(Printing how, int32_t heading, int32_t banner);

// A new page, a heading block of level 3 holding message heading centred, then the messages
// banner and purpose centred.
void open_centred_program(int32_t heading, int32_t banner, int32_t purpose);

// A section of level 3 in the listing's tree, named by message name.
void open_section(int32_t name);

// Definition name of a dataset file: prefix ("DICT", "DATA") followed by the 4-character
// suffix.
DdName dataset_ddname(std::string_view prefix, TextView suffix);

// A suffix parameter (INFI, OUTF): the 4 characters from position at (from 0) of the string
// area when the text was given, else fallback.
FixedText<4> suffix_parameter(std::span<const char> strings, int32_t given, size_t at,
                              std::string_view fallback);

// Reads the step's first statement from unit 1 as the run title (its first 80 characters,
// blank-padded). False when there is none or it has an error.
bool read_title(RunTitle& title);

// A format text of the program's own written with values, every record printed as a listing
// line (an empty record as one blank).
void print_layout(std::string_view format, std::span<const FormatValue> values);
// The same written straight to unit 6 (not counted on the page), an empty record as it is.
void write_layout(std::string_view format, std::span<const FormatValue> values);

// The identifier of variable number ("V" or "R" and the number) in 5 characters.
std::string variable_identifier(int32_t number);

// Message number in an error block of level 2; gives the failed return code, for a phase whose
// result its caller decides on.
int32_t fail(Printing how, int32_t number, std::initializer_list<FormatValue> items = {});
// Message number in an error block of level 2, and the step ends (end_step, step_failure.h).
[[noreturn]] void fail_step(Printing how, int32_t number,
                            std::initializer_list<FormatValue> items = {});
// Runs the step's work, then close: whether the work returned or ended the step, whose failure
// then goes on up to the job loop. The step's close-down (its dataset's pass counts, its work
// units) is the same on both ways out.
void run_then_close(const std::function<void()>& work, const std::function<void()>& close);
// The same for the phases whose result reports a failure as 1; gives 1.
int32_t fail_phase(Printing how, int32_t number, std::initializer_list<FormatValue> items = {});
// Message number in an error block of the level (1 a warning), shown the program's way.
void show_in_block(int32_t level, Printing how, int32_t number,
                   std::initializer_list<FormatValue> items = {});

// A step left with no case to work on: says in an error block of level 2 that the data file
// held none (read, the count of cases read from the file, DSNRD, is 0) or that every one read
// was left out; gives the failed return code.
int32_t no_case(Printing how, int32_t read);

// Message number, written straight to unit 6, in an error block of the level.
void show_error(int32_t level, int32_t number, std::initializer_list<FormatValue> items = {});

// Opens the input dataset DICT/DATA + suffix for the count listed variables, delivered as
// reals, with the run filter; when the dictionary is printed (print 1 or 2) it goes under a new
// section of level 3 named by message section. SETDIC follows. The identifier, or a negative
// value (reported); record_length OUT: the working record's length.
int32_t open_real_input(TextView suffix, int32_t print, int32_t section,
                        std::span<int16_t> variables, int32_t count, int32_t bad_data,
                        int32_t filter, int32_t& record_length, Workspace& W);
// The same with the values delivered in the form conversion names ('F' reals, 'I' integers).
int32_t open_input(TextView suffix, int32_t print, int32_t section, std::span<int16_t> variables,
                   int32_t count, char conversion, int32_t bad_data, int32_t filter,
                   int32_t& record_length, Workspace& W);

// PARUNT(1, 6), PRMRST and one RDPARM with echo: 0 read, 1 errors, 2 no statement.
int32_t read_parameters(KeywordTable table, std::span<int32_t> slots, std::span<int32_t> values,
                        std::span<char> strings);

// Message introduction and a skipped line, then read_parameters; a missing statement is
// reported with message missing in an error block. True when the statement was read
// without errors.
bool read_parameter_statement(int32_t introduction, int32_t missing, KeywordTable table,
                              std::span<int32_t> slots, std::span<int32_t> values,
                              std::span<char> strings);

}  // namespace korva::program

// The ways the engine's services show a catalogue message in the listing and on the console:
// a format text applied to its items in the shared print line, a plain line, or a line followed
// by a file name; each with or without the fatal stop that follows it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"

namespace korva {

// Message number as a format text (up to its NUL; "(1X)" when absent).
std::string message_format(int32_t number);
// Message number as a printable line (empty when absent).
std::string message_text(int32_t number);
// Message number fetched as a format and applied to items: its first record.
std::string format_message(int32_t number, std::initializer_list<FormatValue> items = {});

// Message number fetched as a format, written with items into PRTBUF, printed with PRTLIN.
void print_message(int32_t number, std::initializer_list<FormatValue> items = {});
// print_message, and the line on the console too (before the listing is open the print
// itself goes there).
void report_message(int32_t number, std::initializer_list<FormatValue> items = {});
// report_message, then the fatal stop.
[[noreturn]] void stop_with_message(int32_t number, std::initializer_list<FormatValue> items = {});
// The same for a format text of the engine's own rather than a catalogue message.
[[noreturn]] void stop_with_format(std::string_view format);
// Message number fetched as a line and printed with PRTLIN.
void print_message_line(int32_t number);
// Message number fetched as a line, on the console and printed with PRTLIN, then the fatal stop.
[[noreturn]] void stop_with_message_line(int32_t number);
// Message number fetched as a line and followed by name (PRTLNG), in the listing and then on
// the console; then the fatal stop.
[[noreturn]] void stop_with_message_and_name(int32_t number, TextView name);
// The file-open failure report: message first formatted with items and printed, an empty
// console line, then message second with the file name in the listing and on the console; the
// fatal stop.
[[noreturn]] void stop_with_file_message(int32_t first, int32_t second, TextView name,
                                        std::initializer_list<FormatValue> items = {});
// Message number fetched as a format and written with items to unit, a record per format record.
void write_message(int32_t unit, int32_t number, std::initializer_list<FormatValue> items = {});
// Message number fetched as a line and written to unit as one record.
void write_message_line(int32_t unit, int32_t number);

}  // namespace korva

// The ways the engine's services show a catalogue message in the listing and on the console:
// a format text applied to its items in the shared print line, a plain line, or a line followed
// by a file name; each with or without the fatal stop that follows it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <variant>

#include "engine/core/fixed_text.h"

namespace korva {

// One data item of a message format: an integer (I items) or a text (A items).
using MessageItem = std::variant<int32_t, TextView>;

// Message number fetched as a format, written with items into PRTBUF, printed with PRTLIN.
void print_message(int32_t number, std::initializer_list<MessageItem> items = {});
// print_message, then PRTBUF on the console, then the fatal stop.
[[noreturn]] void stop_with_message(int32_t number, std::initializer_list<MessageItem> items = {});
// The same for a format text of the engine's own rather than a catalogue message.
[[noreturn]] void stop_with_format(TextView format, std::initializer_list<MessageItem> items = {});
// Message number fetched as a line and printed with PRTLIN.
void print_message_line(int32_t number);
// Message number fetched as a line, on the console and printed with PRTLIN, then the fatal stop.
[[noreturn]] void stop_with_message_line(int32_t number);
// Message number fetched as a line and followed by name (PRTLNG), in the listing and then on
// the console; then the fatal stop.
[[noreturn]] void stop_with_message_and_name(int32_t number, TextView name);
// The file-open failure report: message first formatted and printed, an empty console line,
// then message second with the file name in the listing and on the console; the fatal stop.
[[noreturn]] void stop_with_file_message(int32_t first, int32_t second, TextView name);

}  // namespace korva

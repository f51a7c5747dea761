// Console lines: the engine's plain console writes and reads go to the platform record's
// streams (stdout and stdin in production, text buffers in tests).
#pragma once

#include <string>
#include <string_view>

namespace korva {

// Writes text as one console line.
void console_line(std::string_view text);
// Writes text with no line end and flushes it, so that an answer is typed behind it.
void console_prompt(std::string_view text);
// Reads one console line without its line end; false at end of input.
bool console_read_line(std::string& line);

}  // namespace korva

// Console lines on the platform record's streams.
#include "platform/console.h"

#include <istream>
#include <ostream>

#include "platform/platform.h"

namespace korva {

void console_line(std::string_view text) {
    std::ostream& out = *PLATFORM.console_out;
    // Written by length, so the view needs no NUL at its end.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.put('\n');
    out.flush();
}

void console_prompt(std::string_view text) {
    std::ostream& out = *PLATFORM.console_out;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
}

bool console_read_line(std::string& line) {
    if (!std::getline(*PLATFORM.console_in, line)) return false;
    // getline takes off only the line feed, so a line ended by CR LF still carries its CR. One is
    // removed: "abc\r" gives "abc".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace korva

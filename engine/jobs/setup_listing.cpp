// Listing lines of the setup interpreter with their copy on unit 50, and the setup-line echo.
#include "engine/jobs/setup_listing.h"

#include <string>

#include "engine/core/job_state.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/files/formatted_io.h"
#include "engine/files/logical_units.h"
#include "engine/jobs/setup_interpreter.h"

namespace korva::setup {

namespace {

// Width of a markup line built for a block.
constexpr int kMarkupWidth = 120;
// The echo of a setup line: I5, four blanks, then the line with its LF and NUL.
constexpr int kEchoPrefix = 9;
constexpr int kEchoWidth = kEchoPrefix + kSetupLineBuffer;

TextView trimmed(TextView line) { return line.sub(1, line.trimmed_size()); }

void markup_copied(void (*build)(int32_t, TextRef), int32_t level) {
    FixedText<kMarkupWidth> line;
    build(level, line);
    print_copied(trimmed(line));
}

void end_markup_copied(void (*build)(TextRef)) {
    FixedText<kMarkupWidth> line;
    build(line);
    print_copied(trimmed(line));
}

}  // namespace

void copy_line(TextView line) {
    if (!SETCOM.copy_flag) return;
    const std::string_view text = line.until_nul();
    UWRITL(SETCOM.copy_unit, TextView(text).sub(1, TextView(text).trimmed_size()).str());
}

void print_copied(TextView line) {
    PRTLIN(line);
    copy_line(line);
}

void record_copied(TextView line) {
    write_listing_record(line);
    copy_line(line);
}

void error_block_line(int32_t level, int32_t number) {
    markup_copied(EBGLIN, level);
    print_copied(message_text(number));
    end_markup_copied(EENLIN);
}

void print_format_copied(int32_t number) {
    write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), message_format(number), {});
    print_copied(PRTBUF);
}

void error_block_format(int32_t level, int32_t number) {
    markup_copied(EBGLIN, level);
    print_format_copied(number);
    end_markup_copied(EENLIN);
}

void echo_line(TextView line) {
    FixedText<kEchoWidth> echo;
    write_text(std::span<char>(echo.data(), echo.size()), "(T1,I5,4X)",
               {FormatValue(SETCOM.line_counter)});
    // The line goes in whole with its LF and NUL: the echo is wide enough for the longest.
    echo.ref().sub(kEchoPrefix + 1, kSetupLineBuffer).assign(line);
    WRAPLN(echo);
    copy_line(echo);
}

}  // namespace korva::setup

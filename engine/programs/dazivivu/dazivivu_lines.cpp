// The listing helpers DAZIVIVU's phases share: messages printed as lines, error blocks, lines
// with a fixed error prefix, lines printed through the page-fitting printer, and sections.
#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

void show(int32_t number, std::initializer_list<FormatValue> items) {
    program::show(program::Printing::Paged, number, items);
}

// Returns 1 on every call, so a caller can print the message and hand back its error status in one
// statement, as in return fail(...).
int32_t fail(int32_t number, std::initializer_list<FormatValue> items) {
    program::fail(program::Printing::Paged, number, items);
    return 1;
}

// The prefix and the message text are joined before printing, so they come out as one line inside
// the error block that EBEGIN and EEND bracket.
void prefixed_error(std::string_view prefix, int32_t number, int32_t level) {
    EBEGIN(level);
    PRTLIN(std::string(prefix) + message_text(number));
    EEND();
}

void print_skipping(std::string_view line) {
    const TextView text(line);
    bool full = false;
    // The length passed leaves out trailing blanks but is at least 1, so a blank line still hands
    // over its first column.
    SKIPCC(text, std::max(1, text.trimmed_size()), full);
}

void print_squeezed(int32_t number, std::initializer_list<FormatValue> items) {
    print_skipping(squeezed_message(number, items));
}

void open_section(int32_t number) { program::open_section(number); }

namespace {

// The first column is carriage control: when PAGFIT answers true for the given number of lines, a
// '1' there starts a new page. An empty line is made one blank first, because line[0] must exist
// to be overwritten.
void print_paged(std::string line, int32_t lines) {
    if (line.empty()) line = " ";
    if (PAGFIT(lines)) line[0] = '1';
    print_skipping(line);
}

}  // namespace

void print_heading_line(int32_t number, int32_t lines) { print_paged(format_message(number), lines); }

void print_heading_text(int32_t number, int32_t lines) { print_paged(message_text(number), lines); }

// Each label takes label_width characters and one blank, and as many as fit between the given
// column and kPlotLineWidth go on a line. With label_width 3 and column 27, a label takes 4 places
// after 26 leading characters. An empty member list prints nothing, not even the lead text.
void print_member_lines(const ClusterRun& run, std::string line, int32_t column,
                        std::span<const int32_t> members) {
    const int32_t field = run.s.label_width + 1;
    const int32_t per_line = (kPlotLineWidth - (column - 1)) / field;
    // Pads the lead text to the column before the members, and cuts it there if it is longer.
    line.resize(size_t(column - 1), ' ');
    int32_t on_line = 0;
    bool first = true;
    for (const int32_t m : members) {
        line += std::string(run.o.label(m).substr(0, size_t(run.s.label_width))) + " ";
        if (++on_line == per_line) {
            // Only the first line carries the caller's lead text and its control character;
            // continuation lines start with blanks and go straight to PRTLIN.
            first ? print_skipping(line) : PRTLIN(line);
            first = false;
            on_line = 0;
            line.assign(size_t(column - 1), ' ');
        }
    }
    // Prints the last, partly filled line. When the members fill their lines exactly, on_line is 0
    // here and no blank line follows.
    if (on_line > 0) first ? print_skipping(line) : PRTLIN(line);
}

void print_cluster_numbers(std::span<const int32_t> numbers) {
    MatrixPrintRequest r;
    r.integers = numbers;
    r.rows = r.leading = 1;
    r.columns = int32_t(numbers.size());
    r.type = 'I';
    r.places = 3;
    r.options = "00000000110020100000000";
    MATPRT(r);
}

void print_real_row(std::span<const float> values, int32_t places, int32_t decimals,
                    std::string_view options, int32_t title) {
    MatrixPrintRequest r;
    r.reals = values;
    r.rows = r.leading = 1;
    r.columns = int32_t(values.size());
    r.places = places;
    r.decimals = decimals;
    r.options = options;
    const std::string text = title > 0 ? message_text(title) : std::string();
    r.title = text;
    MATPRT(r);
}

// The page control is set before trimming, so a blank text still keeps its '1'. The asterisks
// match the trimmed length except in column one, which stays blank as carriage control: a line of
// 6 characters gets one blank and 5 asterisks.
void print_underlined(int32_t number, bool new_page) {
    std::string line = message_text(number);
    if (line.empty()) line = " ";
    if (new_page) line[0] = '1';
    line.resize(size_t(std::max(1, TextView(line).trimmed_size())));
    PRTLIN(line);
    std::string under(line.size(), '*');
    under[0] = ' ';
    PRTLIN(under);
}

std::string squeezed_message(int32_t number, std::initializer_list<FormatValue> items) {
    std::string line = format_message(number, items);
    // The line is cut to the length SQZRUN returns, but never below one character.
    const int32_t length = SQZRUN(TextRef(line), TextView(line).trimmed_size(), ' ');
    line.resize(size_t(std::max(length, 1)));
    return line;
}

void print_packed(const ClusterRun& run, int32_t places, int32_t decimals,
                  std::string_view options, int32_t title) {
    MatrixPrintRequest r;
    r.reals = run.o.dys;
    r.rows = r.columns = run.s.n;
    r.packed = true;
    r.places = places;
    r.decimals = decimals;
    r.options = options;
    const std::string text = message_text(title);
    r.title = text;
    r.row_names = r.column_names = TextView(run.o.labels);
    r.row_step = r.column_step = 1;
    MATPRT(r);
}

// Gives three characters out of the first four, dropping a leading blank only when the fourth
// character is in use: " 012" gives "012", "ABCD" gives "ABC". Shorter labels are padded to four
// first, so that text[3] can be read.
std::string CLLAB3(std::string_view label) {
    std::string text(label.substr(0, std::min<size_t>(label.size(), 4)));
    text.resize(4, ' ');
    return text[0] == ' ' && text[3] != ' ' ? text.substr(1, 3) : text.substr(0, 3);
}

}  // namespace korva::dazivivu

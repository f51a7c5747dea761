// The listing helpers DAZIVIVU's phases share: messages printed as lines, error blocks, lines
// with a fixed error prefix, lines printed through the page-fitting printer, and sections.
#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

void show(int32_t number, std::initializer_list<FormatValue> items) {
    program::show(program::Printing::Paged, number, items);
}

int32_t fail(int32_t number, std::initializer_list<FormatValue> items) {
    program::fail(program::Printing::Paged, number, items);
    return 1;
}

void prefixed_error(std::string_view prefix, int32_t number, int32_t level) {
    EBEGIN(level);
    PRTLIN(std::string(prefix) + message_text(number));
    EEND();
}

void print_skipping(std::string_view line) {
    const TextView text(line);
    bool full = false;
    SKIPCC(text, std::max(1, text.trimmed_size()), full);
}

void print_squeezed(int32_t number, std::initializer_list<FormatValue> items) {
    std::string line = format_message(number, items);
    const int32_t length = SQZRUN(TextRef(line), TextView(line).trimmed_size(), ' ');
    line.resize(size_t(std::max(length, 1)));
    print_skipping(line);
}

void open_section(int32_t number) { program::open_section(number); }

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

}  // namespace korva::dazivivu

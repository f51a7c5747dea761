// MXEXPT: every matrix of a matrix file as delimited text, with optional name and code lines,
// and the means and standard deviations of a square matrix.
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/unit_table.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/matrix_unit_reader.h"
#include "engine/programs/impex/impex_state.h"
#include "engine/programs/impex/matrix_text.h"
#include "platform/platform.h"

namespace korva {

namespace {

using impex::MatrixLine;

// Copies the matrices of a file to delimited text, one after another, through the shared
// IXMAT.matrix. MXEXPT reads each one and picks the square or rectangular writer by its kind; the
// writers build lines with MatrixLine and pass them to TextOut as records. The bits of
// IXPAR.name_code decide which label items appear, and header lines start with as many delimiters
// as there are label items so that the columns line up. The import relies on the same order of
// items.
bool has_names() { return (IXPAR.name_code & impex::kNameLine) != 0; }
bool has_codes() { return (IXPAR.name_code & impex::kCodeLine) != 0; }

// The delimiters that stand where a line has no label items: one per kind of label item.
MatrixLine lead() {
    MatrixLine line;
    if (has_names()) line.delimiter();
    if (has_codes()) line.delimiter();
    return line;
}

// The label items of entry k (from 0) of the codes and names.
MatrixLine& labels(MatrixLine& line, const matrix::Matrix& m, size_t k) {
    if (has_names()) line.name(m.names[k]);
    if (has_codes()) line.code(m.codes[k]);
    return line;
}

// Index of the pair (i, v), i < v (from 1), in the stored upper triangle of order n.
size_t triangle_index(int32_t n, int32_t i, int32_t v) {
    // Row i holds n - i values. With n = 4 the pairs (1,2) to (1,4) take 0 to 2, (2,3) takes 4 - 1
    // + 0 = 3, and (3,4) takes 8 - 3 + 0 = 5, the last of six.
    return size_t((i - 1) * n - (i - 1) * i / 2 + (v - i - 1));
}

class TextOut {
public:
    explicit TextOut(int32_t unit) : unit_(unit) {}
    void put(const MatrixLine& line) { PLATFORM.units.write_record(unit_, line.text()); }
    void put_empty() { PLATFORM.units.write_record(unit_, ""); }

private:
    int32_t unit_;
};

// Writes the lower triangle: the line of variable v holds its labels and its values with variables
// 1 to v - 1. The means and the standard deviations follow, one line each.
void write_square(TextOut& out, const matrix::Matrix& m, TextView suffix) {
    const int32_t n = m.rows;
    if (has_names()) {
        MatrixLine line = has_codes() ? MatrixLine().delimiter().delimiter() : MatrixLine().delimiter();
        for (int32_t k = 0; k < n; ++k) line.name(m.names[size_t(k)]);
        out.put(line);
    }
    if (has_codes()) {
        MatrixLine line = has_names() ? MatrixLine().delimiter().delimiter() : MatrixLine().delimiter();
        for (int32_t k = 0; k < n; ++k) line.code(m.codes[size_t(k)]);
        out.put(line);
    }
    // Variable 1 has no earlier variable to pair with, so its line holds labels only and is left
    // out when there are none.
    if (IXPAR.name_code != 0) {
        MatrixLine first;
        out.put(labels(first, m, 0));
    }
    for (int32_t v = 2; v <= n; ++v) {
        MatrixLine line;
        labels(line, m, size_t(v - 1));
        // Storage runs along the rows of the upper triangle, so a line gathers values from
        // scattered places: for n = 4 and v = 4, indexes 2, 4 and 5.
        for (int32_t i = 1; i < v; ++i) line.value(m.values[triangle_index(n, i, v)]);
        out.put(line);
    }
    for (const std::vector<float>* group : {&m.means, &m.sds}) {
        MatrixLine line = lead();
        for (const float x : *group) line.value(x);
        out.put(line);
    }
    print_message(msg::kImpSquareExported, {n, n, suffix.sub(5, 4).str()});
}

void write_rectangular(TextOut& out, const matrix::Matrix& m, TextView suffix) {
    const int32_t nr = m.rows, nc = m.columns;
    if (has_names()) {
        MatrixLine titles;
        // Titles 2 and 1 share a line and title 0 follows on the next; the import puts them back
        // in their places by this order.
        out.put(titles.name(m.titles[2]).name(m.titles[1]));
        MatrixLine row_title;
        out.put(row_title.name(m.titles[0]));
        MatrixLine line = lead();
        if (has_codes()) line = MatrixLine().delimiter().delimiter();
        // The names and codes of the nr rows come first, so column j stands at nr + j.
        for (int32_t j = 0; j < nc; ++j) line.name(m.names[size_t(nr + j)]);
        out.put(line);
    }
    if (has_codes()) {
        MatrixLine line = lead();
        for (int32_t j = 0; j < nc; ++j) line.code(m.codes[size_t(nr + j)]);
        out.put(line);
    }
    for (int32_t i = 0; i < nr; ++i) {
        MatrixLine line;
        labels(line, m, size_t(i));
        for (int32_t j = 0; j < nc; ++j) line.value(m.values[size_t(i * nc + j)]);
        out.put(line);
    }
    print_message(msg::kImpRectangularExported, {nr, nc, suffix.sub(5, 4).str()});
}

}  // namespace

int32_t MXEXPT(int32_t inunit, int32_t outunit, TextView outname) {
    TextOut out(outunit);
    const matrix::MatrixLimits limits{impex::kMatrixNames, impex::kMatrixValues};
    matrix::Matrix& m = IXMAT.matrix;
    FixedText<kMatrixMessageWidth> message;
    int32_t status = 0;
    for (int32_t count = 0;; ++count) {
        MXREAD(inunit, limits, m, IXPAR.case_listing, IXPAR.dictionary_listing, status, message);
        if (status != matrix::kRead) break;
        // Written before the second and later matrices, so no empty line opens or ends the text.
        if (count > 0) out.put_empty();
        if (m.kind == matrix::kSquare)
            write_square(out, m, outname);
        else
            write_rectangular(out, m, outname);
    }
    // End of file is the normal way out, even on the first read. Any other status goes into the
    // error line, and both units are closed.
    if (status == matrix::kEndOfFile) {
        print_message(msg::kImpExportEnd);
        return 0;
    }
    EBEGIN(2);
    PRTLIN(TextView("0***E* IMP" + std::to_string(status) + " --- " + std::string(message.str())));
    EEND();
    for (const int32_t unit : {inunit, outunit}) close_matrix_unit(unit);
    return 1;
}

}  // namespace korva

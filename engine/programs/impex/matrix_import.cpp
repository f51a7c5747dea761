// MXIMPT: one square or rectangular matrix given as delimited text, in the forms the export
// writes, becomes a matrix file. The file is written only once every item has been read, so a
// failed import leaves it empty.
#include <cstdio>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/unit_table.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/matrix_card_writer.h"
#include "engine/programs/impex/impex_state.h"
#include "engine/programs/impex/impex_text_input.h"
#include "platform/platform.h"

namespace korva {

namespace {

// Turns delimited text into one matrix and that into the records of a matrix file. MXIMPT clears
// the shared IXMAT.matrix and has read_square or read_rectangular fill it through ItemReader,
// whose calls go on from one another's place in the input and so must follow the order of the
// text. A false result ends the import before write_matrix_file is reached. The values are then
// written under this format, up to five to a record in fields of 14 columns.
constexpr std::string_view kValueFormat = "(5E14.7)";
constexpr int32_t kFormatColumn = 5;
// Codes a label record's four columns hold.
constexpr int32_t kLowestCode = -999;
constexpr int32_t kHighestCode = 9999;

bool has_names() { return (IXPAR.name_code & impex::kNameLine) != 0; }
bool has_codes() { return (IXPAR.name_code & impex::kCodeLine) != 0; }

// "V-#0001" and the like.
std::string default_name(char letter, int32_t k) {
    // Pads or cuts to the width of a name, so defaults are as long as names read. Numbers above
    // 9999 simply take more digits: letter C and 12345 give C-#12345.
    char text[16];
    std::snprintf(text, sizeof text, "%c-#%04d", letter, k);
    std::string name = text;
    name.resize(size_t(matrix::kNameWidth), ' ');
    return name;
}

// Reads the items of one kind into the matrix through the readers; false on any failure.
class ItemReader {
public:
    // Holds just the unit number; the place in the input is not kept here, so another reader on
    // the same unit would not start again from the top.
    explicit ItemReader(int32_t unit) : unit_(unit) {}

    bool names(std::span<std::string> dest, int32_t width, int32_t echo) {
        // Input that ends before the span is full counts as failure too.
        return IXSTR(unit_, 1, dest, width, int32_t(dest.size()), echo) == kItemsRead;
    }
    bool codes(std::span<int16_t> dest, int32_t echo) {
        // IXINT already refuses what 16 bits cannot hold; the loop then narrows the range. A code
        // of 12345 is read without complaint but refused here.
        if (IXINT(unit_, 1, dest, int32_t(dest.size()), echo) != kItemsRead) return false;
        for (const int16_t code : dest) {
            if (code < kLowestCode || code > kHighestCode) {
                EBEGIN(2);
                print_message(msg::kImpCodeRange, {int32_t(code)});
                EEND();
                return false;
            }
        }
        return true;
    }
    // Gives the reader's own result rather than true or false, because read_square has to tell
    // input that ended from a wrong item.
    int32_t values(std::span<float> dest, int32_t echo) {
        return IXREAL(unit_, 1, dest, int32_t(dest.size()), echo);
    }

private:
    int32_t unit_;
};

// Label items of entry k: its name and code, or the defaults.
bool read_labels(ItemReader& read, matrix::Matrix& m, size_t k, char letter, int32_t number) {
    // Names and codes default separately: with codes alone in the text, entry 3 of the rows gets
    // the name R-#0003 and the code that was read.
    if (has_names()) {
        if (!read.names({&m.names[k], 1}, matrix::kNameWidth, IXPAR.case_listing)) return false;
    } else {
        m.names[k] = default_name(letter, number);
    }
    if (has_codes()) return read.codes({&m.codes[k], 1}, IXPAR.case_listing);
    m.codes[k] = int16_t(number);
    return true;
}

// Fills the matrix in the order of the export's lines: names, codes, the labels of variable 1, one
// line for each further variable, means, standard deviations. IXFRESH comes before each group that
// has a line of its own.
bool read_square(ItemReader& read, matrix::Matrix& m) {
    const int32_t n = IXPAR.matrix_size[0];
    m.kind = matrix::kSquare;
    m.rows = m.columns = n;
    m.names.assign(size_t(n), std::string(size_t(matrix::kNameWidth), ' '));
    m.codes.assign(size_t(n), 0);
    // One value for each pair of variables, so 4 variables give 4 * 3 / 2 = 6.
    m.values.assign(size_t(n) * size_t(n - 1) / 2, 0.0f);
    // The header lines are read, but the labels that count are those of the variable lines.
    if (has_names()) {
        IXFRESH();
        // The delimiters that open the export's name line are empty items, which IXSTR passes
        // over.
        if (!read.names(m.names, matrix::kNameWidth, IXPAR.dictionary_listing)) return false;
    }
    if (has_codes()) {
        IXFRESH();
        if (!read.codes(m.codes, IXPAR.case_listing)) return false;
    }
    // The line of variable 1 holds its labels only; without labels it is absent.
    if (IXPAR.name_code != 0) IXFRESH();
    // Without names and codes nothing is read here; variable 1 gets V-#0001 and code 1.
    if (!read_labels(read, m, 0, 'V', 1)) return false;
    for (int32_t v = 2; v <= n; ++v) {
        IXFRESH();
        if (!read_labels(read, m, size_t(v - 1), 'V', v)) return false;
        for (int32_t j = 1; j < v; ++j) {
            // The same place as the export's triangle_index: with n = 4, the line of variable 4
            // fills 2, 4 and 5. These places are not adjacent, so the values are read one by one.
            const size_t at = size_t((j - 1) * n - (j - 1) * j / 2 + (v - j - 1));
            if (read.values({&m.values[at], 1}, IXPAR.case_listing) != kItemsRead) return false;
        }
    }
    m.means.assign(size_t(n), 0.0f);
    m.sds.assign(size_t(n), 0.0f);
    IXFRESH();
    const int32_t got = read.values(m.means, IXPAR.case_listing);
    // Input that ends here is accepted: the statistics may be missing, and the matrix is kept with
    // zeros for them.
    if (got == kItemsEnded) {
        // Some means may have been stored before the input ended, so the whole group goes back to
        // zero.
        m.means.assign(size_t(n), 0.0f);
        EBEGIN(1);
        print_message(msg::kImpNoStatistics);
        EEND();
        return true;
    }
    if (got != kItemsRead) return false;
    IXFRESH();
    // Once the means are complete the standard deviations are required; input that ends here fails
    // the import.
    return read.values(m.sds, IXPAR.case_listing) == kItemsRead;
}

bool read_rectangular(ItemReader& read, matrix::Matrix& m) {
    const int32_t nr = IXPAR.matrix_size[0], nc = IXPAR.matrix_size[1];
    m.kind = matrix::kRectangular;
    m.rows = nr;
    m.columns = nc;
    // Rows come first and columns after them: with 3 rows and 2 columns, the column labels stand
    // at 3 and 4.
    m.names.assign(size_t(nr + nc), std::string(size_t(matrix::kNameWidth), ' '));
    m.codes.assign(size_t(nr + nc), 0);
    m.values.assign(size_t(nr) * size_t(nc), 0.0f);
    // Points into the storage of m.names, which must not be resized while the span is in use.
    std::span<std::string> column_names(m.names.data() + nr, size_t(nc));
    IXFRESH();
    if (has_names()) {
        // Matrix, column and row titles, in the order the export writes them.
        std::string titles[3];
        if (!read.names(titles, matrix::kTitleWidth, IXPAR.dictionary_listing)) return false;
        // The text gives the titles as 2, 1, 0, so they are turned round to their stored order.
        m.titles = {titles[2], titles[1], titles[0]};
        IXFRESH();
        if (!read.names(column_names, matrix::kNameWidth, IXPAR.dictionary_listing)) return false;
    } else {
        m.titles.fill(std::string(size_t(matrix::kTitleWidth), ' '));
        for (int32_t j = 0; j < nc; ++j) column_names[size_t(j)] = default_name('C', j + 1);
    }
    std::span<int16_t> column_codes(m.codes.data() + nr, size_t(nc));
    if (has_codes()) {
        if (!read.codes(column_codes, IXPAR.dictionary_listing)) return false;
    } else {
        for (int32_t j = 0; j < nc; ++j) column_codes[size_t(j)] = int16_t(j + 1);
    }
    for (int32_t i = 0; i < nr; ++i) {
        if (!read_labels(read, m, size_t(i), 'R', i + 1)) return false;
        // A row's values are adjacent in storage, so one call reads them all, unlike the square
        // matrix.
        std::span<float> row(m.values.data() + size_t(i) * size_t(nc), size_t(nc));
        if (read.values(row, IXPAR.case_listing) != kItemsRead) return false;
    }
    return true;
}

void write_matrix_file(int32_t unit, const matrix::Matrix& m) {
    matrix::MatrixCardWriter cards(
        [unit](const std::string& card) { PLATFORM.units.write_record(unit, card); });
    // The number of variables for a square matrix, rows plus columns for a rectangular one.
    const size_t labels = m.codes.size();
    if (m.kind == matrix::kSquare) {
        cards.square_descriptor(m.rows);
        cards.format_card(kValueFormat, kFormatColumn);
        cards.format_card(kValueFormat, kFormatColumn);
        for (size_t k = 0; k < labels; ++k) cards.label_card("#T", m.codes[k], m.names[k]);
        size_t at = 0;
        for (int32_t i = 1; i < m.rows; ++i) {
            // Row i of the triangle has rows - i values: for 4 variables, 3, 2 and 1 values
            // starting at 0, 3 and 5.
            const size_t n = size_t(m.rows - i);
            cards.value_cards(kValueFormat, std::span(m.values).subspan(at, n));
            at += n;
        }
        // Zeros go out here when the text had no statistics.
        cards.value_cards(kValueFormat, m.means);
        cards.value_cards(kValueFormat, m.sds);
        return;
    }
    cards.rectangular_descriptor(m.rows, m.columns, 1, matrix::kBothLabels,
                                 {m.titles[0], m.titles[1], m.titles[2]});
    cards.format_card(kValueFormat, kFormatColumn);
    for (size_t k = 0; k < labels; ++k)
        cards.label_card(k < size_t(m.rows) ? "#R" : "#C", m.codes[k], m.names[k]);
    for (int32_t i = 0; i < m.rows; ++i)
        cards.value_cards(kValueFormat, std::span(m.values).subspan(size_t(i * m.columns),
                                                                    size_t(m.columns)));
}

}  // namespace

int32_t MXIMPT(int32_t inunit, int32_t outunit, TextView outname) {
    if (IXPAR.case_listing > 0) {
        print_message_line(msg::kImpImportEcho);
        SPACE(1);
    }
    ItemReader read(inunit);
    matrix::Matrix& m = IXMAT.matrix;
    // IXMAT is shared, so what an earlier matrix left in it is dropped before reading.
    m = matrix::Matrix{};
    const bool square = IXPAR.shape == impex::kSquareShape;
    // On failure both units are closed and nothing has been written yet.
    if (!(square ? read_square(read, m) : read_rectangular(read, m))) {
        for (const int32_t unit : {inunit, outunit}) close_matrix_unit(unit);
        return 1;
    }
    write_matrix_file(outunit, m);
    const std::string_view suffix = outname.sub(5, 4).str();
    if (square)
        print_message(msg::kImpSquareImported, {m.rows, suffix});
    else
        print_message(msg::kImpRectangularImported, {m.rows, m.columns, suffix});
    print_message(msg::kImpImportEnd);
    return 0;
}

}  // namespace korva

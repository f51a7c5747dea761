// TABMTX with its heading and print_matrix: the matrices of bivariate statistics of one matrix
// request, filled from the pair records on work unit 5, printed in panels of 10 columns and
// written to the matrix file (square: the upper triangle; rectangular: every row).
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/common/matrix_card_writer.h"
#include "engine/programs/tabulation/tables/tables_lines.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

constexpr int32_t kPanelWidth = 10;

// The label is padded on the left to eight characters for the printed title; the code is the
// four-character name handed to the cards of the matrix file.
struct Statistic {
    const char* label;
    const char* code;
};

// Entry k - 1 belongs to statistic k, the number that requested() and TABMTX work with. The first
// ten entries must also keep the order of PairStatistics::value, because TABMTX reads value[k - 1]
// for them.
constexpr Statistic kStatistics[12] = {
    {"   TAU A", "TAUA"}, {"   TAU B", "TAUB"}, {"   TAU C", "TAUC"}, {"   GAMMA", "GAMM"},
    {"  LAMBDA", "LSYM"}, {"LAMBDA A", " LRD"}, {"LAMBDA B", " LCD"}, {"  CHI SQ", " CHI"},
    {"CRAMER V", "CRMV"}, {"     RHO", " RHO"}, {"WEIGHT N", "WTDN"}, {"       N", "   N"}};

// h[2] steers two matrices at once: 1 asks for N, 2 for the weighted N and 3 for both, so
// statistic 11 tests for 2 or more and statistic 12 for 1 or 3. The taus, the lambdas and the
// chi-square pair are separate bits of h[4], h[5] and h[6].
bool requested(const RequestHeader& h, int32_t k) {
    switch (k) {
        case 1: return (h[4] & 1) != 0;
        case 2: return (h[4] & 2) != 0;
        case 3: return (h[4] & 4) != 0;
        case 4: return h[3] == 1;
        case 5: return (h[5] & 1) != 0;
        case 6: return (h[5] & 2) != 0;
        case 7: return (h[5] & 4) != 0;
        case 8: return (h[6] & 1) != 0;
        case 9: return (h[6] & 2) != 0;
        case 10: return h[7] == 1;
        case 11: return h[2] >= 2;
        default: return h[2] == 1 || h[2] == 3;
    }
}

void print(const std::string& line) { PRTLIN(TextView(line)); }

// Without printed matrices the label goes out as a short line of its own. With them, the level 3
// section is opened once, before the first matrix, and a level 4 section for each matrix; first is
// the caller's flag and turns true when the level 3 section has been opened.
void heading(TablesState& s, std::string_view label, bool& first) {
    if (!s.request.prin_matr) {
        print(blank_line());
        print(format_message(msg::kTabMatrixLabel, {label}));
        return;
    }
    int32_t tag = 0, parent = 0;
    if (!first) {
        TAGNEW(3, tag, parent);
        SECOUT(tag, 3, parent, TextView(label_text(msg::kTabMatrixSection)), 0, 0);
        first = true;
    }
    TAGLEV(4);
    TAGNEW(4, tag, parent);
    std::string name(label);
    // Trailing blanks go first, then leading ones, so "   TAU A" gives the section name "TAU A".
    name.erase(name.find_last_not_of(' ') + 1);
    name.erase(0, name.find_first_not_of(' '));
    SECOUT(tag, 4, parent, TextView(name), 0, 0);
    HBEGIN(2);
    print(format_message(msg::kTabMatrixTitle, {s.run_title.str()}));
    HEND();
    print(blank_line());
    print(format_message(msg::kTabMatrixHeading, {label}));
}

void notes(const TablesState& s, const RequestHeader&) {
    const TableRequest& r = s.request;
    if (r.filter_name.view().trimmed_size() != 0)
        print(format_message(msg::kTabMatrixFilter, {r.filter_name.str()}));
    if (r.repeat_name.view().trimmed_size() != 0)
        print(format_message(msg::kTabMatrixRepetition, {r.repeat_low, r.repeat_high, r.repeat_name.str()}));
    if (!r.flag(kNoFrequencies)) {
        if (r.row_range_given)
            print(format_message(msg::kTabMatrixRowRange, {r.row_low, r.row_high}));
        if (r.col_range_given)
            print(format_message(msg::kTabMatrixColRange, {r.col_low, r.col_high}));
        if (s.missing == kMd1Only || s.missing == kBoth) {
            if (r.flag(kMdRow)) print(format_message(msg::kTabMatrixRowMissing));
            if (r.flag(kMdCol)) print(format_message(msg::kTabMatrixColMissing));
        }
    }
}

// Panels of 10 columns; the square case shows the lower triangle.
void print_matrix(const std::vector<double>& m, int32_t nrows, int32_t ncols, bool integers,
                  bool square, const std::vector<int16_t>& rows, const std::vector<int16_t>& cols) {
    for (int32_t first = 0; first < ncols; first += kPanelWidth) {
        const int32_t last = std::min(ncols, first + kPanelWidth);
        std::vector<FormatValue> numbers;
        for (int32_t j = first; j < last; ++j) numbers.emplace_back(int32_t(cols[std::size_t(j)]));
        std::vector<std::string> records;
        format_write(message_format(msg::kTabMatrixColumns),
                     std::span<const FormatValue>(numbers.data(), numbers.size()), records);
        for (const std::string& rec : records) print(rec);
        // In the square case a row above the panel's first column has no cell at or below the
        // diagonal, so the panel starting at column 10 begins with row 10.
        for (int32_t i = square ? first : 0; i < nrows; ++i) {
            std::string line = "0" + formatted_line("(I5)", {int32_t(rows[std::size_t(i)])});
            // The diagonal cell is included: row 3 of the first panel shows columns 0 to 3, while
            // row 12 stops at column 9.
            const int32_t end = square ? std::min(last, i + 1) : last;
            for (int32_t j = first; j < end; ++j) {
                // The matrix is stored by columns, cell (i, j) at j * nrows + i; TABMTX fills it
                // and write_matrix reads it with the same formula.
                const double v = m[std::size_t(j) * std::size_t(nrows) + std::size_t(i)];
                line += integers ? formatted_line("(I11)", {int64_t(v)})
                                 : formatted_line("(F11.5)", {v});
            }
            print(line);
        }
        print(blank_line());
        print(blank_line());
    }
}

void write_matrix(const TablesState& s, const std::vector<double>& m, int32_t nrows,
                  int32_t ncols, bool square, const MatrixVariables& rows,
                  const MatrixVariables& cols, const char* code) {
    matrix::MatrixCardWriter cards(
        [](const std::string& card) { write_unit_record(kMatrixUnit, card); },
        matrix::CardPadding::ToCardWidth);
    auto at = [&](int32_t i, int32_t j) {
        return float(m[std::size_t(j) * std::size_t(nrows) + std::size_t(i)]);
    };
    matrix::CardTail tail{code, s.matrix_table_no, false};
    if (square) {
        cards.square_descriptor(nrows);
        cards.format_card("(6F11.5)", 4);
        cards.format_card("(60F1.0)", 4);
        for (int32_t i = 0; i < nrows; ++i)
            cards.label_card("#R", rows.numbers[std::size_t(i)], rows.names[std::size_t(i)], 24);
        // Row i gives the values to the right of the diagonal, nrows - 1 - i of them: four
        // variables make rows of 3, 2 and 1 values. The last row has none, hence the bound.
        for (int32_t i = 0; i + 1 < nrows; ++i) {
            std::vector<float> values;
            for (int32_t j = i + 1; j < nrows; ++j) values.push_back(at(i, j));
            cards.value_cards("(6F11.5)", values, &tail);
        }
        cards.blank_card();
        cards.blank_card();
        // Past 60 variables one line of 60F1.0 fields no longer covers them, and the blank cards
        // are doubled from two to four.
        if (nrows > 60) {
            cards.blank_card();
            cards.blank_card();
        }
        return;
    }
    cards.rectangular_descriptor(nrows, ncols, 1, 2, {"", "", ""});
    cards.format_card("(6F11.5)", 4);
    for (int32_t i = 0; i < nrows; ++i)
        cards.label_card("#R", rows.numbers[std::size_t(i)], rows.names[std::size_t(i)], 24);
    for (int32_t j = 0; j < ncols; ++j)
        cards.label_card("#C", cols.numbers[std::size_t(j)], cols.names[std::size_t(j)], 24);
    for (int32_t i = 0; i < nrows; ++i) {
        std::vector<float> values;
        for (int32_t j = 0; j < ncols; ++j) values.push_back(at(i, j));
        cards.value_cards("(6F11.5)", values, &tail);
    }
}

}  // namespace

// Unit 5 must stand at the first pair record, and the pairs must lie in the order of the loops
// here: rows outside, columns inside, from i + 1 in the square case. run_pairs writes and rewinds
// it that way. Each requested statistic reads the records through once more and picks out its own
// value.
void TABMTX(TablesState& s, const RequestHeader& header, const MatrixVariables& rows,
            const MatrixVariables& cols) {
    const bool square = header[0] == 1;
    const int32_t nrows = int32_t(rows.numbers.size());
    const int32_t ncols = square ? nrows : int32_t(cols.numbers.size());
    bool first = false;
    std::string record;
    for (int32_t k = 1; k <= 12; ++k) {
        if (!requested(header, k)) continue;
        const Statistic& st = kStatistics[k - 1];
        heading(s, st.label, first);
        if (k <= 10) notes(s, header);
        std::vector<double> m(std::size_t(nrows) * std::size_t(ncols), 0.0);
        auto cell = [&](int32_t i, int32_t j) -> double& {
            return m[std::size_t(j) * std::size_t(nrows) + std::size_t(i)];
        };
        for (int32_t i = 0; i < nrows; ++i) {
            // The square loop never touches j == i, so the diagonal stays 1 there. In the
            // rectangular case the pair record replaces this 1 when it is read.
            if (i < ncols) cell(i, i) = 1;
            for (int32_t j = square ? i + 1 : 0; j < ncols; ++j) {
                // A read that fails leaves the cell at its starting value, and the loops go on.
                if (!unit_read(kMatrixRequestUnit, record)) continue;
                const PairStatistics p = decode_pair(record);
                const double v = k == 11 ? p.weighted_total : k == 12 ? p.unweighted_total
                                                                      : p.value[std::size_t(k - 1)];
                cell(i, j) = v;
                // Both halves are needed: print_matrix shows the lower triangle and write_matrix
                // takes the upper one.
                if (square) cell(j, i) = v;
            }
        }
        unit_rewind(kMatrixRequestUnit);
        const MatrixVariables& columns = square ? rows : cols;
        if (s.request.prin_matr)
            print_matrix(m, nrows, ncols, k > 10, square, rows.numbers, columns.numbers);
        // The two N matrices, 11 and 12, can be printed but are not written to the matrix file.
        if (header[1] != 0 && k <= 10)
            write_matrix(s, m, nrows, ncols, square, rows, columns, st.code);
    }
    TAGLEV(3);
}

}  // namespace korva::tables

// QUANTILE's printed results: the point lists written with a catalogue message as their format,
// and the 44-row Lorenz curve drawn on a 50 x 100 grid. A share without a value (the values
// total 0) is passed as a number no fixed field holds, so it prints as asterisks.
#include "engine/programs/tabulation/quantile/quantile_print.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/formatted_io.h"

namespace korva::quantile {

namespace {

// Blanks before the variable name above a point list.
constexpr std::size_t kNameIndent = 54;
constexpr std::string_view kPointText = "    ";

constexpr int kGridRows = 50;
constexpr int kGridColumns = 100;
constexpr int kPrintedRows = 44;
constexpr int kLabelledRow = 20;
constexpr std::size_t kRowIndent = 25;

void write_list(int32_t number, const std::vector<FormatValue>& values) {
    write_unit(kResultsUnit, message_format(number), values);
}

void name_line(TextView name) {
    write_unit_record(kResultsUnit, std::string_view("0"));
    write_unit_record(kResultsUnit, " " + std::string(kNameIndent, ' ') + std::string(name.str()));
}

// A value the field shows: one that is not finite has none, and shows asterisks.
FormatValue shown(float v, bool finite) { return finite ? FormatValue(v) : FormatValue::undefined(); }

using Grid = std::array<std::array<char, kGridColumns>, kGridRows>;

// Grid cell at 1-based row and column.
void put(Grid& g, int row, int column, char c) {
    if (row >= 1 && row <= kGridRows && column >= 1 && column <= kGridColumns)
        g[std::size_t(row - 1)][std::size_t(column - 1)] = c;
}

void put_text(Grid& g, int row, int column, std::string_view text) {
    for (std::size_t k = 0; k < text.size(); ++k) put(g, row, column + int(k), text[k]);
}

Grid curve_grid(const Lorenz& l) {
    Grid g;
    for (auto& row : g) row.fill(' ');
    for (int row = 1; row <= 41; ++row) put(g, row, 6, '|');
    for (int column = 6; column <= 87; ++column) put(g, 42, column, '-');
    for (int k = 0; k <= 10; ++k) {
        put(g, 2 + 4 * k, 6, '+');
        put(g, 42, 6 + 8 * k, '+');
        const std::string share = "0." + std::to_string(10 - k);
        put_text(g, 2 + 4 * k, 2, k == 0 ? "1.0" : share);
        put_text(g, 43, 5 + 8 * k, k == 10 ? "1.0" : "0." + std::to_string(k));
    }
    for (int step = 0; step <= 40; ++step) put(g, 2 + step, 86 - 2 * step, '*');
    put(g, 2, 86, '$');
    put(g, 42, 6, '$');
    for (int j = 1; j <= kCurvePoints; ++j) {
        const int height = l.heights[std::size_t(j - 1)];
        // A share outside 0 to 1 shows in the table only: it has no row on the grid.
        if (height >= 0 && height <= kCurveRows) put(g, 42 - height, 6 + 8 * j, '$');
    }
    return g;
}

}  // namespace

void print_ntiles(const Ntiles& t, int32_t parts, int32_t shown_parts, int32_t variable,
                  TextView name) {
    write_message(kResultsUnit, msg::kQntNtiles, {shown_parts, variable});
    name_line(name);
    std::vector<FormatValue> values{t.minimum};
    for (int32_t j = 1; j < parts; ++j) {
        values.emplace_back(kPointText);
        values.emplace_back(j);
        values.emplace_back(t.q[std::size_t(j - 1)]);
    }
    write_list(msg::kQntPoints, values);
    write_message(kResultsUnit, msg::kQntMaximum, {t.maximum});
}

void print_lorenz(const Ntiles& t, const Lorenz& l, int32_t parts, int32_t variable,
                  TextView name) {
    write_message(kResultsUnit, msg::kQntLorenzParts, {parts, variable});
    name_line(name);
    write_message(kResultsUnit, msg::kQntLorenzColumns);
    std::vector<FormatValue> values{t.minimum, shown(l.smallest, l.finite)};
    for (int32_t j = 1; j < parts; ++j) {
        values.emplace_back(kPointText);
        values.emplace_back(j);
        values.emplace_back(t.q[std::size_t(j - 1)]);
        values.emplace_back(shown(l.p[std::size_t(j - 1)], l.finite));
    }
    write_list(msg::kQntLorenzPoints, values);
    write_message(kResultsUnit, msg::kQntLorenzMaximum, {t.maximum, shown(l.largest, l.finite)});
    write_message(kResultsUnit, msg::kQntConcentration, {shown(l.g, l.finite)});
}

void print_curve(const Lorenz& l, int32_t variable, TextView name) {
    write_message(kResultsUnit, msg::kQntCurveHeading, {variable, name.str()});
    const Grid g = curve_grid(l);
    for (int row = 1; row <= kPrintedRows; ++row) {
        const std::string cells(g[std::size_t(row - 1)].data(), kGridColumns);
        if (row == kLabelledRow) {
            write_message(kResultsUnit, msg::kQntCurveMiddleRow, {std::string_view(cells)});
        } else {
            write_unit_record(kResultsUnit, " " + std::string(kRowIndent, ' ') + cells);
        }
    }
    write_message(kResultsUnit, msg::kQntCurveFoot);
}

}  // namespace korva::quantile

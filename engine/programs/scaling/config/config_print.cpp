// CONFIG's listing layouts.
#include "engine/programs/scaling/config/config_print.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/config/config_stats.h"

namespace korva::config {

namespace {

// Must agree with the repeat count 12 in kMatrixRow, since CFPMAT hands one such record a whole
// slice.
constexpr int32_t kSliceColumns = 12;
constexpr size_t kHeadingWidth = 133;
// Must agree with the 15 fields of both formats in CFPSRT. Each field is eight wide, so a point's
// number stands over its value.
constexpr int32_t kSortedSlice = 15;
// plot_row gives rows 1 to 50 and PlotScale::up is filled for the same 50, so this cannot change
// alone.
constexpr int32_t kPlotRows = 50;
constexpr int32_t kPlotColumns = 50;
// Columns of eight: a blank and seven for the value, so that a value of 1000 or more keeps a
// blank before it; a narrower value prints as it would in eight.
constexpr std::string_view kMatrixRow = "(' ',I3,I5,1X,A24,12(1X,F7.3))";
constexpr std::string_view kSortedValues = "(' ',15(1X,F7.3))";

void layout(std::string_view format, std::span<const FormatValue> values = {}) {
    program::print_layout(format, values);
}

// The heading line of a slice: the column numbers, and over the sums-of-squares column its
// label from column 40 + 8 (c2 - c1).
void slice_heading(int32_t c1, int32_t c2, bool sums_last, std::span<const int32_t> columns) {
    std::vector<FormatValue> numbers;
    // The sums column can be alone in the last slice, as column 13 of a 13-column matrix in mode
    // 2. It then has a message of its own and no column number.
    const bool only_sums = sums_last && c1 == c2;
    if (!only_sums)
        for (int32_t c = c1; c <= c2; ++c) numbers.emplace_back(columns[size_t(c - 1)]);
    std::vector<std::string> records;
    format_write(message_format(only_sums ? msg::kCfgSumsColumn : msg::kCfgColumnNumbers), numbers,
                 records);
    std::string line = records.empty() ? std::string("0") : records.front();
    // Padding to full width comes first because replace throws when its position lies beyond the
    // end of the string.
    line.resize(kHeadingWidth, ' ');
    if (sums_last) {
        // Counted from 0. For a full slice it is 40 + 8 * 11 - 1 = 127, which leaves six
        // characters of the 133, so a longer label is cut.
        const size_t at = size_t(40 + 8 * (c2 - c1) - 1);
        const std::string label = message_text(msg::kCfgSumsLabel);
        line.replace(at, std::min(label.size(), kHeadingWidth - at), label.substr(0, kHeadingWidth - at));
    }
    const FormatValue text(std::string_view{line});
    layout("(A)", std::span<const FormatValue>(&text, 1));
    layout("('0')");
}

}  // namespace

void heading(int32_t number, std::initializer_list<FormatValue> items) {
    HBEGIN(2);
    program::show(program::Printing::Layout, number, items);
    HEND();
}

// This only records the failure and returns. The caller must still leave its phase; CONFIG looks
// at run.error after closing the units and ends the step there.
void fail(ConfigRun& run, int32_t number, std::initializer_list<FormatValue> items) {
    program::fail(program::Printing::Layout, number, items);
    run.error = true;
}

void section(int32_t number) { program::open_section(number); }

void title_line(const ConfigRun& run) {
    const FormatValue title(run.title.str());
    layout("('1',A80)", std::span<const FormatValue>(&title, 1));
}

// Each slice goes down the rows before the next slice starts. Values are found by column, a(i, c)
// at (i - 1) + (c - 1) * nr, so nr must be the leading dimension the matrix was stored with, not
// just the number of rows wanted.
void CFPMAT(int32_t nr, int32_t nc, int32_t mode, int32_t flag, std::span<const double> a,
            const MatrixLabels& labels, std::span<const double> colss) {
    for (int32_t c1 = 1; c1 <= nc; c1 += kSliceColumns) {
        const int32_t c2 = std::min(nc, c1 + kSliceColumns - 1);
        slice_heading(c1, c2, mode == 2 && c2 == nc, labels.columns);
        // In the lower triangle, rows above the slice's first column have nothing to show. With 20
        // points the second slice covers columns 13 to 20 and starts at row 13; row 15 stops at
        // column 15.
        const int32_t first_row = flag == 0 ? c1 : 1;
        for (int32_t i = first_row; i <= nr; ++i) {
            std::vector<FormatValue> row = {i, labels.rows[size_t(i - 1)],
                                            std::string_view(labels.names[size_t(i - 1)])};
            const int32_t last = flag == 0 ? std::min(c2, i) : c2;
            for (int32_t c = c1; c <= last; ++c)
                row.emplace_back(a[size_t(i - 1) + size_t(c - 1) * size_t(nr)]);
            layout(kMatrixRow, row);
        }
        // colss is read for this flag alone and must then hold nc values; for other flags it may
        // be empty.
        if (flag == -1) {
            std::vector<FormatValue> sums;
            for (int32_t c = c1; c <= c2; ++c) sums.emplace_back(colss[size_t(c - 1)]);
            program::show(program::Printing::Layout, msg::kCfgColumnSums, sums);
        }
        layout("(3('0'/))");
    }
}

void print_configuration(const Configuration& c, bool with_sums) {
    std::vector<int32_t> columns(size_t(c.m + 1));
    for (size_t j = 0; j < columns.size(); ++j) columns[j] = int32_t(j + 1);
    const MatrixLabels labels{columns, std::span<const int32_t>(c.numbers.data(), size_t(c.n)),
                              std::span<const std::string>(c.names.data(), size_t(c.n))};
    // The sums of squares lie directly behind the coordinates as column m + 1, so widening the
    // span by one column brings them in. They and column_ss are as fresh as the last call of
    // column_sums.
    const int32_t nc = with_sums ? c.m + 1 : c.m;
    CFPMAT(c.n, nc, with_sums ? 2 : 1, -1,
           std::span<const double>(c.cfx.data(), size_t(c.n) * size_t(nc)), labels,
           c.column_ss);
}

void CFPSRT(const ConfigRun& run) {
    const Configuration& c = run.c;
    section(msg::kCfgSortedSection);
    title_line(run);
    heading(msg::kCfgSortedHeading);
    for (int32_t j = 1; j <= c.m; ++j) {
        // One dimension is a contiguous run of n values in cfx. CFSORT returns point indices from
        // 1 in ascending order and leaves the coordinates in place.
        const auto order = CFSORT(std::span<const double>(&c.cfx[size_t(j - 1) * size_t(c.n)], size_t(c.n)));
        program::show(program::Printing::Layout, msg::kCfgSortedDimension, {j});
        // 40 points print as groups of 15, 15 and 10. The numbers shown are those of the labels,
        // not the indices in order.
        for (size_t from = 0; from < order.size(); from += kSortedSlice) {
            const size_t to = std::min(order.size(), from + kSortedSlice);
            std::vector<FormatValue> numbers, values;
            for (size_t k = from; k < to; ++k) {
                numbers.emplace_back(c.numbers[size_t(order[k] - 1)]);
                values.emplace_back(c.x(order[k], j));
            }
            layout("('0',15I8)", numbers);
            layout(kSortedValues, values);
        }
    }
}

void CFPLOT(const ConfigRun& run, bool own_section) {
    const Configuration& c = run.c;
    if (own_section) section(msg::kCfgPlotSection);
    // One maximum over all dimensions gives the plots a common scale, so distances can be compared
    // from one plot to the next.
    double am = 0;
    for (int32_t j = 1; j <= c.m; ++j)
        for (int32_t i = 1; i <= c.n; ++i) am = std::max(am, std::fabs(c.x(i, j)));
    const PlotScale scale = plot_scale(am);
    std::vector<FormatValue> across;
    for (const int32_t h : scale.across) across.emplace_back(h);
    // Each pair is plotted once, the lower dimension across and the higher one up: three
    // dimensions give 1-2, 1-3 and 2-3. A single dimension gives no plot.
    for (int32_t j1 = 1; j1 < c.m; ++j1)
        for (int32_t j2 = j1 + 1; j2 <= c.m; ++j2) {
            std::vector<int32_t> column(size_t(c.n)), row(size_t(c.n));
            for (int32_t i = 1; i <= c.n; ++i) {
                // The clamp is needed at the ends: a coordinate equal to amax comes out as column
                // 51 and its negative as column 0, either of which would index outside cells.
                column[size_t(i - 1)] = std::clamp(plot_column(c.x(i, j1), scale), 1, kPlotColumns);
                row[size_t(i - 1)] = plot_row(c.x(i, j2), scale);
            }
            heading(msg::kCfgPlotHeading);
            std::vector<FormatValue> title = {j2, j1};
            title.insert(title.end(), across.begin(), across.end());
            program::show(program::Printing::Layout, msg::kCfgPlotTitle, title);
            for (int32_t r = 1; r <= kPlotRows; ++r) {
                // Zero marks an empty cell, which works because points count from 1. Where points
                // share a cell the last one written, the highest index, is shown. It is the index,
                // not the label number; with at most 60 points it fits I2.
                std::array<int32_t, kPlotColumns> cells{};
                for (int32_t p = 1; p <= c.n; ++p)
                    if (row[size_t(p - 1)] == r) cells[size_t(column[size_t(p - 1)] - 1)] = p;
                if (r == kPlotRows / 2 + 1)
                    program::show(program::Printing::Layout, msg::kCfgPlotAxis, {j1});
                // The row's own format: a blank field for an empty cell, the point otherwise.
                std::string format = "(1H ,5X,I5,2X,1H*,";
                // Format and items grow together and must stay in step: a label, 50 cells and the
                // label again make 52 items. The asterisks are literals and take none.
                std::vector<FormatValue> items = {scale.up[size_t(r - 1)]};
                for (int32_t k = 0; k < kPlotColumns; ++k) {
                    if (k == kPlotColumns / 2) format += "1H*,";
                    if (cells[size_t(k)] == 0) {
                        // Two blanks under A2 are as wide as a number under I2, so the cells
                        // behind keep their columns.
                        format += " A2,";
                        items.emplace_back("  ");
                    } else {
                        format += " I2,";
                        items.emplace_back(cells[size_t(k)]);
                    }
                }
                format += "1H*,I4) ";
                items.emplace_back(scale.up[size_t(r - 1)]);
                layout(format, items);
            }
            program::show(program::Printing::Layout, msg::kCfgPlotScale, across);
        }
}

}  // namespace korva::config

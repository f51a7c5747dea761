// SCTPLT: the requests in groups of five, one pass over the case records per group into five
// 50 x 120 grids of summed weights, and for each plot its statistics and the printed plot with
// labelled axes. Counts, sums and cells are 64-bit: no cell wraps and every value lands inside.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/formatted_io.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/tabulation/scat/scat_state.h"
#include "engine/programs/tabulation/scat/scat_stats.h"

namespace korva::scat {

namespace {

// A maximum above it shows its axis labels from 1.
constexpr int64_t kHugeMaximum = 999999999;
// Caps the no-filter text at the 24 characters that name_of allows a variable name, since either
// one fills the same place in the statistics message.
constexpr std::size_t kNameWidth = 24;

// One request of a group while it is counted and printed: next_plot fills the axis fields,
// count_group the counts, sums and grid, and print_plot only reads. The axis fields follow r after
// any swap of X and Y. A positive fx or fy is cells per unit, a negative one units per cell.
struct Plot {
    int32_t number = 0;
    Request r;
    int64_t range_x = 0, range_y = 0;
    int64_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    int64_t fx = 0, fy = 0;
    int64_t missing = 0, excluded = 0;
    PlotSums sums;
    // Stored row by row from the lowest Y. Rows and columns count from 1, so row 3, column 5 is
    // element 2 * 120 + 4 = 244.
    std::vector<int64_t> grid = std::vector<int64_t>(std::size_t(kRows * kColumns), 0);
};

// With d of 0 the loop does not run and the factor is 1; d of 2 gives 100.
int64_t power_of_ten(int32_t d) {
    int64_t p = 1;
    for (int32_t k = 0; k < d; ++k) p *= 10;
    return p;
}

// List positions count from 1 and the array from 0, so position 3 reads element 2. Position 0
// means no weight or filter and must not reach the array.
int32_t number_of(const ScatState& s, int32_t position) {
    return position == 0 ? 0 : s.variables[std::size_t(position - 1)];
}

std::string name_of(const ScatState& s, Workspace& W, int32_t position) {
    FixedText<24> name;
    VARNAM(s.dataset, W, position, name.ref());
    return std::string(name.str());
}

// Reads requests into the plot until one can be drawn; false at the end of the unit. A request
// that cannot be drawn is said and marks the step as left_out.
bool next_plot(const ScatState& s, int32_t& number, Plot& plot, bool& left_out) {
    Request r;
    while (read_request(r)) {
        plot = Plot{};
        // The number advances for rejected requests too, so plot numbers keep to the order of the
        // requests on the unit.
        plot.number = ++number;
        if (r.filter != 0) {
            // Case values are held scaled, so the bounds are brought to the filter variable's
            // decimals before count_group compares them: with 2 decimals a low bound of 3 becomes
            // 300.
            const int64_t scale = power_of_ten(s.decimals[std::size_t(r.filter)]);
            r.low *= scale;
            r.high *= scale;
        }
        const VariableStatistics& x = s.statistics[std::size_t(r.x)];
        const VariableStatistics& y = s.statistics[std::size_t(r.y)];
        const int64_t range_x = x.maximum - x.minimum + 1;
        const int64_t range_y = y.maximum - y.minimum + 1;
        // A constant variable has range 1. Statistics still at their starting extremes, 999999999
        // and -999999999, give a negative range and are caught as well. Past this test both ranges
        // are at least 2, as scale_factor requires.
        if (range_x <= 1 || range_y <= 1) {
            program::show_error(2, msg::kSctNoRange,
                                {plot.number, number_of(s, r.x), number_of(s, r.y),
                                 number_of(s, r.weight), number_of(s, r.filter), r.low, r.high});
            left_out = true;
            continue;
        }
        // Unless the request fixes X, the wider range goes to the 120 columns: ranges of 12 and
        // 301 change places. The statistics are looked up again below because x and y still refer
        // to the order before the swap.
        if (r.horizontal == 0 && range_x < range_y) std::swap(r.x, r.y);
        plot.r = r;
        const VariableStatistics& across = s.statistics[std::size_t(r.x)];
        const VariableStatistics& up = s.statistics[std::size_t(r.y)];
        plot.min_x = across.minimum;
        plot.max_x = across.maximum;
        plot.min_y = up.minimum;
        plot.max_y = up.maximum;
        plot.range_x = plot.max_x - plot.min_x + 1;
        plot.range_y = plot.max_y - plot.min_y + 1;
        plot.fx = scale_factor(plot.range_x, kColumns);
        plot.fy = scale_factor(plot.range_y, kRows);
        return true;
    }
    return false;
}

void count_group(const ScatState& s, std::vector<Plot>& group) {
    // Every group reads all the cases again, and the pass of the group before left the unit at its
    // end.
    unit_rewind(kCaseUnit);
    std::array<int64_t, kMaxVariables + 1> values{};
    std::array<int32_t, kMaxVariables + 1> flags{};
    while (read_case(s, values, flags)) {
        for (Plot& p : group) {
            const int64_t x = values[std::size_t(p.r.x)];
            const int64_t y = values[std::size_t(p.r.y)];
            // The order of the tests decides where a case is counted: missing X or Y first, then
            // the filter, then the weight. A case outside the filter bounds whose weight is
            // missing therefore counts as excluded, not as missing.
            if (x >= kMissingFrom || y >= kMissingFrom) {
                ++p.missing;
                continue;
            }
            if (p.r.filter != 0) {
                const int64_t f = values[std::size_t(p.r.filter)];
                if (f < p.r.low || f > p.r.high) {
                    ++p.excluded;
                    continue;
                }
            }
            int64_t w = 1;
            if (p.r.weight != 0) {
                // The flag is found by the weight's ordinal, but its value by its list position;
                // the two indexes are not interchangeable.
                if (flags[std::size_t(p.r.weight_ordinal)] == 0) {
                    ++p.missing;
                    continue;
                }
                w = values[std::size_t(p.r.weight)];
            }
            p.sums.add(double(w), double(x), double(y));
            const int64_t column = cell_of(x, p.min_x, p.fx);
            const int64_t row = cell_of(y, p.min_y, p.fy);
            p.grid[std::size_t((row - 1) * kColumns + (column - 1))] += w;
        }
    }
}

// Prints the plot; false when no case, or a single case, falls into it.
bool print_plot(const ScatState& s, Workspace& W, const Plot& p) {
    // n is the sum of the weights, not the number of cases, so cases whose weights add up to less
    // than 1 also stop here. plot_statistics divides by n and relies on this test.
    if (p.sums.n < 1) {
        program::show_error(2, msg::kSctPlotEmpty, {p.number});
        return false;
    }
    // One case has no spread, no correlation and no line: its statistics would be fillers.
    if (p.sums.cases == 1) {
        program::show_error(2, msg::kSctOneCase, {p.number});
        return false;
    }
    const PlotStatistics st = plot_statistics(p.sums);
    const std::string x_name = name_of(s, W, p.r.x);
    const std::string y_name = name_of(s, W, p.r.y);
    const std::string filter_name = p.r.filter != 0
                                        ? name_of(s, W, p.r.filter)
                                        : message_text(msg::kSctNoFilter).substr(0, kNameWidth);

    std::string across(kColumns, '-');
    const Axis ax = horizontal_axis(p.fx);
    for (int64_t c = 1; c <= kColumns; c += ax.spacing) across[std::size_t(c - 1)] = '+';
    // One label more than there are whole spacings: a spacing of 10 gives 13 labels, the last
    // under the X that closes the axis line.
    const int64_t labels = kColumns / ax.spacing + 1;
    const int64_t first_x = p.max_x > kHugeMaximum ? 1 : p.min_x;

    std::string up(kRows, 'I');
    std::array<int64_t, kRows + 1> row_label{};
    const Axis ay = vertical_axis(p.fy);
    int64_t label = p.max_y > kHugeMaximum ? 1 : p.min_y;
    // Row and label advance together so that each tick names the lowest value of its row. With fy
    // = -2 the spacing is 2 and the step 4: rows 1, 3 and 5 stand for the minimum, the minimum + 4
    // and the minimum + 8.
    for (int64_t row = 1; row <= kRows; row += ay.spacing, label += ay.step) {
        up[std::size_t(row - 1)] = '+';
        row_label[std::size_t(row)] = label;
    }

    HBEGIN(2);
    write_message(kResultsUnit, msg::kSctPlotTitle, {p.number, s.title.str()});
    HEND();
    const int64_t n = int64_t(p.sums.n);
    write_message(kResultsUnit, msg::kSctPlotStatistics,
                  {number_of(s, p.r.y),
                   std::string_view(y_name),
                   st.my,
                   st.sy,
                   n,
                   p.range_y,
                   number_of(s, p.r.x),
                   std::string_view(x_name),
                   st.mx,
                   st.sx,
                   n,
                   p.range_x,
                   p.missing,
                   p.excluded,
                   number_of(s, p.r.filter),
                   std::string_view(filter_name),
                   p.r.low,
                   p.r.high,
                   number_of(s, p.r.weight),
                   st.correlated ? FormatValue(st.r) : FormatValue::undefined(),
                   st.fitted ? FormatValue(st.a) : FormatValue::undefined(),
                   st.fitted ? FormatValue(st.b) : FormatValue::undefined(),
                   std::string_view(across)});
    // Row 1 holds the lowest Y, so the rows are printed from the last down to put it next to the X
    // axis.
    for (int row = kRows; row >= 1; --row) {
        std::string cells(kColumns, ' ');
        for (int c = 1; c <= kColumns; ++c)
            cells[std::size_t(c - 1)] =
                symbol_of(p.grid[std::size_t((row - 1) * kColumns + (c - 1))]);
        const std::string axis(1, up[std::size_t(row - 1)]);
        std::string line;
        if (row_label[std::size_t(row)] != 0) {
            char number[16];
            std::snprintf(number, sizeof number, "%9lld",
                          static_cast<long long>(row_label[std::size_t(row)]));
            line = " " + std::string(number) + axis + cells;
        } else {
            line = std::string(10, ' ') + axis + cells;
        }
        write_unit_record(kResultsUnit, line);
    }
    write_unit_record(kResultsUnit, std::string(11, ' ') + across + "X");
    char format[32];
    // The spacing varies with fx, so the format is built here; a spacing of 10 gives (I12,12I10).
    // The first label ends at position 12, under column 1 after the 11 characters of the left
    // margin, and each later one ends under the next tick.
    std::snprintf(format, sizeof format, "(I12,%lldI%lld)",
                  static_cast<long long>(kColumns / ax.spacing),
                  static_cast<long long>(ax.spacing));
    std::vector<FormatValue> values;
    for (int64_t k = 0; k < labels; ++k) values.emplace_back(first_x + k * ax.step);
    write_unit(kResultsUnit, format, values);
    return true;
}

}  // namespace

// A plot that cannot be drawn does not stop the others; it only turns the result to false.
// Requests and cases are on separate units, so reading the cases for one group leaves the place in
// the requests untouched.
bool SCTPLT(ScatState& s, Workspace& W) {
    int32_t number = 0;
    bool left_out = false;
    for (;;) {
        std::vector<Plot> group;
        Plot plot;
        while (int32_t(group.size()) < kGroupPlots && next_plot(s, number, plot, left_out))
            group.push_back(plot);
        count_group(s, group);
        for (const Plot& p : group)
            if (!print_plot(s, W, p)) left_out = true;
        // A short group means the requests have run out. When their drawable number is a multiple
        // of five, one more round runs with an empty group and prints nothing.
        if (int32_t(group.size()) < kGroupPlots) break;
    }
    write_unit_record(kResultsUnit, std::string_view("1"));
    unit_end_file(kCaseUnit);
    unit_rewind(kCaseUnit);
    return !left_out;
}

}  // namespace korva::scat

// FAPLOT: the factor plots of one analysis on the line printer. For each request that applies
// it gathers the points of the chosen variables and cases on two factors; FAPLTP scales them to
// a grid of cells, resolves points that meet in one cell (hidden, listed on a later row, or a
// density mark) and prints the grid page by page; FAPLTC sorts by row, FAPLTL writes a label.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/number_text.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

namespace {

constexpr int32_t kQueueLimit = 99;
// The rows of a FORM=NONS plot grow with the ratio of its two ranges: a factor of almost no
// spread across would need millions of rows, so a plot of more rows is not drawn.
constexpr int32_t kMaxPlotRows = 2000;
// Two characters for each count of further points in a cell, so the pair for count n starts at 2 *
// n. Count 1 gives "..", count 3 gives "3*", and count 10, the last pair, gives "**".
constexpr std::string_view kDensityMarks = "  ..::3*4*5*6*7*8*9***";

// column and row count from 1 over the whole plot, not per page, and stay 0 until FAPLTP has
// scaled x and y. chars is the label only when numeric is false; otherwise number is.
struct Point {
    double x = 0, y = 0;
    int32_t column = 0, row = 0;
    bool numeric = true;
    int32_t number = 0;  // -999..9999
    char chars[4] = {' ', ' ', ' ', ' '};
};

// Keeps a number within four characters, sign included: 12345 becomes 9999 and -5000 becomes -999.
int32_t cut_label(int32_t n) { return std::clamp(n, -999, 9999); }

// text starts as the grid background, and labels or density marks overwrite parts of it. further
// counts the points met after the first one and is kept only for density plots.
struct Cell {
    std::string text;  // 4 characters
    int32_t state = 0;  // 0 free, 1 occupied, 2 density, 3 holds a waiting point
    int32_t further = 0;
    const Point* waiting = nullptr;  // the waiting point placed here (state 3)
};

// FAPLTL: a label written into the first NCHA characters of a cell over its background.
void FAPLTL(Cell& cell, const Point& p, int32_t ncha, int32_t id_width) {
    if (p.numeric) {
        const std::string digits(I2CH4(p.number).str());
        // A label shorter than four characters keeps the last digits: 1234 with ncha 2 shows "34".
        // ncha must not exceed 4, or the start position wraps to a huge unsigned value.
        const std::string shown = digits.substr(size_t(4 - ncha));
        bool leading = true;
        for (int32_t c = 0; c < ncha; ++c) {
            const char ch = shown[size_t(c)];
            // Leading zeros are skipped so that the grid line behind them stays visible. The last
            // position is exempt, so the number 0 still prints one digit: "002" writes only the 2,
            // "000" only the final 0.
            if (leading && ch == '0' && c < ncha - 1) continue;
            leading = false;
            cell.text[size_t(c)] = ch;
        }
        return;
    }
    const int32_t n = std::min(ncha, std::max(id_width, 1));
    for (int32_t c = 0; c < n && c < 4; ++c) cell.text[size_t(c)] = p.chars[c];
}

// FAPLTC: stable sort of the points by ascending row.
void FAPLTC(std::vector<Point>& points) {
    // print_page walks the points with a single cursor and needs them in ascending row order.
    // Stability matters too: of the points sharing a cell, the one gathered first gets the label,
    // so variables go before cases.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.row < b.row; });
}

// The four limits start at 0 and are only widened, so the origin is inside every plot and both
// axes have a cell, even when all coordinates have the same sign.
struct Grid {
    int32_t cells = 0;  // per page
    int32_t pages = 1;
    int32_t rows = 0;
    int32_t axis_column = 0, axis_row = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// Builds the empty background of one row, four characters to a cell whatever ncha is. The grid
// mark is the first character of its cell, so it survives when print_page cuts the cell to ncha
// characters. The closing border goes back through right.
std::string row_template(const Grid& g, int32_t row, int32_t page, int32_t& right) {
    const bool rule_row = row == 1 || row == g.rows || row == g.axis_row;
    std::string cells;
    const int32_t first = g.cells * (page - 1) + 1;
    for (int32_t c = first; c < first + g.cells; ++c) {
        std::string word = rule_row ? "----" : "    ";
        if ((c == 1 && page == 1) || c == g.axis_column) word = rule_row ? "+---" : "|   ";
        cells += word;
    }
    // Only the last page gets the right border; on earlier pages the plot continues, so a blank
    // ends the row.
    right = page == g.pages ? (rule_row ? '+' : '|') : ' ';
    return cells;
}

void print_page(const FactorRun& s, const PlotRequest& r, const Grid& g,
                const std::vector<Point>& points, int32_t page, std::string_view line_format,
                const std::array<double, 2>& lambda, const std::array<int32_t, 2>& axes) {
    // The order must match the fields of the heading format. axes, lambda and the ranges arrive
    // already exchanged by FAPLTP, so they describe the plot as drawn, while r.values() still
    // shows the request as it was given.
    std::vector<FormatValue> heading{axes[0], lambda[0], g.xmax - g.xmin, s.title.str(), axes[1],
                                     lambda[1], g.ymax - g.ymin, std::string_view(s.analysis_title)};
    for (const int32_t v : r.values()) heading.emplace_back(v);
    heading.emplace_back(int32_t(points.size()));
    HBEGIN(2);
    print_layout(message_format(msg::kFacPlotHeading), heading);
    HEND();
    const int32_t first = g.cells * (page - 1) + 1;
    const int32_t last = first + g.cells - 1;
    struct Waiting {
        int32_t column;
        const Point* point;
    };
    std::vector<Waiting> queue;
    // The cursor and the queue start afresh on each page, as each page runs through all rows
    // again. Each point's row lies between 1 and g.rows, so the cursor cannot stick on a point
    // that no row matches.
    size_t next = 0;
    for (int32_t row = 1; row <= g.rows; ++row) {
        int32_t right = ' ';
        const std::string base = row_template(g, row, page, right);
        std::vector<Cell> cells(size_t(g.cells));
        for (int32_t c = 0; c < g.cells; ++c) cells[size_t(c)].text = base.substr(size_t(4 * c), 4);
        int32_t hidden = 0, placed_from_queue = 0;
        // Waiting points first, each in its own column on the first free cell.
        std::vector<Waiting> still;
        // Earlier waiting points go first: if two wait for one column, the first takes the cell
        // and the second stays for a later row.
        for (const Waiting& w : queue) {
            Cell& cell = cells[size_t(w.column - first)];
            if (cell.state == 0) {
                FAPLTL(cell, *w.point, r.ncha, s.id_width);
                cell.state = 3;
                cell.waiting = w.point;
                ++placed_from_queue;
            } else {
                still.push_back(w);
            }
        }
        queue = still;
        for (; next < points.size() && points[next].row == row; ++next) {
            const Point& p = points[next];
            // Points of other pages are passed over, but the cursor still moves on; otherwise the
            // rest of the row would never be reached.
            if (p.column < first || p.column > last) continue;
            Cell& cell = cells[size_t(p.column - first)];
            if (cell.state == 0 || cell.state == 3) {
                // A row's own point takes the cell from a waiting point placed there.
                if (cell.state == 3) {
                    // The displaced point no longer counts as placed and rejoins at the end of the
                    // queue, to be tried again on the next row.
                    --placed_from_queue;
                    queue.push_back({p.column, cell.waiting});
                }
                // The background is restored first because FAPLTL leaves skipped zeros untouched:
                // writing 5 over a waiting 123 with ncha 3 would otherwise show 125.
                cell.text = base.substr(size_t(4 * (p.column - first)), 4);
                FAPLTL(cell, p, r.ncha, s.id_width);
                cell.state = 1;
                continue;
            }
            if (r.ovlp == 1) {
                ++hidden;
            } else if (r.ovlp == 2) {
                if (int32_t(queue.size()) >= kQueueLimit) queue.clear();
                queue.push_back({p.column, &p});
            } else {
                ++hidden;
                // State 2 sends later points of this cell straight back here. The first point had
                // a label, the second makes further 1 and prints "..", the fourth makes it 3 and
                // prints "3*". The cap of 10 keeps the offset inside kDensityMarks.
                cell.state = 2;
                cell.further = std::min(cell.further + 1, 10);
                cell.text.replace(0, 2, kDensityMarks.substr(size_t(2 * cell.further), 2));
            }
        }
        std::vector<FormatValue> line;
        std::vector<std::string> shown;
        shown.reserve(cells.size() + 1);
        for (const Cell& c : cells) shown.push_back(c.text.substr(0, size_t(r.ncha)));
        shown.push_back(std::string(1, char(right)));
        // Views are taken only after shown is complete, since growing the vector could move short
        // strings and leave the views dangling. shown must also live until the line is printed.
        for (const std::string& t : shown) line.emplace_back(std::string_view(t));
        // Adds the points hidden in this row to those still waiting after it, so a waiting point
        // is counted again on each row until it is placed.
        line.emplace_back(hidden + int32_t(queue.size()));
        line.emplace_back(placed_from_queue);
        line.emplace_back(page);
        print_layout(line_format, line);
    }
}

// Gives 1 when the plot (number) is not drawn for its rows (said), 0 otherwise.
int32_t FAPLTP(const FactorRun& s, const PlotRequest& r, int32_t number,
               std::vector<Point>& points) {
    const bool standard = r.form == 1;
    Grid g;
    // Whole cells that fit across one page: with ncha 4, 28 on a standard plot and 30 otherwise.
    g.cells = (standard ? 115 : 120) / r.ncha;
    std::array<int32_t, 2> axes{r.x, r.y};
    std::array<double, 2> lambda{s.eigval[size_t(s.skip + r.x - 1)],
                                 s.eigval[size_t(s.skip + r.y - 1)]};
    for (const Point& p : points) {
        g.xmin = std::min(g.xmin, p.x);
        g.xmax = std::max(g.xmax, p.x);
        g.ymin = std::min(g.ymin, p.y);
        g.ymax = std::max(g.ymax, p.y);
    }
    // Without spread on one of the factors the scales below would divide by zero. Such a plot is
    // passed over and is not reported as a failure.
    if (!(g.xmax - g.xmin > 0) || !(g.ymax - g.ymin > 0)) return 0;
    double sx = 0, sy = 0;
    if (standard) {
        // With page 2 the plot is tall and the wider range goes down the page; otherwise the wider
        // range goes across. Ranges of 2 for x and 3 for y are exchanged on a one-page plot.
        const bool exchange = r.page == 2 ? g.xmax - g.xmin > g.ymax - g.ymin
                                          : g.xmax - g.xmin <= g.ymax - g.ymin;
        if (exchange) {
            std::swap(axes[0], axes[1]);
            std::swap(lambda[0], lambda[1]);
            std::swap(g.xmin, g.ymin);
            std::swap(g.xmax, g.ymax);
            for (Point& p : points) std::swap(p.x, p.y);
        }
        // The 0.0001 keeps the largest x in the last column: with 28 cells it scales to 28.9999
        // and is cut to 28. At exactly 29 it would belong to no page and not be printed.
        sx = (g.cells - 0.0001) / (g.xmax - g.xmin);
        sy = ((r.page == 2 ? 84 : 42) - 0.0001) / (g.ymax - g.ymin);
    } else {
        // Here page is the number of pages side by side, whereas on a standard plot it selects the
        // height.
        g.pages = r.page;
        sx = (r.page * g.cells - 0.0001) / (g.xmax - g.xmin);
        // ncha * sx is the number of print positions per unit across, and each position is matched
        // by 0.6 of a row, so both factors keep one fixed ratio of scale.
        sy = r.ncha * sx * 0.6;
    }
    const double rows = sy * (g.ymax - g.ymin) + 2;
    // Tested as a double before the conversion, since a value beyond the int32_t range must not be
    // converted. The negated form also refuses a result that is not a number.
    if (!(rows <= kMaxPlotRows))
        return program::fail_phase(program::Printing::Layout, msg::kFacPlotTooManyRows,
                                   {number, kMaxPlotRows});
    g.rows = int32_t(rows);
    for (Point& p : points) {
        p.column = int32_t((p.x - g.xmin) * sx + 1);
        // Rows count downward from the largest y, which lands in row 1.
        p.row = int32_t((g.ymax - p.y) * sy + 1);
    }
    // The same formulas as for the points, taken at coordinate 0.
    g.axis_column = int32_t(1 - g.xmin * sx);
    g.axis_row = int32_t(g.ymax * sy + 1);
    FAPLTC(points);
    // With ncha 3 on a standard plot this gives "(1X,38A3,A1,3I3)": the cells, the border, then
    // the hidden count, the placed count and the page.
    const std::string line_format = "(1X," + std::to_string(g.cells) + "A" +
                                    std::to_string(r.ncha) + ",A1,3I3)";
    for (int32_t page = 1; page <= g.pages; ++page)
        print_page(s, r, g, points, page, line_format, lambda, axes);
    return 0;
}

// The variables' points of the request.
void gather_variables(const FactorRun& s, const PlotRequest& r, int32_t repr,
                      std::vector<Point>& points) {
    const double lx = s.eigval[size_t(s.skip + r.x - 1)], ly = s.eigval[size_t(s.skip + r.y - 1)];
    for (int32_t i = 1; i <= s.variables.count(); ++i) {
        const bool principal = i <= s.npv;
        // Principal variables come first in the records, so nothing after the first supplementary
        // one is wanted. varp 1 takes principal, 2 supplementary and 3 both.
        if (!principal && r.varp == 1) break;
        if (principal ? (r.varp != 1 && r.varp != 3) : (r.varp != 2 && r.varp != 3)) continue;
        const auto rec = s.variables.record(i);
        double x = rec[size_t(2 + r.x)], y = rec[size_t(2 + r.y)];
        if (x == kFactorMissing || y == kFactorMissing) continue;
        // Both eigenvalues must be positive, or the two coordinates stay unscaled together. With
        // an eigenvalue of 4 a coordinate of 1 becomes 0.5.
        if (repr >= 1 && lx > 0 && ly > 0) {
            x /= std::sqrt(lx);
            y /= std::sqrt(ly);
        }
        if (repr == 2) {
            // The second divisor is one value for all variables under kCrsp and comes from the
            // variable's own record otherwise. A divisor of 0 leaves the point as it is.
            const double d = s.kind == kCrsp ? (s.tw != 0 ? s.gt / s.tw : 0)
                                             : std::sqrt(std::max(double(rec[1]), 0.0));
            if (d > 0) {
                x /= d;
                y /= d;
            }
        }
        Point p;
        p.x = x;
        p.y = y;
        p.number = cut_label(int32_t(rec[0]));
        points.push_back(p);
    }
}

// Cases are taken with their stored coordinates: unlike the variables, they are not rescaled for
// repr.
void gather_cases(const FactorRun& s, const PlotRequest& r, std::vector<Point>& points) {
    for (int32_t i = 1; i <= s.scores.count(); ++i) {
        const bool principal = i <= s.npcase;
        if (!principal && r.obsp == 1) break;
        if (principal ? (r.obsp != 1 && r.obsp != 3) : (r.obsp != 2 && r.obsp != 3)) continue;
        const auto rec = s.scores.record(i);
        if (rec[size_t(2 + r.x)] == kFactorMissing || rec[size_t(2 + r.y)] == kFactorMissing)
            continue;
        Point p;
        p.x = rec[size_t(2 + r.x)];
        p.y = rec[size_t(2 + r.y)];
        if (s.id_alphabetic) {
            p.numeric = false;
            // The float's four bytes are the label's characters, so they are copied and not
            // converted.
            std::memcpy(p.chars, &rec[0], 4);
            if (p.chars[0] == 0 && p.chars[1] == 0) p.chars[0] = p.chars[1] = ' ';
        } else {
            // Here the float carries the bits of an integer, unlike a variable's record, where the
            // number is an ordinary float value.
            p.number = cut_label(std::bit_cast<int32_t>(rec[0]));
        }
        points.push_back(p);
    }
}

}  // namespace

int32_t FAPLOT(FactorRun& s) {
    int32_t left_out = 0;
    int32_t number = 0;
    for (const PlotRequest& r : s.plots) {
        // Counted before any request is skipped, so a message names the request by its place in
        // the list.
        ++number;
        if (r.ansp != 0 && r.ansp != s.kind) continue;
        if (r.obsp + r.varp <= 0) continue;
        if (r.x < 1 || r.x > s.nfac || r.y < 1 || r.y > s.nfac) {
            // A standard plot follows the factors kept; a plot statement asked for its factors.
            if (s.standard_plots) {
                // A skipped standard plot is only mentioned and leaves left_out unchanged, so it
                // does not make the result a failure.
                program::show_in_block(1, program::Printing::Layout, msg::kFacStandardPlotSkipped,
                                       {r.x, r.y, s.nfac});
            } else {
                left_out =
                    program::fail_phase(program::Printing::Layout, msg::kFacPlotFactorNotKept,
                                        {number, r.x, r.y, s.nfac});
            }
            continue;
        }
        // For these two kinds representation 2 is drawn as 1, so gather_variables does not apply
        // its second division. The request itself is unchanged and the heading shows the original
        // value.
        const int32_t repr = (s.kind == kSspr || s.kind == kCova) && r.repr == 2 ? 1 : r.repr;
        std::vector<Point> points;
        if (r.varp > 0) gather_variables(s, r, repr, points);
        if (r.obsp > 0) gather_cases(s, r, points);
        // Points with a missing coordinate were dropped while gathering, so a request for many
        // variables can still end here with fewer than two.
        if (points.size() > 1) {
            if (FAPLTP(s, r, number, points) != 0) left_out = 1;
        } else {
            left_out = program::fail_phase(program::Printing::Layout, msg::kFacPlotTooFewPoints,
                                           {number, int32_t(points.size())});
        }
    }
    return left_out;
}

}  // namespace korva::factor

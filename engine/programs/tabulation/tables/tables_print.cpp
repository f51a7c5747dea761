// TABPRT and TABOUT: a bivariate table printed in bands of at most 10 columns, with its cell
// contents, the extra columns of the last band (added to a written line by overprint lines),
// the bottom lines and the page headings (TABHDT, TABHDS). TABLES counts its own lines: each
// line goes through the overprint buffer.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/tabulation/tables/tables_lines.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

constexpr int32_t kBandColumns = 10;
// Start columns of the extra columns by the number of columns before them (1-13).
constexpr std::array<int32_t, 14> kExtraTabs = {0,  20, 29, 38,  47,  56,  65,
                                                74, 83, 92, 101, 110, 119, 126};
constexpr int32_t kFirstDataColumn = 11;
constexpr int32_t kColumnStep = 9;
// Pages: a band starts on a new page beyond this line, and rows continue on one beyond 63.
constexpr int32_t kBandStartLimit = 35;
// print() compares this with its own running line count plus room still needed; after a table that
// broke over pages it also stores it as the count, to push the next band onto a new page.
constexpr int32_t kPageLines = 63;
// Value of a missing code that is absent; new_page prints blanks for it instead of the number.
constexpr int32_t kAbsentMd1 = 1500000000;
constexpr int32_t kAbsentMd2 = 1600000000;

// Builds a tab position that has four characters for columns up to 999, for example 47 gives T047.
// The fixed width matters because it is patched over exactly four blanks in the overprint formats.
std::string tab_text(int32_t column) {
    std::string t = "T000";
    for (int k = 3; k >= 1; --k, column /= 10) t[std::size_t(k)] = char('0' + column % 10);
    return t;
}

// The first line of a message format, or of a literal format, as a printable line.
std::string line_of(std::string_view format, std::initializer_list<FormatValue> values = {}) {
    return formatted_line(format, values);
}

// The printing of one table with the current cell settings.
class TableLayout {
public:
    // Holds references, not copies: the layout reads the request as it stands in s when it runs,
    // which is how TABPRT can change flags between two printings.
    TableLayout(TablesState& s, Workspace& W) : s_(s), W_(W), r_(s.request), t_(s.table) {}
    void print();

private:
    // One table row as a run of consecutive entries of t_.key, end_key excluded. index also
    // selects the row's entries in row_margin and row_margin_w, so rows must come out in the order
    // of those margins.
    struct Row {
        int32_t index = 0;  // row index from 0
        int16_t code = 0;
        int32_t first_key = 0, end_key = 0;
    };

    bool grid() const { return r_.no_grid == 0; }
    char bar() const { return grid() ? '|' : ' '; }
    bool weighted() const { return r_.weight_pos != 0; }
    // Uses the layout's own switch rather than the request's flags, since print() turns
    // percentages off for a table whose total is 0.
    bool percent() const { return percent_lines_; }
    bool base_shown() const { return r_.any_percent() || s_.any_stat; }
    // Print columns count from 1. Column j of the band has its 8-character field from 11 + 9j and
    // its bar right after it: j = 0 gives 11 to 18 and bar 19, j = 2 gives 29 to 36 and bar 37.
    int32_t bar_column(int32_t j) const { return kFirstDataColumn + kColumnStep * j + 8; }
    // Binary search, so the first col_code_count codes must be ascending. A code that is not among
    // them gives the place where it would be inserted, not a not-found mark.
    int32_t column_index(int16_t code) const {
        const auto at =
            std::lower_bound(t_.col_code.begin(), t_.col_code.begin() + t_.col_code_count, code);
        return int32_t(at - t_.col_code.begin());
    }

    // The frame shared by headings, rows and rules: control character in column 1, label cut to 8
    // characters in columns 2 to 9, bar in column 10, then a field and a bar for each column of
    // the band. A fill other than blank overwrites the label and the fields, leaving the bars.
    std::string band_line(char control, std::string_view label, char fill) const;
    void extra(std::string_view format, int32_t slot, FormatValue value);
    void set_tabs();
    void new_page();
    void column_heading();
    void print_row(const Row& row);
    void bottom();
    void end_notes();
    std::vector<Row> rows() const;
    bool shown_in_band(const Row& row) const;
    int32_t lines_per_row() const;

    TablesState& s_;
    Workspace& W_;
    TableRequest& r_;
    CurrentTable& t_;
    std::string mean_format_, percent_format_, percent_extra_format_;
    std::array<std::string, 4> heading_formats_;
    // Sums of the column margins over all columns of the table, not just the band; grand_ is the
    // base of the total percentages.
    int64_t grand_ = 0, grand_unweighted_ = 0;
    bool percent_lines_ = false;
    int32_t first_ = 0, last_ = 0;  // the band's columns, from 0, last_ excluded
    bool last_band_ = false;
    std::array<int32_t, 4> tabs_{};  // row total, cumulative, base, unweighted; 0 absent
    bool row_labels_ = false, col_labels_ = false;
    // Running sums down the rows; print() clears them for each band.
    int64_t cumulative_row_total_ = 0, cumulative_row_base_ = 0;
    // Running sums across the columns; they are kept from band to band, so a later band continues
    // where the previous one ended.
    int64_t cumulative_column_total_ = 0, cumulative_column_base_ = 0;
    int64_t unweighted_all_bands_ = 0;
    // Column sums of the current band, added up by print_row and printed by bottom().
    std::vector<int64_t> band_totals_, band_unweighted_;
};

std::string TableLayout::band_line(char control, std::string_view label, char fill) const {
    std::string l = blank_line(control);
    put_left(l, 2, label.substr(0, std::min<std::size_t>(8, label.size())));
    if (fill != ' ') std::fill(l.begin() + 1, l.begin() + 9, fill);
    l[9] = bar();
    for (int32_t j = 0; j < last_ - first_; ++j) {
        if (fill != ' ')
            std::fill(l.begin() + kFirstDataColumn - 1 + kColumnStep * j,
                      l.begin() + kFirstDataColumn - 1 + kColumnStep * j + 8, fill);
        l[std::size_t(bar_column(j) - 1)] = bar();
    }
    return l;
}

// A value added by an overprint line in extra column slot (0-3), when present.
void TableLayout::extra(std::string_view format, int32_t slot, FormatValue value) {
    // The value overprints the line emitted last, so a call must directly follow the line it
    // belongs to. Bands before the last and absent slots print nothing, which lets callers leave
    // out those tests.
    if (!last_band_ || tabs_[std::size_t(slot)] == 0) return;
    // Position 6 is the first of the four blanks after "(1H+," in the format, where the tab
    // position goes.
    emit(line_of(patched(std::string(format), 6, tab_text(tabs_[std::size_t(slot)])), {value}));
}

// Gives print positions to the extra columns that are present, in slot order and without gaps: one
// that is absent takes no room, and its 0 tells extra() and column_heading() to skip it.
void TableLayout::set_tabs() {
    tabs_.fill(0);
    const int32_t m = last_ - first_;
    int32_t k = 0;
    const bool present[4] = {true, r_.flag(kCumulative), base_shown(), weighted()};
    for (int32_t slot = 0; slot < 4; ++slot)
        if (present[slot]) tabs_[std::size_t(slot)] = kExtraTabs[std::size_t(m + ++k)];
}

void TableLayout::new_page() {
    // Must come first: it sets the line count to 4, and the additions below build on that. A table
    // without repeat filter or mean variable thus leaves here with a count of 8, one with both
    // with 11.
    TABHDT(s_);
    emit(format_message(msg::kTabVariables, {r_.row_var, r_.col_var}));
    if (r_.filter_name.view().trimmed_size() != 0)
        emit(format_message(msg::kTabFilterName, {r_.filter_name.str()}));
    std::string names = blank_line();
    put_left(names, 2, r_.row_name.str());
    put_left(names, 105, r_.col_name.str());
    emit(names);
    if (weighted()) emit(format_message(msg::kTabWeightVariable, {r_.weight_var}));
    emit(format_message(msg::kTabScales, {r_.row_scale, r_.col_scale}));
    if (weighted()) {
        std::string w = blank_line('+');
        put_left(w, 52, r_.weight_name.str());
        emit(w);
    }
    // Six characters wide in either case, so that an absent code leaves a blank field and the
    // other codes keep their places in the line.
    auto code6 = [](int32_t code, int32_t absent) {
        std::string t(6, ' ');
        if (code != absent) put_right(t, 6, 6, std::to_string(code));
        return t;
    };
    const std::string md[4] = {code6(r_.row_md1, kAbsentMd1), code6(r_.row_md2, kAbsentMd2),
                               code6(r_.col_md1, kAbsentMd1), code6(r_.col_md2, kAbsentMd2)};
    emit(format_message(msg::kTabMissingCodes, {std::string_view(md[0]), std::string_view(md[1]),
                                                std::string_view(md[2]), std::string_view(md[3])}));
    if (weighted()) emit(format_message(msg::kTabWeightScale, {r_.weight_scale}));
    s_.line_count += 4;
    if (r_.repeat_name.view().trimmed_size() != 0) {
        const bool exclude = FltcomRecord{r_.repeat_filter}.type() == 'E';
        emit(format_message(exclude ? msg::kTabExcludeRepeat : msg::kTabIncludeRepeat,
                            {r_.repeat_low, r_.repeat_high, r_.repeat_name.str()}));
        s_.line_count += 1;
    }
    if (r_.mean_pos != 0) {
        emit(format_message(msg::kTabMeanVariable, {r_.mean_var, r_.mean_name.str()}));
        s_.line_count += 2;
    }
}

// Repeated for each band and after each page break within a band, because it names the columns
// from first_ to last_ only.
void TableLayout::column_heading() {
    std::string codes = band_line('0', "", ' ');
    for (int32_t j = first_; j < last_; ++j)
        put_right(codes, bar_column(j - first_) - 1, 8,
                  std::to_string(t_.col_code[std::size_t(j)]));
    emit(codes);
    // Two lines for one written, since the control character 0 skips a line before printing.
    s_.line_count += 2;
    if (col_labels_) {
        std::string labels = band_line(' ', "", ' ');
        for (int32_t j = first_; j < last_; ++j) {
            const FixedText<8> label =
                CODLAB(s_.dataset, W_, r_.col_pos, t_.col_code[std::size_t(j)]);
            put_left(labels, kFirstDataColumn + kColumnStep * (j - first_), label.str());
        }
        emit(labels);
        s_.line_count += 1;
    }
    // The extra headings overprint the heading line just written, so they have to come before the
    // blank band line that follows.
    if (last_band_)
        for (int32_t slot = 0; slot < 4; ++slot)
            if (tabs_[std::size_t(slot)] != 0)
                emit(line_of(patched(heading_formats_[std::size_t(slot)], 6,
                                     tab_text(tabs_[std::size_t(slot)]))));
    emit(band_line(' ', "", ' '));
}

// Splits the keys into rows. A key holds the row code in its low 16 bits and the column code in
// its high 16 bits, both signed: 0x0003FFFF is row -1, column 3. Keys of one row must be adjacent,
// otherwise the row would come out twice.
std::vector<TableLayout::Row> TableLayout::rows() const {
    std::vector<Row> rows;
    for (int32_t i = 0; i < t_.key_count;) {
        Row row;
        row.index = int32_t(rows.size());
        row.code = int16_t(uint32_t(t_.key[std::size_t(i)]) & 0xffffu);
        row.first_key = i;
        while (i < t_.key_count && int16_t(uint32_t(t_.key[std::size_t(i)]) & 0xffffu) == row.code)
            ++i;
        row.end_key = i;
        rows.push_back(row);
    }
    return rows;
}

bool TableLayout::shown_in_band(const Row& row) const {
    // The last band carries the row totals and the other extra columns, so it needs every row,
    // even one whose cells there are all empty.
    if (last_band_ || r_.flag(kZero)) return true;
    // Either count being nonzero is enough, so a cell whose cases all weigh 0 still shows its row.
    // A row left out has only zeros here, so the column sums made in print_row lose nothing.
    for (int32_t i = row.first_key; i < row.end_key; ++i) {
        const int32_t j = column_index(int16_t(uint32_t(t_.key[std::size_t(i)]) >> 16));
        if (j >= first_ && j < last_ &&
            (t_.weighted[std::size_t(i)] != 0 || t_.count[std::size_t(i)] != 0))
            return true;
    }
    return false;
}

// Must agree with the lines print_row emits for one row, or the page breaks shift. The 2 are the
// code line and the counts line; overprint lines take no room. With grid, unweighted counts and
// two kinds of percentage it is 2 + 2 + 1 + 1 = 6.
int32_t TableLayout::lines_per_row() const {
    int32_t n = 2;
    if (percent()) n += r_.flag(kRowPercent) + r_.flag(kColPercent) + r_.flag(kTotalPercent);
    if (r_.flag(kUnweighted)) ++n;
    if (grid()) ++n;
    if (r_.mean_pos != 0) ++n;
    return n;
}

// Prints one row of the current band and adds its cells to the band's sums. The order of the emits
// matters, since each overprinted extra lands on the line before it.
void TableLayout::print_row(const Row& row) {
    const int32_t m = last_ - first_;
    // The row's cells in the band: weighted and unweighted counts, mean sums; -1 no key.
    std::vector<int32_t> key_of(std::size_t(m), -1);
    int64_t row_total = 0;
    // Goes through all keys of the row: the total covers every band, while key_of takes only the
    // cells between first_ and last_.
    for (int32_t i = row.first_key; i < row.end_key; ++i) {
        row_total += t_.weighted[std::size_t(i)];
        const int32_t j = column_index(int16_t(uint32_t(t_.key[std::size_t(i)]) >> 16)) - first_;
        if (j >= 0 && j < m) key_of[std::size_t(j)] = i;
    }
    // A cell without a key counts as 0, so a nonzero result also proves that key_of holds a valid
    // index.
    auto weighted_of = [&](int32_t j) {
        return key_of[std::size_t(j)] < 0 ? int64_t(0)
                                          : t_.weighted[std::size_t(key_of[std::size_t(j)])];
    };
    auto count_of = [&](int32_t j) {
        return key_of[std::size_t(j)] < 0 ? 0 : t_.count[std::size_t(key_of[std::size_t(j)])];
    };
    std::string field1(8, ' '), field2(8, ' ');
    // With labels the code stands on the first line and the label on the counts line; without them
    // the first line stays empty and the code moves down beside the counts.
    if (row_labels_) {
        put_right(field1, 8, 8, std::to_string(row.code));
        field2 = std::string(CODLAB(s_.dataset, W_, r_.row_pos, row.code).str());
    } else {
        put_right(field2, 8, 8, std::to_string(row.code));
    }
    if (grid()) emit(band_line(' ', "", '_'));
    std::string first_line = band_line(' ', field1, ' ');
    emit(first_line);
    std::string counts = band_line(' ', field2, ' ');
    // The sums are kept even when the frequencies are not printed, because the cumulative line in
    // bottom() is made from them. Without a grid the number may also use the bar's column, which
    // gives it 9 digits instead of 8.
    if (!r_.flag(kNoFrequencies))
        for (int32_t j = 0; j < m; ++j) {
            put_right(counts, bar_column(j) - (grid() ? 1 : 0), grid() ? 8 : 9,
                      std::to_string(weighted_of(j)));
            band_totals_[std::size_t(j)] += weighted_of(j);
        }
    else
        for (int32_t j = 0; j < m; ++j) band_totals_[std::size_t(j)] += weighted_of(j);
    for (int32_t j = 0; j < m; ++j) {
        band_unweighted_[std::size_t(j)] += count_of(j);
        unweighted_all_bands_ += count_of(j);
    }
    emit(counts);
    const std::size_t i = std::size_t(row.index);
    const std::string integer9 = "(1H+,    ,I9)";
    if (last_band_) {
        // Adding up in the last band alone is enough, since that band shows all rows.
        cumulative_row_total_ += row_total;
        extra(integer9, 0, row_total);
        if (r_.flag(kCumulative)) extra(integer9, 1, cumulative_row_total_);
        if (base_shown()) extra(integer9, 2, t_.row_margin_w[i]);
    }
    if (r_.flag(kUnweighted)) {
        if (grid()) {
            // The format takes bars and counts in turn, starting with the bar before the first
            // column.
            std::vector<FormatValue> values{std::string_view("|")};
            for (int32_t j = 0; j < m; ++j) {
                values.emplace_back(count_of(j));
                values.emplace_back(std::string_view("|"));
            }
            std::vector<std::string> records;
            format_write(message_format(msg::kTabUnweightedLine), values, records);
            emit(records.empty() ? blank_line() : records[0]);
        } else {
            std::string l = blank_line();
            put_left(l, 1, message_text(msg::kTabUnweightedLabel));
            for (int32_t j = 0; j < m; ++j)
                put_right(l, bar_column(j), 9, std::to_string(count_of(j)));
            emit(l);
        }
    }
    // Overprints the unweighted line if one was just written, otherwise the counts line.
    if (last_band_ && weighted() && base_shown()) extra("(1H+,    ,I7)", 3, t_.row_margin[i]);
    if (r_.mean_pos != 0) {
        std::vector<FormatValue> values{std::string_view(grid() ? "    |" : "     ")};
        for (int32_t j = 0; j < m; ++j) {
            const int64_t w = weighted_of(j);
            // Testing the weight first also keeps the index -1 of an absent cell away from
            // mean_sum. A sum of 250 over a weight of 10 with factor 0.1 gives 2.5.
            values.emplace_back(
                w != 0 ? double(r_.mean_factor) *
                             double(t_.mean_sum[std::size_t(key_of[std::size_t(j)])]) / double(w)
                       : 0.0);
            values.emplace_back(std::string_view(grid() ? "|" : " "));
        }
        std::vector<std::string> records;
        format_write(mean_format_, values, records);
        std::string l = records.empty() ? blank_line() : records[0];
        // Padded to full width so that blanking fields by position stays inside the line when the
        // record is shorter.
        l.resize(std::size_t(kLineWidth), ' ');
        // A cell without cases has no mean: its field stays blank.
        for (int32_t j = 0; j < m; ++j)
            if (weighted_of(j) == 0)
                l.replace(std::size_t(kFirstDataColumn - 1 + kColumnStep * j), 8, 8, ' ');
        emit(l);
    }
    if (percent()) {
        // Percentages rest on the table's margins, not on the sums of the cells printed above.
        const int64_t base = t_.row_margin_w[i];
        // Added before the percent lines, so that a cumulative percentage includes its own row.
        cumulative_row_base_ += base;
        // A column whose margin is 0 counts as empty in all three percentages, whatever weight its
        // cell holds.
        auto cell = [&](int32_t j) {
            return t_.col_margin_w[std::size_t(first_ + j)] == 0 ? 0.0 : double(weighted_of(j));
        };
        auto percent_line = [&](int32_t label, auto value_of) {
            // Exactly 4 characters for the A4 of percent_format_; the first one falls on the
            // control column.
            std::string label4 = message_text(label);
            label4.resize(4, ' ');
            std::vector<FormatValue> items{std::string_view(label4),
                                           std::string_view(grid() ? "|" : " ")};
            for (int32_t j = 0; j < m; ++j) {
                items.emplace_back(value_of(j));
                items.emplace_back(std::string_view(grid() ? "|" : " "));
            }
            std::vector<std::string> records;
            format_write(percent_format_, items, records);
            emit(records.empty() ? blank_line() : records[0]);
        };
        // Dividing by g without a test relies on print() having switched percentages off when the
        // total is 0.
        const double g = double(grand_);
        // A percentage of a base of 0 has no value.
        auto share = [](double part, int64_t of) {
            return of == 0 ? FormatValue::undefined() : FormatValue(100.0 * part / double(of));
        };
        if (r_.flag(kRowPercent)) {
            // A cell of 30 in a row with base 120 prints as 25.0 with one decimal.
            percent_line(msg::kTabRowPercentLabel, [&](int32_t j) { return share(cell(j), base); });
            extra(percent_extra_format_, 0, share(double(base), base));
        }
        if (r_.flag(kColPercent)) {
            percent_line(msg::kTabColumnPercentLabel, [&](int32_t j) {
                return share(cell(j), t_.col_margin_w[std::size_t(first_ + j)]);
            });
            extra(percent_extra_format_, 0, 100.0 * double(base) / g);
            if (r_.flag(kCumulative))
                extra(percent_extra_format_, 1, 100.0 * double(cumulative_row_base_) / g);
        }
        if (r_.flag(kTotalPercent)) {
            percent_line(msg::kTabTotalPercentLabel,
                         [&](int32_t j) { return 100.0 * cell(j) / g; });
            extra(percent_extra_format_, 0, 100.0 * double(base) / g);
            if (r_.flag(kCumulative))
                extra(percent_extra_format_, 1, 100.0 * double(cumulative_row_base_) / g);
        }
    }
}

// Closes a band after its last row with the column sums, percentages and bases. The sums must be
// complete by then, so it runs once per band and not at a page break.
void TableLayout::bottom() {
    const int32_t m = last_ - first_;
    if (grid()) emit(band_line(' ', "", '_'));
    // text_of returns the text for column j of the band; an empty text leaves the field blank but
    // keeps its separator.
    auto values_line = [&](int32_t label, auto text_of, char separator) {
        std::string l = blank_line();
        put_left(l, 2, message_text(label).substr(0, 8));
        l[9] = separator;
        for (int32_t j = 0; j < m; ++j) {
            const std::string v = text_of(j);
            if (!v.empty()) put_right(l, bar_column(j) - 1, 8, v);
            l[std::size_t(bar_column(j) - 1)] = separator;
        }
        emit(l);
    };
    const std::string decimals(1, r_.decp_digit);
    auto percent_text = [&](double v) { return line_of("(F8." + decimals + ")", {v}); };
    const std::string integer9 = "(1H+,    ,I9)";
    values_line(
        msg::kTabColumnTotals,
        [&](int32_t j) {
            return r_.flag(kNoFrequencies) ? std::string()
                                           : std::to_string(band_totals_[std::size_t(j)]);
        },
        bar());
    extra(integer9, 0, grand_);
    const double g = double(grand_);
    if (weighted() && base_shown()) {
        values_line(
            msg::kTabUnweightedTotals,
            [&](int32_t j) { return std::to_string(band_unweighted_[std::size_t(j)]); }, bar());
        // Printed in the last band only, by which time the sum holds the cells of all earlier
        // bands too.
        extra(integer9, 0, unweighted_all_bands_);
    }
    if (percent()) {
        if (r_.flag(kColPercent))
            values_line(
                msg::kTabColumnPercents,
                [&](int32_t j) {
                    return t_.col_margin_w[std::size_t(first_ + j)] != 0 ? percent_text(100.0)
                                                                         : std::string();
                },
                ' ');
        if (r_.flag(kTotalPercent) || r_.flag(kRowPercent)) {
            values_line(
                msg::kTabShares,
                [&](int32_t j) {
                    return percent_text(100.0 * double(t_.col_margin_w[std::size_t(first_ + j)]) /
                                        g);
                },
                ' ');
            extra(percent_extra_format_, 0, 100.0);
        }
    }
    if (r_.flag(kCumulative)) {
        std::vector<std::string> cumulative(static_cast<std::size_t>(m));
        std::vector<std::string> shares(cumulative.size());
        // Both sums go on from the previous band: columns of 5 and 7 followed by a band starting
        // with 4 print 5, 12 and then 16.
        for (int32_t j = 0; j < m; ++j) {
            cumulative_column_total_ += band_totals_[std::size_t(j)];
            cumulative_column_base_ += t_.col_margin_w[std::size_t(first_ + j)];
            cumulative[std::size_t(j)] = std::to_string(cumulative_column_total_);
            // Needs its own test for 0, because this runs even when percentages are switched off.
            if (g != 0)
                shares[std::size_t(j)] = percent_text(100.0 * double(cumulative_column_base_) / g);
        }
        values_line(
            msg::kTabCumulativeTotals, [&](int32_t j) { return cumulative[std::size_t(j)]; },
            bar());
        if (percent() && (r_.flag(kTotalPercent) || r_.flag(kRowPercent)))
            values_line(
                msg::kTabCumulativeShares, [&](int32_t j) { return shares[std::size_t(j)]; }, ' ');
    }
    if (base_shown()) {
        values_line(
            msg::kTabBases,
            [&](int32_t j) { return std::to_string(t_.col_margin_w[std::size_t(first_ + j)]); },
            bar());
        extra(integer9, 2, grand_);
        if (weighted())
            values_line(
                msg::kTabUnweightedBases,
                [&](int32_t j) { return std::to_string(t_.col_margin[std::size_t(first_ + j)]); },
                bar());
    }
}

void TableLayout::end_notes() {
    // A table without frequencies, percentages and means shows no total elsewhere, so the totals
    // are written out here.
    if (r_.flag(kNoFrequencies) && !r_.any_percent() && r_.mean_pos == 0) {
        emit(format_message(msg::kTabGrandTotal, {grand_}));
        if (weighted()) emit(format_message(msg::kTabUnweightedTotal, {grand_unweighted_}));
    }
    if (r_.zero_weight_count != 0) {
        // The same buffer holds the opening and the closing marker, so the first must be emitted
        // before the second is made.
        FixedText<kOverprintWidth> marker;
        EBGLIN(1, marker.ref());
        emit(std::string(marker.str()));
        emit(format_message(msg::kTabZeroWeights,
                            {r_.zero_weight_count, int32_t(r_.table_no), r_.repeat_number}));
        EENLIN(marker.ref());
        emit(std::string(marker.str()));
    }
}

void TableLayout::print() {
    // Position 19 is where the message's format has its decimals digit; a change to that message
    // text has to keep the digit there.
    mean_format_ = patched(message_format(msg::kTabMeanLine), 19, std::string(1, r_.decs_digit));
    heading_formats_ = {message_format(msg::kTabRowTotalHead),
                        message_format(msg::kTabCumulativeHead), message_format(msg::kTabBaseHead),
                        message_format(msg::kTabUnweightedHead)};
    const std::string decimals(1, r_.decp_digit);
    // 4 + 4 + 1 + 1 characters put the first bar in column 10 and the fields from column 11, in
    // step with band_line. The repeat count of 12 is above the 10 columns of a band, so one record
    // holds the whole line.
    percent_format_ = "(A4,4X,1H%,A1,12(F8." + decimals + ",A1))";
    percent_extra_format_ = "(1H+,    ,F9." + decimals + ")";
    BUFRST();
    // Above kBandStartLimit, so the first band always begins with a page heading.
    s_.line_count = 60;
    // Table 12 with repeat 3 becomes 12.03, which the section name prints with two decimals.
    s_.table_number = r_.table_no + r_.repeat_number / 100.0;
    // Pages restart only when the number changes, so the separate tables TABPRT prints for one
    // request are numbered on as one.
    if (s_.table_number != s_.previous_table_number) s_.page_number = 0.001;
    s_.previous_table_number = s_.table_number;

    grand_ = grand_unweighted_ = 0;
    for (int32_t j = 0; j < t_.col_code_count; ++j) {
        grand_ += t_.col_margin_w[std::size_t(j)];
        grand_unweighted_ += t_.col_margin[std::size_t(j)];
    }
    percent_lines_ = r_.any_percent();
    // A total of 0 would be the divisor of the total and cumulative percentages; the table is
    // still printed, with a message in place of the percentages.
    if (grand_ == 0 && percent_lines_) {
        left_out_statistic(s_, msg::kTabZeroTotal, {s_.table_number});
        percent_lines_ = false;
    }
    row_labels_ = VARNCL(s_.dataset, W_, r_.row_pos) > 0;
    col_labels_ = VARNCL(s_.dataset, W_, r_.col_pos) > 0;
    const std::vector<Row> all_rows = rows();
    // Bands are half-open ranges: 23 columns give 0 to 10, 10 to 20 and 20 to 23. Without any
    // column code no band is printed, but the end notes still are.
    for (first_ = 0; first_ < t_.col_code_count; first_ = last_) {
        last_ = std::min(first_ + kBandColumns, t_.col_code_count);
        last_band_ = last_ == t_.col_code_count;
        set_tabs();
        band_totals_.assign(std::size_t(last_ - first_), 0);
        band_unweighted_.assign(std::size_t(last_ - first_), 0);
        cumulative_row_total_ = cumulative_row_base_ = 0;
        if (s_.line_count > kBandStartLimit) new_page();
        column_heading();
        bool broke = false;
        const int32_t per_row = lines_per_row();
        for (const Row& row : all_rows) {
            if (!shown_in_band(row)) continue;
            print_row(row);
            s_.line_count += per_row;
            // Looks ahead by two rows' lines: with 4 lines per row, a new page starts once the
            // count passes 55. After the table's last row there is no break, so the bottom lines
            // stay with it.
            if (s_.line_count + 2 * per_row > kPageLines &&
                row.index + 1 < int32_t(all_rows.size())) {
                if (grid()) emit(band_line(' ', "", '_'));
                new_page();
                column_heading();
                broke = true;
            }
        }
        bottom();
        // Above kBandStartLimit, so the band after a broken one starts on a new page.
        if (broke) s_.line_count = kPageLines;
    }
    end_notes();
    BUFFLS();
}

// The page heading shared by table and statistics pages: heading is the message of the line
// that names the table and its page.
void page_heading(TablesState& s, int32_t heading) {
    // One buffer serves the section line and both heading markers, so each text is emitted before
    // the next call fills it.
    FixedText<kOverprintWidth> line;
    // The first page has number 0.001 and the second 0.002; the bound between them leaves room for
    // rounding. The section entry is thus made once per table number, not on each page.
    if (s.page_number < 0.0011) {
        int32_t tag = 0, parent = 0, length = 0;
        TAGNEW(3, tag, parent);
        const std::string name =
            message_text(msg::kTabTableSection) + formatted_line("(F9.2)", {s.table_number});
        SECLIN(tag, 3, parent, TextView(name), 0, 0, line.ref(), length);
        emit(std::string(line.view().sub(1, length).str()));
    }
    HBGLIN(2, line.ref());
    emit(std::string(line.str()));
    // The control character 1 starts the new page.
    std::string title = blank_line('1');
    put_left(title, 27, s.run_title.str());
    emit(title);
    emit(format_message(heading, {s.table_number, s.page_number}));
    std::string request_title = blank_line();
    put_left(request_title, 26, s.request.title.str());
    emit(request_title);
    HENLIN(line.ref());
    emit(std::string(line.str()));
    // Set, not added to: this is where the count for a page begins, and callers add their own
    // heading lines afterwards.
    s.line_count = 4;
    // Raised after printing, so page_number holds the number of the next page between calls.
    s.page_number += 0.001;
}

// A new layout for each printing, so all running sums start from 0.
void TABOUT(TablesState& s, Workspace& W) { TableLayout(s, W).print(); }

}  // namespace

void TABHDT(TablesState& s) { page_heading(s, msg::kTabPageHeading); }
void TABHDS(TablesState& s) { page_heading(s, msg::kTabStatsHeading); }

// Prints the request as one table or, with kSeparate, as one table per kind of content:
// frequencies, means, then row, column and total percentages. It works by changing the shared
// request between calls of TABOUT, which reads its settings from there.
void TABPRT(TablesState& s, Workspace& W) {
    TableRequest& r = s.request;
    if (!r.flag(kSeparate)) {
        TABOUT(s, W);
        return;
    }
    // A full copy, needed both to know which contents were asked for and to put the request back
    // at the end.
    const TableRequest saved = r;
    r.set(kRowPercent, false);
    r.set(kColPercent, false);
    r.set(kTotalPercent, false);
    r.mean_pos = 0;
    if (!saved.flag(kNoFrequencies)) TABOUT(s, W);
    // From here on the counts are suppressed, so each further table shows its own content alone.
    r.set(kNoFrequencies, true);
    if (saved.mean_pos != 0) {
        r.mean_pos = saved.mean_pos;
        TABOUT(s, W);
    }
    r.mean_pos = 0;
    const Flag kinds[3] = {kRowPercent, kColPercent, kTotalPercent};
    for (int k = 0; k < 3; ++k) {
        // Clears the kind just printed, so at most one percentage flag is set at a time.
        if (k > 0) r.set(kinds[k - 1], false);
        r.set(kinds[k], saved.flag(kinds[k]));
        if (r.flag(kinds[k])) TABOUT(s, W);
    }
    // The caller gets its request back with all flags and the mean variable as they were.
    r = saved;
}

}  // namespace korva::tables

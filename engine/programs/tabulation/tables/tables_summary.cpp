// TABSUM: the end summary, a line pair per univariate table that was handled without printing,
// from the summary records on work unit 3.
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/tabulation/tables/tables_bivariate.h"
#include "engine/programs/tabulation/tables/tables_lines.h"
#include "engine/programs/tabulation/tables/tables_state.h"
#include "engine/programs/tabulation/tables/univariate_summary.h"

namespace korva::tables {

namespace {

// Prints the end summary from the records that write_summary left on unit 3 during the table loop.
// TABSUM ends and rewinds that unit, so it has to run after the last univariate table. It reads
// record by record and prints a name line and a value line, then the coefficient of variation and
// the n-tiles where they apply. summary_heading starts each page and resets s.line_count, which
// TABSUM tests before each table.
constexpr int32_t kSummaryPageLines = 60;

void summary_heading(TablesState& s) {
    FixedText<kOverprintWidth> marker;
    HBGLIN(2, marker.ref());
    emit(std::string(marker.str()));
    std::string title = blank_line('1');
    put_left(title, 27, s.run_title.str());
    emit(title);
    emit(format_message(msg::kTabSumHeading));
    std::string columns = message_text(msg::kTabSumColumns);
    columns.resize(std::size_t(kLineWidth), ' ');
    // The heading serves the whole run, so a column group goes blank only when no summarised table
    // asked for it; the value lines test their own record's flags.
    if (!s.any_mean) blank_columns(columns, 48, 115);
    if (!s.any_median) blank_columns(columns, 26, 47);
    emit(columns);
    HENLIN(marker.ref());
    emit(std::string(marker.str()));
    s.line_count = 11;
}

}  // namespace

void TABSUM(TablesState& s) {
    unit_end_file(kSummaryUnit);
    unit_rewind(kSummaryUnit);
    std::string record;
    // This read also supplies the first record to the loop below. With no record the summary ends
    // here, before any section or heading is printed.
    if (!unit_read(kSummaryUnit, record)) {
        unit_rewind(kSummaryUnit);
        return;
    }
    // The decimals come from the request still held in the state, not from the records, so one
    // format serves all lines.
    const int32_t d = std::clamp(s.request.decs_digit - '0', 0, 7);
    const std::string format = "(F8.2,I5,G12.5,3F11." + std::to_string(d) + ",3F11." +
                               std::to_string(d + 2) + ",G12.5,G12.5,A,1H/,A)";
    const std::string ntile_format = patched_message(msg::kTabSumNtiles, 38, 37, d + 2);
    int32_t tag = 0, parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, TextView(label_text(msg::kTabSumSection)), 0, 0);
    BUFRST();
    summary_heading(s);
    do {
        const UnivariateSummary u = decode_summary(record);
        // Tested only between tables, so the lines of one table stay together: begun at 59, a
        // table with 3 + 1 + 3 lines brings the count to 66.
        if (s.line_count >= kSummaryPageLines) summary_heading(s);
        std::string name = blank_line('0');
        put_left(name, 9, u.row_name.str());
        emit(name);
        const std::string filter(u.filter_name.str()), repeat(u.repeat_name.str());
        std::string line = formatted_line(
            format, {double(u.table_number), int32_t(u.weight_var), double(u.weighted_total),
                     FormatValue::of_finite(u.mode), FormatValue::of_finite(u.median),
                     FormatValue::of_finite(u.mean), FormatValue::of_finite(u.sd),
                     FormatValue::of_finite(u.skewness), FormatValue::of_finite(u.kurtosis), double(u.minimum), double(u.maximum),
                     std::string_view(filter), std::string_view(repeat)});
        line.resize(std::size_t(kLineWidth), ' ');
        // The field widths fix these columns: 8 + 5 + 12 = 25 come first, two fields of 11 for
        // mode and median fill 26 to 47, and mean to maximum fill 48 to 115.
        if (!u.mean_asked) blank_columns(line, 48, 115);
        if (!u.median_asked) blank_columns(line, 26, 47);
        if (u.filter_name.view().trimmed_size() == 0 && u.repeat_name.view().trimmed_size() == 0)
            blank_columns(line, 124, 124);
        emit(line);
        s.line_count += 3;
        if (u.mean_asked) {
            // A mean of 0 leaves the coefficient without a value, as in the table itself.
            const FormatValue cv = u.mean != 0 ? FormatValue::of_finite(u.sd * 100 / u.mean)
                                               : FormatValue::undefined();
            emit(format_message(msg::kTabSumCv, {cv}));
            s.line_count += 1;
        }
        if (u.ntil > 1 && u.ntil <= u.weighted_total) {
            std::vector<FormatValue> items = {FormatValue(int32_t(u.ntil))};
            // N-tiles have one cut point fewer than parts: ntil 4 prints three.
            for (int32_t k = 0; k + 1 < u.ntil; ++k) items.emplace_back(double(u.cut_points[std::size_t(k)]));
            std::vector<std::string> records;
            format_write(ntile_format, std::span<const FormatValue>(items.data(), items.size()),
                         records);
            if (!records.empty()) emit(records[0]);
            emit(blank_line());
            s.line_count += 3;
        }
    } while (unit_read(kSummaryUnit, record));
    unit_rewind(kSummaryUnit);
    BUFFLS();
}

}  // namespace korva::tables

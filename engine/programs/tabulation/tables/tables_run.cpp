// TABLES: univariate and bivariate tables of integer codes. This frame opens the scratch units,
// orders the phases, keeps the elapsed-time mark and closes what the run opened on each way out.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/cases/input_dataset.h"
#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/run_clock.h"
#include "engine/core/text_edit.h"
#include "engine/core/text_search.h"
#include "engine/data/filter_statements.h"
#include "engine/data/keyed_work_files.h"
#include "engine/files/formatted_io.h"
#include "engine/files/logical_units.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva {

namespace tables {

namespace {

// Runs one TABLES step from start to finish. TABLES sets the first time mark, opens the scratch
// units and calls run, which takes title and filter, then parameters, then cases, and last the
// tables, those of the matrix mode first. A single TablesState carries options, requests and
// results from phase to phase. Each stop in run calls close_down with the stage reached before
// end_step, so what is open gets closed first.
constexpr int32_t kHundredthsPerDay = 8640000;
constexpr int32_t kTitleLength = 133;

// How far the run got, and so what its close-down undoes.
enum class Reached { Units, WorkFiles, Dataset };

void print_format(int32_t number, std::initializer_list<FormatValue> items = {}) {
    PRTLIN(TextView(format_message(number, items)));
}

void opening_heading() {
    HBEGIN(3);
    print_format(msg::kTabHeading);
    HEND();
    SPACE(1);
    print_format(msg::kTabBanner);
    print_format(msg::kTabPurpose);
    SPACE(1);
}

// The title from its first to its last non-blank character, centred in 80.
void centre_title(TablesState& s, TextView title) {
    // A title without a non-blank character gives first > last; CENTXT then gets one character
    // from position 1 instead of an empty stretch. Text in columns 5 to 14 has length 14 - 5 + 1 =
    // 10.
    const int first = FSTNB(title, 1, title.size());
    const int last = LSTNB(title, title.size());
    const int length = first > last ? 1 : last - first + 1;
    CENTXT(s.run_title.ref(), 1, 80, title.sub(first > last ? 1 : first, length), length);
}

// The stages are cumulative: Dataset also undoes WorkFiles, and the scratch units are closed at
// each stage.
void close_down(TablesState& s, Reached reached, Workspace& W) {
    if (reached == Reached::Dataset && s.dataset_open) {
        CLSDS(s.dataset, 1, W);
        s.dataset_open = false;
    }
    if (reached != Reached::Units) {
        for (std::string_view file : {"01", "02", "03"}) ISRDEL(TextView(file));
        bool open = false;
        UISOPN(kMatrixUnit, open);
        if (open) UCLOSE(kMatrixUnit, 'K');
    }
    for (int32_t unit : {kMatrixRequestUnit, kMatrixWorkUnit, kSummaryUnit}) UCLOSE(unit, 'D');
}

bool table_loop(TablesState& s, Workspace& W) {
    while (s.table_count > 0) {
        const int32_t built = TABNXT(s, W);
        if (built == 2) {
            TABSUM(s);
            TABTIM(s);
            return true;
        }
        const TableRequest& r = s.request;
        const bool write = r.flag(kWriteTable);
        // The cell kinds written to the matrix file, in order: frequencies, unweighted counts,
        // means, row, column and total percentages.
        const bool kinds[6] = {!r.flag(kNoFrequencies), r.flag(kUnweighted), r.mean_pos != 0,
                               r.flag(kRowPercent), r.flag(kColPercent), r.flag(kTotalPercent)};
        if (built == 1) {
            TABUNI(s, W);
            if (write)
                for (int32_t k = 1; k <= 4; ++k)
                    if (kinds[k - 1]) TABMTU(s, W, k);
        } else {
            TABPRT(s, W);
            // TABBST cuts the table down to its kept cells, so it must follow TABPRT. A table that
            // goes to the matrix file passes through it even when no statistic was asked for.
            if (s.any_stat || write) TABBST(s, W);
            if (write)
                for (int32_t k = 1; k <= 6; ++k)
                    if (kinds[k - 1]) TABMTB(s, W, k);
        }
        TABTIM(s);
    }
    return true;
}

void run(TablesState& s, Workspace& W) {
    opening_heading();
    FixedText<kTitleLength> title;
    int32_t status = 0;
    RDFILT(title.ref(), W, s.run_filter, status);
    if (status & 1) {
        close_down(s, Reached::Units, W);
        end_step();
    }
    print_format(msg::kTabTitle, {title.view().sub(1, 80).str()});
    centre_title(s, title.view());

    // The code tells how far TABPAR got: 2 leaves only the scratch units to close, 3 also the work
    // files, 1 the dataset as well.
    const int32_t parameters = TABPAR(s, W);
    if (parameters == 2) {
        close_down(s, Reached::Units, W);
        end_step();
    }
    if (parameters == 3) {
        close_down(s, Reached::WorkFiles, W);
        end_step();
    }
    if (parameters == 1) {
        close_down(s, Reached::Dataset, W);
        end_step();
    }
    if (s.case_limit == 0) {
        print_format(msg::kTabParametersOnly);
        close_down(s, Reached::Dataset, W);
        return;
    }
    TABTIM(s);
    if (TABPAS(s, W) == 1) {
        close_down(s, Reached::Dataset, W);
        end_step();
    }
    TABTIM(s);
    if (s.matrix_mode) {
        TABMAT(s, W);
        // Switched off before the table loop, because left_out_statistic only prints its message
        // in matrix mode; in the loop a missing statistic must also set results_left_out.
        s.matrix_mode = false;
        TABTIM(s);
    }
    table_loop(s, W);
    close_down(s, Reached::Dataset, W);
    // Tested only after the loop and the close-down, so one left-out result does not stop the
    // tables after it.
    if (s.results_left_out) end_step();
}

}  // namespace

int32_t elapsed_hundredths(int32_t mark, int32_t now) {
    // A negative difference means that midnight has passed: mark 8639990 and now 5 give -8639985 +
    // 8640000 = 15. A gap of a day or more would lose its whole days.
    const int32_t d = now - mark;
    return d < 0 ? d + kHundredthsPerDay : d;
}

void TABTIM(TablesState& s) {
    int32_t hour = 0, minute = 0, second = 0, hundredths = 0;
    RCLOCK(hour, minute, second, hundredths);
    const int32_t now = ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
    if (s.time_flag) {
        const double seconds = elapsed_hundredths(s.time_mark, now) / 100.0;
        FixedText<kTitleLength> line;
        write_text(std::span<char>(line.data(), kTitleLength), "(1X,T121,'CPU',F7.1,'S')",
                   {seconds});
        PRTLIN(line.view());
        ++s.line_count;
    }
    // The mark moves even when nothing is printed, so a printed time covers just the stretch since
    // the previous call.
    s.time_mark = now;
}

int32_t power_of_ten(int32_t decimals) {
    // An int32_t holds 10^9 but not 10^10, so decimals may be 9 at most; 0 gives 1.
    int32_t p = 1;
    for (int32_t k = 0; k < decimals; ++k) p *= 10;
    return p;
}

int32_t scaled_missing_code(float code, int32_t scale) {
    constexpr float kScaledCodeBound = 9999999;
    // With scale 10 a code of 2000000 becomes 20000000, while 1.5E9 stays 1500000000. The marker
    // must come through unscaled, or later comparisons with kAbsentMd1 would fail.
    if (code <= kScaledCodeBound) return RDRFLD(float(double(code) * scale));
    return RDRFLD(code);
}

int32_t list_index(TablesState& s, int32_t variable) {
    for (int32_t k = 1; k <= s.variable_count; ++k)
        if (s.variables[std::size_t(k - 1)] == variable) return k;
    if (s.variable_count == kMaxVariables) {
        // Each variable is entered once however often it is asked for, so the size of unlisted is
        // the number of distinct variables beyond the capacity.
        if (std::find(s.unlisted.begin(), s.unlisted.end(), variable) == s.unlisted.end())
            s.unlisted.push_back(int16_t(variable));
        return 0;
    }
    // The old count is the array slot and the new count the 1-based index, which leaves 0 free to
    // mean that the list is full.
    s.variables[std::size_t(s.variable_count++)] = int16_t(variable);
    return s.variable_count;
}

std::string formatted_line(std::string_view format, std::initializer_list<FormatValue> values) {
    std::vector<std::string> records;
    format_write(format, std::span<const FormatValue>(values.begin(), values.size()), records);
    return records.empty() ? std::string() : records[0];
}

void buffered_error(TablesState& s, int32_t number, std::initializer_list<FormatValue> items) {
    FixedText<kOverprintWidth> marker;
    EBGLIN(2, marker.ref());
    BUFLIN(marker.view());
    BUFLIN(TextView(format_message(number, items)));
    EENLIN(marker.ref());
    BUFLIN(marker.view());
    s.line_count += 2;
}

void left_out_result(TablesState& s, int32_t number, std::initializer_list<FormatValue> items) {
    buffered_error(s, number, items);
    s.results_left_out = true;
}

void left_out_statistic(TablesState& s, int32_t number, std::initializer_list<FormatValue> items) {
    if (s.matrix_mode) {
        buffered_error(s, number, items);
    } else {
        left_out_result(s, number, items);
    }
}

}  // namespace tables

void TABLES(Workspace& W, int32_t& rc) {
    // The table arrays are large: kept off the stack.
    auto s = std::make_unique<tables::TablesState>();
    tables::TABTIM(*s);
    UOPEN(tables::kSummaryUnit, 'W', 'U');
    // The end mark and the rewind leave unit 3 empty and at its start, so TABSUM finds no record
    // unless write_summary has added one.
    unit_end_file(tables::kSummaryUnit);
    unit_rewind(tables::kSummaryUnit);
    UOPEN(tables::kMatrixWorkUnit, 'W', 'U');
    UOPEN(tables::kMatrixRequestUnit, 'W', 'U');
    tables::run(*s, W);
    rc = 0;
}

}  // namespace korva
